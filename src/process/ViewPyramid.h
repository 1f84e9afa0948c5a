#pragma once
// Reduced copies of a picture for a view below 100 %: level k holds the means of blocks of
// 2^k × 2^k picture pixels, each level made from the one above it, so that a zoomed-out view
// reads a few pixels per screen pixel instead of the whole picture. Levels are made when a
// view first asks for them and afterwards only where the picture changed. With alpha shown
// they hold colours weighted by alpha (premultiplied), as the view's own mean weighs them.

#include <deque>

#include "image/HdrImg.h"

class TViewPyramid {
 public:
  // The level a view at zoom paints from: the deepest whose pixels are no smaller than a
  // screen pixel, so each screen pixel mixes at most 2 × 2 of them; 0 above one half.
  static int LevelFor(float zoom);

  // Pixels in rect (picture coordinates) changed.
  void Invalidate(const TRect& rect);
  // Another picture, or alpha shown or hidden: every level goes.
  void Clear();

  // Level level (at least 1) of picture, brought up to date first; premultiplied when
  // alphaShown.
  const THdrImage& Level(const THdrImage& picture, bool alphaShown, int level);
  // Level level shows replacement, of its size, until the pixels under it are invalidated: a
  // preview made on the reduced copy. The levels below are made again from it. A preview of
  // another size than the level (the picture changed since) is dropped when the level is made.
  void Replace(int level, const THdrImage& replacement);

 private:
  struct TLevel {
    THdrImage image;
    TRect stale;  // in the level's own pixels
  };
  void Refresh(const THdrImage& above, bool weighAlpha, TLevel& level);

  std::deque<TLevel> levels;  // levels[k - 1] is level k; a deque, as images do not move
  bool premultiplied = false;
};
