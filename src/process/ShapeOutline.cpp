/*
 * Turns a shape kind and a box into the outline points that the drawing code fills or strokes.
 * ShapeOutline clears the list, rejects boxes that are empty, not finite or too large, and picks
 * an outline: corner points for rectangles, skLosange and triangles, a stepped ellipse, four
 * quarter arcs for a rounded rectangle, or a stored polygon mapped into the box. Boxes too small
 * for curves fall back to plain corners. Curve and polygon points pass through AddApartPoint,
 * which drops a point too near the previous one; that is why each such list starts with one point
 * pushed directly.
 */
#include "process/ShapeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "process/LineWalk.h"

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// An even count of steps around the ellipse, about one per pixel of its larger radius.
int EllipseSteps(float rx, float ry) {
  // The +4 keeps small ellipses to several steps. rx 10.5 gives 14 steps, and an even count puts
  // step n/2 at angle pi, opposite the start.
  const int n = int(std::max(rx, ry) + 4);
  return n % 2 ? n + 1 : n;
}

void AddEllipse(const TShapeBox& b, std::vector<TPointF>& points) {
  const float cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  const float rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2;
  const int n = EllipseSteps(rx, ry);
  // The angle-0 point is pushed directly, which also gives AddApartPoint a last point to compare
  // with.
  points.push_back({cx + rx, cy});
  // The steps stop short of 2 pi; the outline returns to the first point on its own.
  for (int k = 1; k < n; ++k) AddApartPoint(points, EllipsePoint(cx, cy, rx, ry, 2 * Pi * k / n));
}

// The points are rounded to whole pixels in the box; a polygon without width or height
// collapses onto the box's left or top edge.
void AddMappedPolygon(std::span<const TPointF> source, const TShapeBox& b, std::vector<TPointF>& points) {
  if (source.empty()) return;
  const TRectF bounds = PointsBounds(source);
  const float boundsWidth = bounds.right - bounds.left, boundsHeight = bounds.bottom - bounds.top;
  const float w = b.x2 - b.x1, h = b.y2 - b.y1;
  // A flat axis gets scale 0, so all of its points land on b.x1 or b.y1 through the offset.
  const float sx = boundsWidth == 0 || w == 0 ? 0 : w / boundsWidth;
  const float sy = boundsHeight == 0 || h == 0 ? 0 : h / boundsHeight;
  // The offsets map the bounds' left and top onto x1 and y1. Bounds 0..10 into box 20..40 give sx
  // 2 and ox 20, so x 10 maps to 40.
  const float ox = b.x1 - sx * bounds.left, oy = b.y1 - sy * bounds.top;
  for (const TPointF& p : source) {
    const TPointF q{std::nearbyint(sx * p.x + ox), std::nearbyint(sy * p.y + oy)};
    if (points.empty()) points.push_back(q);
    else AddApartPoint(points, q);
  }
}

}  // namespace

bool IsDrawableBox(const TShapeBox& b) {
  const auto coordinate = [](float v) { return std::isfinite(v); };
  return coordinate(b.x1) && coordinate(b.y1) && coordinate(b.x2) && coordinate(b.y2) &&
         std::abs(b.x2 - b.x1) <= MaxWalkLength && std::abs(b.y2 - b.y1) <= MaxWalkLength;
}

void AddCorners(int kind, const TShapeBox& b, std::vector<TPointF>& points) {
  const float cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  switch (kind) {
    // These orders, like the rectangle's, go round counter-clockwise on screen, the same way as
    // EllipsePoint with increasing angles.
    case skLosange: points.insert(points.end(), {{b.x2, cy}, {cx, b.y1}, {b.x1, cy}, {cx, b.y2}}); break;
    case skTriangle: points.insert(points.end(), {{b.x2, b.y2}, {cx, b.y1}, {b.x1, b.y2}}); break;
    // The default takes skRectangle and any other kind.
    default: points.insert(points.end(), {{b.x2, b.y2}, {b.x2, b.y1}, {b.x1, b.y1}, {b.x1, b.y2}}); break;
  }
}

TPointF EllipsePoint(float cx, float cy, float rx, float ry, long double angle) {
  // The sine is subtracted because y grows downwards, so increasing angles go round
  // counter-clockwise on screen.
  return {static_cast<float>(cx + rx * std::cos(angle)), static_cast<float>(cy - ry * std::sin(angle))};
}

// A third of the shorter side; ShapeOutline needs at least 2, so a shorter side of at least 6.
float RoundRectRadius(const TShapeBox& b) { return std::min(b.x2 - b.x1, b.y2 - b.y1) / 3; }

void AddRoundRect(const TShapeBox& b, float r, std::vector<TPointF>& points) {
  const int rounded = int(std::nearbyint(r));
  // m is the rounded radius made even, plus 4. Steps of 2 pi / m give m / 4 - 1 inner points per
  // quarter: r 5 gives m 10, so one point at 36 degrees past each start, then the end at 90.
  const int m = (rounded % 2 ? rounded + 1 : rounded) + 4;
  // Counter-clockwise quarters starting at the top left corner; quarter q runs from q * pi / 2.
  const struct {
    float cx, cy;
    int quarter;
  } arcs[] = {{b.x1 + r, b.y1 + r, 1}, {b.x1 + r, b.y2 - r, 2}, {b.x2 - r, b.y2 - r, 3}, {b.x2 - r, b.y1 + r, 0}};
  for (const auto& arc : arcs) {
    const long double start = arc.quarter * Pi / 2;
    points.push_back(EllipsePoint(arc.cx, arc.cy, r, r, start));
    for (int k = 1; k <= m / 4 - 1; ++k)
      AddApartPoint(points, EllipsePoint(arc.cx, arc.cy, r, r, start + k * 2 * Pi / m));
    const TPointF end = EllipsePoint(arc.cx, arc.cy, r, r, (arc.quarter + 1) * Pi / 2);
    // The end is pushed unless it exactly equals the last point, so no exact duplicate closes a
    // quarter.
    if (!(end == points.back())) points.push_back(end);
  }
}

void AddApartPoint(std::vector<TPointF>& points, const TPointF& p) {
  // points must not be empty, since back() is read.
  if (!PointsNear(p, points.back(), PointTolerance)) points.push_back(p);
}

void ShapeOutline(const TShapeData& shape, const TShapeBox& box, std::vector<TPointF>& points) {
  points.clear();
  // The negated comparisons also reject NaN coordinates before IsDrawableBox checks them.
  if (!(box.x1 < box.x2 && box.y1 < box.y2) || !IsDrawableBox(box)) return;
  // Under 2 pixels either way, a stepped ellipse would collapse, so its box corners are used
  // instead.
  const bool small = box.x2 - box.x1 < 2 || box.y2 - box.y1 < 2;
  switch (shape.kind) {
    case skEllipse:
      if (small) AddCorners(skRectangle, box, points);
      else AddEllipse(box, points);
      break;
    case skRoundRect:
      if (const float r = RoundRectRadius(box); r >= 2) AddRoundRect(box, r, points);
      else AddCorners(skRectangle, box, points);
      break;
    case skPolygon: AddMappedPolygon(shape.points, box, points); break;
    case skRectangle:
    case skLosange:
    case skTriangle: AddCorners(shape.kind, box, points); break;
    default: break;
  }
}
