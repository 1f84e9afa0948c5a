/*
 * Tests points against ellipses and even-odd polygons, and mirrors, turns and shifts float point
 * lists relative to their bounding box, which each transform measures once before moving any
 * point.
 */
#include "process/PointList.h"

namespace {

// Crossings are computed in Real: float for float points, double for integer ones.
template <class Real, class Point>
bool InsideEvenOdd(std::span<const Point> points, const Point& p) {
  const std::size_t n = points.size();
  if (n < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point &a = points[i], &b = points[j];
    // Half-open in y: an edge counts when p's row lies at or below one end and strictly above the
    // other, so a vertex shared by two edges is crossed once, and horizontal edges never count,
    // which also keeps the division below from being by zero.
    if ((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) {
      const Real x = Real(b.x - a.x) * Real(p.y - a.y) / Real(b.y - a.y) + Real(a.x);
      // Only crossings strictly right of p toggle; an odd count means inside.
      if (x > Real(p.x)) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

bool PointInEllipse(float x1, float y1, float x2, float y2, const TPointF& p) {
  const float rx = (x2 - x1) * 0.5f, ry = (y2 - y1) * 0.5f;
  const float dx = p.x - rx - x1, dy = p.y - ry - y1;
  // Example: box (0, 0)-(4, 2) gives rx 2, ry 1 and centre (2, 1); point (4, 1) sums to 1 + 0 = 1,
  // inside on the border.
  return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1;
}

bool PointInPolygon(std::span<const TPointF> points, const TPointF& p) { return InsideEvenOdd<float>(points, p); }

bool PointInPolygon(std::span<const TPoint> points, const TPoint& p) { return InsideEvenOdd<double>(points, p); }

void TransformPoints(std::span<TPointF> points, int kind) {
  const TRectF box = PointsBounds(std::span<const TPointF>(points));
  // The negated test also returns on NaN bounds, since every comparison with NaN is false.
  if (!(box.left < box.right && box.top < box.bottom)) return;
  const float sum = (box.left + box.right + box.top + box.bottom) / 2;   // cx + cy
  const float difference = (box.left + box.right - box.top - box.bottom) / 2;  // cx - cy
  for (TPointF& p : points) {
    // q keeps the old coordinates, since the cases overwrite p.
    const TPointF q = p;
    switch (kind) {
      case ptFlipVertical: p.y = box.top + box.bottom - q.y; break;
      case ptFlipHorizontal: p.x = box.left + box.right - q.x; break;
      // With y downwards, an offset (dx, dy) from the centre becomes (-dy, dx): box 0..4 by 0..2
      // gives sum 3 and difference 1, so (4, 1) goes to (2, 3).
      case ptRotateClockwise: p = {sum - q.y, q.x - difference}; break;
      case ptRotateCounterClockwise: p = {q.y + difference, sum - q.x}; break;
      case ptRotate180: p = {box.left + box.right - q.x, box.top + box.bottom - q.y}; break;
      // An unknown kind returns at the first point, leaving all points unchanged.
      default: return;
    }
  }
}

void TranslatePoints(std::span<TPointF> points, float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  for (TPointF& p : points) p = {p.x + dx, p.y + dy};
}

void MovePointsToOrigin(std::span<TPointF> points) {
  // An empty list has no bounding box to move.
  if (points.empty()) return;
  const TRectF box = PointsBounds(std::span<const TPointF>(points));
  TranslatePoints(points, -box.left, -box.top);
}
