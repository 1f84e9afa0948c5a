/*
 * Turns a vector path into drawing-engine calls. The points are rotated about the centre of the
 * untransformed bounds, then scaled and offset. DrawVectorialPath then sets the engine's target,
 * fills, sets the pen and strokes the same points.
 */
#include "script/VPathDraw.h"

#include <cmath>
#include <numbers>

#include "process/Bezier.h"
#include "process/DrawEngine.h"
#include "process/Shapes.h"

namespace {

bool Shows(std::uint32_t colour) { return (colour >> 24) != 0; }

void Rotate(std::vector<TPointF>& points, TPointF centre, int degrees) {
  const long double angle = degrees * std::numbers::pi_v<long double> / 180;
  const long double c = std::cos(angle), s = std::sin(angle);
  for (TPointF& p : points) {
    const long double dx = p.x - centre.x, dy = p.y - centre.y;
    // With y growing downwards, this standard rotation turns positive angles clockwise on the
    // image.
    p = {static_cast<float>(centre.x + c * dx - s * dy), static_cast<float>(centre.y + s * dx + c * dy)};
  }
}

}  // namespace

std::vector<TPointF> TransformedPointList(const TVectorialPath& path) {
  std::vector<TPointF> points = path.PointList();
  if (path.Rotation != 0) Rotate(points, path.Centre(), path.Rotation);
  for (TPointF& p : points) p = {p.x * path.Scale + path.Offset.x, p.y * path.Scale + path.Offset.y};
  return points;
}

int ScaledPenWidth(const TVectorialPath& path) {
  // Example: Scale 1.5 and PenWidth 3 give 4.5, which lrint rounds to 4 in the default rounding
  // mode.
  return int(std::lrint((path.Scale + path.Scale) * path.PenWidth * 0.5f));
}

void DrawVectorialPath(const TVectorialPath& path) {
  if (path.Nodes.empty() || !path.HasTarget()) return;
  const bool outline = Shows(path.PenColor), fill = Shows(path.FillColor) && path.IsEffectivelyClosed();
  if (!outline && !fill) return;
  const std::vector<TPointF> points = TransformedPointList(path);
  const int width = ScaledPenWidth(path);
  SetDrawTarget(*path.Target, UnboundedRect);
  if (fill) {
    // Antialiasing is dropped only when the outline is fully opaque and wider than 2 pixels, since
    // only then does it hide the fill's edge.
    const bool edgeCovered = outline && width > 2 && (path.PenColor >> 24) == 255;
    if (path.Curves) FillBezier(points, path.FillColor, !edgeCovered);
    else FillPolygonAny(points, path.FillColor, !edgeCovered);
  }
  if (!outline) return;
  ApplyPen(path.PenStyle, width, path.PenRounded);
  if (path.Curves) StrokeBezier(points, path.PenColor);
  else DrawPath(points, path.PenColor);
}
