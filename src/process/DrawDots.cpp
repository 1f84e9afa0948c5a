#include <algorithm>
#include <cmath>

#include "process/DrawState.h"

namespace {

// Whether a dot reaching `reach` pixels around (x, y) can touch the clip rectangle. It also keeps
// far-away positions, and those that are not numbers, from any conversion to an integer.
bool Near(const TRect& clip, float x, float y, float reach) {
  return x > clip.left - reach - 1 && x < clip.right + reach && y > clip.top - reach - 1 && y < clip.bottom + reach;
}

int Nearest(float v) { return static_cast<int>(std::lrint(v)); }

void PlotNearest(std::uint32_t colour, float x, float y) {
  CurrentTarget().Blend(TInk(colour), Nearest(x), Nearest(y), 1);
}

void PlotInverted(std::uint32_t colour, float x, float y) {
  TDrawTarget& target = CurrentTarget();
  const int ix = Nearest(x), iy = Nearest(y);
  if (!PtInRect(target.Clip(), TPoint{ix, iy})) return;
  const std::uint32_t inverted = ((target.ReadColour(ix, iy) ^ colour) & 0xFFFFFF) | 0xFF000000;
  target.Blend(TInk(inverted), ix, iy, 1);
}

// The four pixels around (x, y), each by its share of the unit square centred there.
void PlotSplat(std::uint32_t colour, float x, float y) {
  TDrawTarget& target = CurrentTarget();
  const TInk ink(colour);
  const float left = std::floor(x), top = std::floor(y);
  const float fx = x - left, fy = y - top;
  const int ix = int(left), iy = int(top);
  target.Blend(ink, ix, iy, (1 - fx) * (1 - fy));
  target.Blend(ink, ix + 1, iy, fx * (1 - fy));
  target.Blend(ink, ix, iy + 1, (1 - fx) * fy);
  target.Blend(ink, ix + 1, iy + 1, fx * fy);
}

// The 4 x 4 pixels from (floor(x) - 1, floor(y) - 1), each with the product of a column and a
// row weight.
template <class Weight>
void PlotBlock(std::uint32_t colour, float x, float y, Weight weight) {
  TDrawTarget& target = CurrentTarget();
  const TInk ink(colour);
  const int ix = int(std::floor(x)) - 1, iy = int(std::floor(y)) - 1;
  float columns[4], rows[4];
  for (int i = 0; i < 4; ++i) {
    columns[i] = weight(x, ix + i, i);
    rows[i] = weight(y, iy + i, i);
  }
  for (int j = 0; j < 4; ++j) {
    float amounts[4];
    for (int i = 0; i < 4; ++i) amounts[i] = columns[i] * rows[j];
    target.BlendRow(ink, ix, iy + j, amounts, 4);
  }
}

// A line about three pixels wide: the inner two pixels full, the outer ones by the fraction.
void PlotDoubleLine(std::uint32_t colour, float x, float y) {
  PlotBlock(colour, x, y, [](float v, int, int i) {
    const float f = v - std::floor(v);
    return i == 0 ? 1 - f : i == 3 ? f : 1.0f;
  });
}

void PlotSoft(std::uint32_t colour, float x, float y) {
  PlotBlock(colour, x, y, [](float v, int pixel, int) {
    const float d = std::abs(v - float(pixel));
    return d < 2 ? (2 - d) / 2 : 0.0f;
  });
}

// Full inside (1 - softness) of the radius, falling linearly to nothing at the radius.
void PlotDisc(std::uint32_t colour, float x, float y, int width, float softness) {
  constexpr int MaxRow = 2 * 501 + 1;  // a width of 1000
  TDrawTarget& target = CurrentTarget();
  const TRect& clip = target.Clip();
  const TInk ink(colour);
  const float r = float(width + 1) / 2, inner = (1 - softness) * r;
  const int reach = int(std::ceil(r));
  if (width % 2 == 0) x += 0.5f, y += 0.5f;
  const int cx = int(std::floor(x)), cy = int(std::floor(y));
  const int left = std::max(cx - reach, clip.left), right = std::min(cx + reach + 1, clip.right);
  const int top = std::max(cy - reach, clip.top), bottom = std::min(cy + reach + 1, clip.bottom);
  float amounts[MaxRow];
  for (int row = top; row < bottom; ++row) {
    const float dy = y - float(row);
    for (int column = left; column < right; ++column) {
      const float dx = x - float(column);
      // A double root of float squares rounds to the float an extended evaluation gives.
      const float d = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
      amounts[column - left] = d < inner ? 1 : d < r ? (r - d) / (r - inner) : 0;
    }
    target.BlendRow(ink, left, row, amounts, right - left);
  }
}

void PlotSquare(std::uint32_t colour, float x, float y, int width) {
  const float left = x - float((width - 1) / 2), top = y - float((width - 1) / 2);
  FillRectSmooth(colour, {left, top, left + float(width), top + float(width)});
}

void PlotWidePen(std::uint32_t colour, float x, float y) {
  const TPen& pen = PenState();
  if (pen.width == 1) PlotSplat(colour, x, y);
  else if (pen.round && pen.width != 2)
    PlotDisc(colour, x, y, pen.width, pen.softness < 0 ? DefaultSoftness(pen.width) : pen.softness);
  else PlotSquare(colour, x, y, pen.width);
}

}  // namespace

void PlotDotOfKind(int kind, std::uint32_t colour, float x, float y) {
  const TPen& pen = PenState();
  const float reach = kind == dkWidePen ? float(pen.width) : 3;
  if (!(colour >> 24) || !Near(CurrentTarget().Clip(), x, y, reach)) return;
  switch (kind) {
    case dkAliased: PlotNearest(colour, x, y); break;
    case dkInvert: PlotInverted(colour, x, y); break;
    case dkSmooth: PlotSplat(colour, x, y); break;
    case dkTwoColour: PlotSplat(TwoColourPart(colour, pen.dashPhase >= 4), x, y); break;
    case dkDoubleLine: PlotDoubleLine(colour, x, y); break;
    case dkSoft: PlotSoft(colour, x, y); break;
    case dkWidePen: PlotWidePen(colour, x, y); break;
    default: break;
  }
}

void PlotDot(std::uint32_t colour, float x, float y) { PlotDotOfKind(PenState().dotKind, colour, x, y); }
