#pragma once
// Stamping a footprint along a stroke: how the brush and clone tools paint.
//
// A stamp at the float position (x, y) covers the footprint's square placed around the pixel
// (floor x, floor y), its left column at floor x - (size - 1) / 2 and its top row likewise, and
// one column (row) more when x (y) has a fraction: the footprint is sampled bilinearly at the
// fraction, so that stamps at sub-pixel positions keep a stroke smooth. A stamp writes only
// inside its area's clip rectangle, and not where the area's outside mask is 1.

#include "image/HdrAlpha.h"
#include "image/HdrImg.h"
#include "process/LineWalk.h"

struct TStampArea {
  TRect clip;                          // lies within the image
  const THdrAlpha* outside = nullptr;  // of the clip's size, placed on it: 1 where nothing is painted
};

// The pixels a stamp of the size at (x, y) may change.
TRect StampBox(TPointF at, int size);
// The pixels a segment's stamps may change: the boxes at both ends and everything between.
TRect SegmentBox(TPointF a, TPointF b, int size);

// Paints colour over each pixel with the footprint's value as opacity (BlendOver).
void StampColour(THdrImage& image, const TStampArea& area, const THdrAlpha& footprint, TPointF at,
                 const THdrPixel& colour);
// Paints over each pixel the image's own pixel at (x + shift.x, y + shift.y), as it was before
// the stamp, with the footprint's value times pressure as opacity; pixels whose source lies
// outside the image are left alone.
void StampClone(THdrImage& image, const TStampArea& area, const THdrAlpha& footprint, TPointF at, TPoint shift,
                float pressure);

// Calls stamp(position) at the first point of the walk from a to b (its end included) and at
// every (size / 10 + 1)-th point after it.
template <class Stamp>
void StampAlong(TPointF a, TPointF b, int size, Stamp&& stamp) {
  const int every = size / 10 + 1;
  int index = 0;
  WalkLine(
      true,
      [&](int, int, float x, float y) {
        if (index++ % every == 0) stamp(TPointF{x, y});
        return 0;
      },
      a.x, a.y, b.x, b.y);
}

// One segment of a stroke: save(rect) is told the pixels its stamps may change within the
// area's clip, before any of them changes, then the stamps follow. Returns that rectangle;
// nothing happens when it is empty.
template <class Save, class Stamp>
TRect PaintSegment(const TStampArea& area, TPointF a, TPointF b, int size, Save&& save, Stamp&& stamp) {
  TRect changed;
  if (!IntersectRect(changed, SegmentBox(a, b, size), area.clip)) return {};
  save(changed);
  StampAlong(a, b, size, stamp);
  return changed;
}
