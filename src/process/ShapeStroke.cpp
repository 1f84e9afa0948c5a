/*
 * Strokes the outline of a rectangle, ellipse, round rectangle, losange or triangle in a box with
 * a pen colour. StrokeShape drops boxes that fail IsDrawableBox. An ellipse less than 2 pixels
 * wide or high is stroked as a rectangle, and so is a round rectangle whose radius is below 2.
 * Other ellipses are drawn line by line; the remaining kinds gather their corners or arcs into one
 * vector, drawn as a closed polyline.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "process/DrawEngine.h"
#include "process/ShapeOutline.h"

namespace {

void StrokeRectangle(std::uint32_t colour, const TShapeBox& box) {
  // An inverted box, or one whose corners share an x or a y, draws nothing.
  if (!(box.x1 < box.x2 && box.y1 < box.y2)) return;
  std::vector<TPointF> corners;
  AddCorners(skRectangle, box, corners);
  DrawPolyline(corners, colour, true);
}

// Lines from point to point around the ellipse, skipping points within the tolerance of the
// last one drawn to, and closing back to the start.
void StrokeEllipse(std::uint32_t colour, const TShapeBox& b) {
  const float cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  const float rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2;
  // One step per pixel of the larger radius plus four, made even: rx 10 and ry 6 give 14 steps.
  int n = int(std::nearbyint(std::max(rx, ry))) + 4;
  if (n % 2) ++n;
  const TPointF start{cx + rx, cy};
  TPointF last = start;
  for (int k = 1; k <= n; ++k) {
    const TPointF p = EllipsePoint(cx, cy, rx, ry, 2 * std::numbers::pi_v<long double> * k / n);
    if (PointsNear(p, last, PointTolerance)) continue;
    DrawLine(false, colour, last.x, last.y, p.x, p.y);
    last = p;
  }
  if (!(last == start)) DrawLine(false, colour, last.x, last.y, start.x, start.y);
}

}  // namespace

void StrokeShape(int kind, std::uint32_t colour, const TShapeBox& box) {
  if (!IsDrawableBox(box)) return;
  const bool small = box.x2 - box.x1 < 2 || box.y2 - box.y1 < 2;
  std::vector<TPointF> points;
  switch (kind) {
    case skRectangle: StrokeRectangle(colour, box); return;
    case skEllipse:
      if (small) StrokeRectangle(colour, box);
      else StrokeEllipse(colour, box);
      return;
    case skRoundRect:
      if (const float r = RoundRectRadius(box); r >= 2) AddRoundRect(box, r, points);
      else StrokeRectangle(colour, box);
      break;
    case skLosange:
    case skTriangle: AddCorners(kind, box, points); break;
    default: return;
  }
  DrawPolyline(points, colour, true);
}
