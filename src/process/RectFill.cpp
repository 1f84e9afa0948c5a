#include <algorithm>
#include <cmath>

#include "process/DrawState.h"

namespace {

// Pixels from..to (exclusive) of one axis, with the share of each that the rectangle covers.
struct TBand {
  int from, to;
  float cover;
  bool full;
};

// The bands of the span a1..a2 (0 <= a1 < a2): a partly covered first pixel, the fully covered
// ones, a partly covered last pixel; a span within one pixel is one partial band.
int SpanBands(float a1, float a2, TBand (&bands)[3]) {
  const float first = std::floor(a1), last = std::floor(a2);
  const float lead = a1 - first, tail = a2 - last;
  if (lead > 0 && first == last) {
    bands[0] = {int(first), int(first) + 1, a2 - a1, false};
    return 1;
  }
  int n = 0;
  if (lead > 0) bands[n++] = {int(first), int(first) + 1, 1 - lead, false};
  const int fullFrom = int(std::ceil(a1)), fullTo = int(last);
  if (fullFrom < fullTo) bands[n++] = {fullFrom, fullTo, 1, true};
  if (tail > 0) bands[n++] = {int(last), int(last) + 1, tail, false};
  return n;
}

// The colour with its alpha byte times cover, rounded.
std::uint32_t ScaleAlpha(std::uint32_t colour, float cover) {
  const auto alpha = static_cast<std::uint32_t>(std::lrint(float(colour >> 24) * cover));
  return (colour & 0xFFFFFF) | alpha << 24;
}

void FillBlock(const TBand& rows, const TBand& columns, std::uint32_t colour) {
  TDrawTarget& target = CurrentTarget();
  if (rows.full || columns.full) {
    const TInk ink(rows.full && columns.full ? colour : ScaleAlpha(colour, rows.full ? columns.cover : rows.cover));
    for (int y = rows.from; y < rows.to; ++y) target.FillRow(ink, columns.from, columns.to, y);
    return;
  }
  const TInk ink(ScaleAlpha(colour, rows.cover));
  for (int y = rows.from; y < rows.to; ++y)
    for (int x = columns.from; x < columns.to; ++x) target.Blend(ink, x, y, columns.cover);
}

}  // namespace

void PaintRect(TRect rect, std::uint32_t colour) {
  TDrawTarget& target = CurrentTarget();
  const TInk ink(colour);
  if (!ink.visible || !IntersectRect(rect, rect, target.Clip())) return;
  for (int y = rect.top; y < rect.bottom; ++y) target.FillRow(ink, rect.left, rect.right, y);
}

void FillRectSmooth(std::uint32_t colour, TRectF rect) {
  const TRect& clip = CurrentTarget().Clip();
  if (!(colour >> 24) || std::isnan(rect.left) || std::isnan(rect.top) || std::isnan(rect.right) ||
      std::isnan(rect.bottom))
    return;
  ClipRect(rect, TRectF{float(clip.left), float(clip.top), float(clip.right), float(clip.bottom)});
  if (!(rect.left < rect.right && rect.top < rect.bottom)) return;
  TBand columns[3], rows[3];
  const int columnCount = SpanBands(rect.left, rect.right, columns);
  const int rowCount = SpanBands(rect.top, rect.bottom, rows);
  for (int j = 0; j < rowCount; ++j)
    for (int i = 0; i < columnCount; ++i) FillBlock(rows[j], columns[i], colour);
}
