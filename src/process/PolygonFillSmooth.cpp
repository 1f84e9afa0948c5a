#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/Vec4.h"
#include "process/DrawState.h"
#include "process/PolygonFill.h"

namespace {

// Sub-rows per pixel row: more for flat boxes, whose few rows would otherwise show steps.
int SubRowsFor(float height) {
  if (height >= 2) return 10;
  const long double n = std::nearbyint(12 / std::log(static_cast<long double>(height) + 1));
  return std::max(10, int(n));
}

// The coverage of one pixel row over the box's columns, accumulated from its sub-rows. A span
// a..b covers the pixels ceil(a)..trunc(b) fully, trunc(a) by 1 - frac(a) and ceil(b) by
// frac(b); the full runs go into a difference array, so a span costs the same at any length.
class TRowCoverage {
 public:
  explicit TRowCoverage(int columns) : runs(columns + 1), parts(columns + 1), amounts(columns) {}

  void Clear() {
    std::fill(runs.begin(), runs.end(), 0);
    std::fill(parts.begin(), parts.end(), 0.0f);
  }

  // 0 <= a <= b < columns.
  void AddSpan(double a, double b) {
    const int left = int(a), right = int(b);  // not negative: the conversion is the floor
    const double leftFraction = a - left, rightFraction = b - right;
    if (leftFraction > 0) parts[left] += float(1 - leftFraction);
    const int fullFrom = leftFraction > 0 ? left + 1 : left;
    if (fullFrom <= right) {
      ++runs[fullFrom];
      --runs[right + 1];
    }
    if (rightFraction > 0) parts[right + 1] += float(rightFraction);
  }

  // Every pixel's coverage divided by divisor.
  const float* Amounts(float divisor) {
    int full = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      full += runs[i];
      amounts[i] = float(full) + parts[i];
    }
    // Four lanes at a time: the compiler leaves a scalar division loop as it is.
    const TVec4 lanes = TVec4{} + divisor;
    std::size_t i = 0;
    for (; i + 4 <= amounts.size(); i += 4) {
      TVec4 v;
      std::memcpy(&v, &amounts[i], sizeof v);
      v /= lanes;
      std::memcpy(&amounts[i], &v, sizeof v);
    }
    for (; i < amounts.size(); ++i) amounts[i] /= divisor;
    return amounts.data();
  }

 private:
  std::vector<int> runs;
  std::vector<float> parts;
  std::vector<float> amounts;
};

// The share of pixel row y that the box top..bottom covers: less than 1 on a fractional top
// row and a fractional bottom row.
float RowShare(int y, float top, float bottom) {
  float share = 1;
  const float topFraction = top - std::floor(top), bottomFraction = bottom - std::floor(bottom);
  if (y == int(std::floor(top)) && topFraction > 0) share -= topFraction;
  if (y == int(std::floor(bottom)) && bottomFraction > 0) share -= 1 - bottomFraction;
  return share;
}

}  // namespace

void FillPolygonSmooth(std::span<const TPointF> points, std::uint32_t colour) {
  TDrawTarget& target = CurrentTarget();
  const TInk ink(colour);
  if (points.size() < 3 || !ink.visible || !IsDrawablePolygon(points)) return;
  const TRect& clip = target.Clip();
  TRectF box;
  if (!IntersectRect(box, PointsBounds(points), TRectF{float(clip.left), float(clip.top), float(clip.right),
                                                        float(clip.bottom)}))
    return;
  const float height = box.bottom - box.top;
  if (height < 0.09f) return;
  const int n = SubRowsFor(height);

  const int firstSubRow = int(std::nearbyint(double(box.top) * n));
  const int lastSubRow = int(std::nearbyint(double(box.bottom) * n));
  const int firstRow = int(std::floor(box.top));
  const int lastRow = std::min(int(std::floor(box.bottom)), clip.bottom - 1);
  const int firstColumn = int(std::floor(box.left));
  const int columns = int(std::ceil(box.right)) - firstColumn + 1;
  const double spanLeft = box.left - firstColumn, spanRight = box.right - firstColumn;

  TRowCrossings crossings(ScaledPoints(points, n, true), firstSubRow, lastSubRow);
  TRowCoverage coverage(columns);
  for (int y = firstRow; y <= lastRow; ++y) {
    const int from = std::max(firstSubRow, y * n), to = std::min(lastSubRow, y * n + n - 1);
    if (from > to) continue;
    coverage.Clear();
    for (int s = from; s <= to; ++s) {
      const std::span<const double> xs = crossings.Row(s);
      // rint rounds as nearbyint does, and the compiler inlines it. A span wholly beside the
      // box (a part of the polygon outside the clip) covers nothing.
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        const double a = std::rint(xs[i]) / n - firstColumn, b = std::rint(xs[i + 1]) / n - firstColumn;
        if (b < spanLeft || a > spanRight) continue;
        coverage.AddSpan(std::max(a, spanLeft), std::min(b, spanRight));
      }
    }
    const float divisor = float(to - from + 1) / RowShare(y, box.top, box.bottom);
    target.BlendRow(ink, firstColumn, y, coverage.Amounts(divisor), columns);
  }
}
