/*
 * Keeps TViewPyramid's levels up to date lazily. Invalidate adds the covering rect to the stale
 * area of every level already made. Level sizes and refreshes levels 1 to level in order, each
 * from the one above. Replace puts a preview into one level and marks every deeper level wholly
 * stale. When alpha is shown, only level 1 weighs colours by alpha, because the deeper levels
 * average values that are already premultiplied.
 */
#include "process/ViewPyramid.h"

#include <algorithm>
#include <cmath>

#include "process/ParallelRows.h"

namespace {

// Ceiling of size / 2^times: Halved(5, 1) = 3 and Halved(5, 2) = 2, so an odd edge pixel still
// gets a reduced pixel of its own.
int Halved(int size, int times) { return (size + (1 << times) - 1) >> times; }

// The rect of a level k covering rect of the picture.
TRect CoveringRect(const TRect& rect, int k) {
  // Left and top round down and right and bottom round up. For example, picture columns 5..6
  // become columns 2..3 at level 1.
  return {rect.left >> k, rect.top >> k, Halved(rect.right, k), Halved(rect.bottom, k)};
}

// The mean of the up to 2 × 2 pixels of above under pixel (x, y) of the level below it.
void ReduceRow(const THdrImage& above, bool weighAlpha, int y, int left, int right, THdrPixel* out) {
  const THdrPixel* rows[2] = {above.Row(2 * y), above.Row(std::min(2 * y + 1, above.Height() - 1))};
  // On a last odd row or column only one source pixel exists, so the mean there divides by 1 or 2
  // pixels rather than 4.
  const int rowCount = 2 * y + 1 < above.Height() ? 2 : 1, lastColumn = above.Width() - 1;
  for (int x = left; x < right; ++x) {
    const int columns = 2 * x + 1 <= lastColumn ? 2 : 1;
    TVec4 sum{};
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < columns; ++c) {
        const TVec4 p = Load(rows[r][2 * x + c]);
        sum += weighAlpha ? Premultiplied(p) : p;
      }
    out[x] = std::bit_cast<THdrPixel>(sum / float(rowCount * columns));
  }
}

}  // namespace

int TViewPyramid::LevelFor(float zoom) {
  // Zero, negative and NaN zooms all fail zoom > 0 and get level 0, as do zooms above one half.
  if (!(zoom > 0) || zoom > 0.5f) return 0;
  // Zoom 0.3 gives log2(3.33) = 1.74, floored to 1; zoom 0.25 gives 2. The result is capped at 15.
  return std::min(int(std::floor(std::log2(1.0 / double(zoom)))), 15);
}

void TViewPyramid::Invalidate(const TRect& rect) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    TLevel& level = levels[i];
    // levels[i] is level i + 1, hence the shift by i + 1. Levels not made yet are not in the deque
    // and get nothing.
    TRect covered = CoveringRect(rect, int(i) + 1);
    // A rect wholly outside the level is skipped; any other rect is clipped to the level before it
    // joins stale.
    if (!level.image.ClipToBounds(covered)) continue;
    UnionRect(level.stale, level.stale, covered);
  }
}

void TViewPyramid::Clear() { levels.clear(); }

const THdrImage& TViewPyramid::Level(const THdrImage& picture, bool alphaShown, int level) {
  // Showing or hiding alpha changes what every level holds, so all levels are dropped and made
  // again.
  if (alphaShown != premultiplied) Clear();
  premultiplied = alphaShown;
  for (int k = 1; k <= level; ++k) {
    const int width = Halved(picture.Width(), k), height = Halved(picture.Height(), k);
    if (std::size_t(k) > levels.size()) levels.emplace_back();
    TLevel& made = levels[std::size_t(k) - 1];
    // A new size resets the level and marks all of it stale, which also drops any preview Replace
    // put there.
    if (made.image.Width() != width || made.image.Height() != height) {
      made.image.SetSize(std::uint16_t(width), std::uint16_t(height));
      made.stale = made.image.BoundsRect();
    }
    // Level 1 reads the picture and premultiplies when alpha is shown. Deeper levels read the
    // level above, which is already premultiplied.
    Refresh(k == 1 ? picture : levels[std::size_t(k) - 2].image, alphaShown && k == 1, made);
  }
  return levels[std::size_t(level) - 1].image;
}

void TViewPyramid::Replace(int level, const THdrImage& replacement) {
  if (level < 1 || std::size_t(level) > levels.size()) return;
  TLevel& replaced = levels[std::size_t(level) - 1];
  // A replacement of another size is ignored.
  if (replaced.image.Width() != replacement.Width() || replaced.image.Height() != replacement.Height()) return;
  replaced.image.Assign(&replacement);
  replaced.stale = {};
  // Every deeper level becomes wholly stale, so the next Level call rebuilds it from the preview.
  for (std::size_t k = std::size_t(level); k < levels.size(); ++k) levels[k].stale = levels[k].image.BoundsRect();
}

void TViewPyramid::Refresh(const THdrImage& above, bool weighAlpha, TLevel& level) {
  const TRect stale = level.stale;
  // Nothing to do when no pixel changed since the last refresh.
  if (IsRectEmpty(stale)) return;
  ForEachBand(stale.top, stale.bottom, stale.Width() * 4, [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) ReduceRow(above, weighAlpha, y, stale.left, stale.right, level.image.Row(y));
  });
  level.stale = {};
}
