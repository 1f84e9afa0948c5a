/*
 * Checks polygons against the coordinate limit, scales their points, and fills a polygon with hard
 * edges on the current draw target row by row from the crossings of its edges, or passes it to the
 * smooth fill.
 */
#include "process/PolygonFill.h"

#include <algorithm>
#include <cmath>

#include "process/DrawState.h"

bool IsDrawablePolygon(std::span<const TPointF> points) {
  return std::all_of(points.begin(), points.end(), [](const TPointF& p) {
    // NaN fails both comparisons and infinity exceeds the limit, so either rejects the polygon.
    return std::abs(p.x) <= MaxPolygonCoordinate && std::abs(p.y) <= MaxPolygonCoordinate;
  });
}

std::vector<TPointD> ScaledPoints(std::span<const TPointF> points, double scale, bool whole) {
  std::vector<TPointD> scaled(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i].x * scale, y = points[i].y * scale;
    // nearbyint rounds in the current rounding mode, ties to even by default.
    scaled[i] = whole ? TPointD{std::nearbyint(x), std::nearbyint(y)} : TPointD{x, y};
  }
  return scaled;
}

void FillPolygon(std::span<const TPointF> points, std::uint32_t colour) {
  TDrawTarget& target = CurrentTarget();
  const TInk ink(colour);
  if (points.size() < 3 || !ink.visible || !IsDrawablePolygon(points)) return;
  const TRectF box = PointsBounds(points);
  if (!(box.left < box.right && box.top < box.bottom)) return;
  const TRect& clip = target.Clip();
  // Limited to the clip rows before they become integers.
  const int firstRow = int(std::clamp(std::ceil(box.top), float(clip.top), float(clip.bottom)));
  const int lastRow = int(std::clamp(std::floor(box.bottom), float(clip.top - 1), float(clip.bottom - 1)));
  if (firstRow > lastRow) return;
  TRowCrossings crossings(ScaledPoints(points, 1, false), firstRow, lastRow);
  for (int y = firstRow; y <= lastRow; ++y) {
    const std::span<const double> xs = crossings.Row(y);
    // Crossings are taken in pairs, each pair one span inside the polygon.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      if (xs[i] > box.right) break;
      if (!(xs[i + 1] > box.left)) continue;
      // A pixel is filled when its column lies in both the span and the box: span 2.3..5.0 gives
      // pixels 3 to 5, and FillRow takes its end exclusive, hence to + 1.
      const double from = std::max(std::ceil(std::max(xs[i], double(box.left))), double(clip.left));
      const double to = std::min(std::floor(std::min(xs[i + 1], double(box.right))), double(clip.right - 1));
      if (from <= to) target.FillRow(ink, int(from), int(to) + 1, y);
    }
  }
}

void FillPolygonAny(std::span<const TPointF> points, std::uint32_t colour, bool smooth) {
  if (smooth) FillPolygonSmooth(points, colour);
  else FillPolygon(points, colour);
}
