#include "process/Bezier.h"

#include <algorithm>
#include <cmath>

#include "process/DrawState.h"
#include "process/LineWalk.h"
#include "process/Shapes.h"

namespace {

double LegLength(const TPointF& a, const TPointF& b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

bool IsPath(std::span<const TPointF> points) {
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!(LegLength(points[i - 1], points[i]) <= MaxWalkLength)) return false;
  return true;
}

// Steps of a segment: its legs rounded and summed, divided by 2 for short curves up to 8 for
// long ones, and at most MaxSegmentSteps.
int SegmentSteps(const TPointF* p) {
  const int length = int(std::nearbyint(LegLength(p[0], p[1]))) + int(std::nearbyint(LegLength(p[1], p[2]))) +
                     int(std::nearbyint(LegLength(p[2], p[3])));
  const int divisor = length <= 10 ? 2 : length <= 30 ? 3 : length > 80 ? 8 : 4;
  return std::clamp(length / divisor, 1, MaxSegmentSteps);
}

TPointF PointAt(const TPointF* p, double t) {
  const double u = 1 - t, a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return {static_cast<float>(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x),
          static_cast<float>(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y)};
}

// Calls take(last, next) for every point taken along the path, last starting at its start.
template <class Take>
void WalkPath(std::span<const TPointF> points, Take take) {
  if (!IsPath(points)) return;
  TPointF last = points[0];
  for (std::size_t s = 0; s + 3 < points.size(); s += 3) {
    const int n = SegmentSteps(&points[s]);
    for (int k = 1; k <= n; ++k) {
      const TPointF next = PointAt(&points[s], double(k) / n);
      if (PointsNear(next, last, PointTolerance)) continue;
      take(last, next);
      last = next;
    }
  }
}

}  // namespace

void StrokeBezier(std::span<const TPointF> points, std::uint32_t colour) {
  if (!(colour >> 24)) return;
  WalkPath(points, [&](const TPointF& a, const TPointF& b) { DrawLine(false, colour, a.x, a.y, b.x, b.y); });
}

void FlattenBezier(std::span<const TPointF> points, std::vector<TPointF>& outline) {
  outline.clear();
  if (!IsPath(points)) return;
  outline.push_back(points[0]);
  WalkPath(points, [&](const TPointF&, const TPointF& b) { outline.push_back(b); });
}

void FlattenBezierFor(std::span<const TPointF> points, const TRect& area, std::vector<TPointF>& outline) {
  outline.clear();
  if (!IsPath(points)) return;
  // The bounds as PointsBounds gives them for the whole outline; the points on them stay.
  TRectF bounds = PointsBounds(points.first(1));
  WalkPath(points, [&](const TPointF&, const TPointF& p) {
    bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
              std::max(bounds.bottom, p.y)};
  });
  const auto onBounds = [&](const TPointF& p) {
    return p.x == bounds.left || p.x == bounds.right || p.y == bounds.top || p.y == bounds.bottom;
  };
  // A bit for each side of the area, two pixels off, that a point lies beyond.
  const auto sides = [&](const TPointF& p) {
    return int(p.x < float(area.left) - 2) | int(p.x > float(area.right) + 2) << 1 |
           int(p.y < float(area.top) - 2) << 2 | int(p.y > float(area.bottom) + 2) << 3;
  };
  outline.push_back(points[0]);
  WalkPath(points, [&](const TPointF&, const TPointF& p) {
    const std::size_t n = outline.size();
    const bool sameSide = n >= 2 && (sides(outline[n - 2]) & sides(outline[n - 1]) & sides(p)) != 0;
    if (sameSide && !onBounds(outline[n - 1])) outline.back() = p;
    else outline.push_back(p);
  });
}

void FillBezier(std::span<const TPointF> points, std::uint32_t colour, bool smooth) {
  std::vector<TPointF> outline;
  FlattenBezierFor(points, CurrentTarget().Clip(), outline);
  FillPolygonAny(outline, colour, smooth);
}
