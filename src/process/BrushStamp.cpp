#include "process/BrushStamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TStampPlace {
  TRect box;       // StampBox
  float fx, fy;    // the position's fractions
};

TStampPlace PlaceOf(TPointF at, int size) {
  const float left = std::floor(at.x), top = std::floor(at.y);
  const float fx = at.x - left, fy = at.y - top;
  const int x = int(left) - (size - 1) / 2, y = int(top) - (size - 1) / 2;
  return {{x, y, x + size + (fx > 0), y + size + (fy > 0)}, fx, fy};
}

// The footprint's values under row j of a stamp's box, size + 1 of them from the box's left
// column: rows j - 1 and j of the footprint mixed by fy, then columns i - 1 and i by fx. Both
// passes are plain loops the compiler can vectorize; column holds size values between them.
void SampleRow(const THdrAlpha& footprint, int j, float fx, float fy, float* column, float* coverage) {
  const int size = footprint.Width();
  const float* upper = j >= 1 && j <= size ? footprint.Row(j - 1) : nullptr;
  const float* lower = j < size ? footprint.Row(j) : nullptr;
  const float lowerWeight = lower ? 1 - fy : 0, upperWeight = upper ? fy : 0;
  if (!lower) lower = upper;
  if (!upper) upper = lower;
  for (int i = 0; i < size; ++i) column[i] = lower[i] * lowerWeight + upper[i] * upperWeight;
  coverage[0] = column[0] * (1 - fx);
  for (int i = 1; i < size; ++i) coverage[i] = column[i] * (1 - fx) + column[i - 1] * fx;
  coverage[size] = column[size - 1] * fx;
}

// Calls paint(pixels, coverage, outside, count) for each row of the stamp inside rect, which
// lies within the stamp's box and the area's clip; coverage[i] belongs to pixels[i], outside is
// null without a mask.
template <class Paint>
void ForEachStampRow(THdrImage& image, const TStampArea& area, const THdrAlpha& footprint, const TStampPlace& place,
                     const TRect& rect, Paint paint) {
  const std::size_t size = footprint.Width();
  std::vector<float> buffer(2 * size + 1);
  float* column = buffer.data() + size + 1;
  for (int y = rect.top; y < rect.bottom; ++y) {
    SampleRow(footprint, y - place.box.top, place.fx, place.fy, column, buffer.data());
    const float* outside = area.outside ? area.outside->Row(y - area.clip.top) + (rect.left - area.clip.left) : nullptr;
    paint(image.Row(y) + rect.left, buffer.data() + (rect.left - place.box.left), outside, y, rect.Width());
  }
}

bool Painted(const float* outside, int i, float coverage) { return coverage > 0 && !(outside && outside[i] >= 1); }

}  // namespace

TRect StampBox(TPointF at, int size) { return PlaceOf(at, size).box; }

TRect SegmentBox(TPointF a, TPointF b, int size) {
  TRect box;
  UnionRect(box, StampBox(a, size), StampBox(b, size));
  return box;
}

void StampColour(THdrImage& image, const TStampArea& area, const THdrAlpha& footprint, TPointF at,
                 const THdrPixel& colour) {
  const TStampPlace place = PlaceOf(at, footprint.Width());
  TRect rect;
  if (footprint.IsEmpty() || !IntersectRect(rect, place.box, area.clip)) return;
  ForEachStampRow(image, area, footprint, place, rect,
                  [&](THdrPixel* pixels, const float* coverage, const float* outside, int, int count) {
                    for (int i = 0; i < count; ++i)
                      if (Painted(outside, i, coverage[i])) BlendOver(pixels[i], colour, coverage[i]);
                  });
}

void StampClone(THdrImage& image, const TStampArea& area, const THdrAlpha& footprint, TPointF at, TPoint shift,
                float pressure) {
  const TStampPlace place = PlaceOf(at, footprint.Width());
  TRect rect, source;
  if (footprint.IsEmpty() || !IntersectRect(rect, place.box, area.clip) ||
      !IntersectRect(source, OffsetRect(rect, shift.x, shift.y), image.BoundsRect()))
    return;
  rect = OffsetRect(source, -shift.x, -shift.y);
  // The source is read before the stamp writes: it may overlap the pixels being painted.
  std::vector<THdrPixel> copied(std::size_t(source.Width()) * source.Height());
  for (int y = source.top; y < source.bottom; ++y)
    std::copy_n(image.Row(y) + source.left, source.Width(), copied.begin() + std::ptrdiff_t(y - source.top) * source.Width());
  ForEachStampRow(image, area, footprint, place, rect,
                  [&](THdrPixel* pixels, const float* coverage, const float* outside, int y, int count) {
                    const THdrPixel* from = copied.data() + std::ptrdiff_t(y - rect.top) * count;
                    for (int i = 0; i < count; ++i)
                      if (Painted(outside, i, coverage[i])) BlendOver(pixels[i], from[i], coverage[i] * pressure);
                  });
}
