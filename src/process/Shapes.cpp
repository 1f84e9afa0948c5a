/*
 * Draws shapes of kinds 0 to 4 and polygon shapes into a box, polygons at a scale, and the line
 * tool's thick segments and paths, through the drawing engine. DrawShape first needs a visible pen
 * or fill; the box forms need a drawable box, and a box under a pixel across becomes one blended
 * line in DrawThinBox. Otherwise ShapeOutline gives the polygon that FillAndStroke fills with the
 * fill colour before handing a stroke callback and the pen colour to StrokeWith, so the outline
 * lies over the fill.
 */
#include "process/Shapes.h"

#include <cmath>

#include "process/DrawEngine.h"
#include "process/ShapeOutline.h"

namespace {

// Alpha sits in the top byte.
bool Visible(std::uint32_t colour) { return colour >> 24 != 0; }

// A box less than a pixel across is one line, with its end, of the pen colour laid over the
// fill colour; an inverted box is nothing. True when the box was either.
bool DrawThinBox(const TShapeData& shape, const TShapeBox& b) {
  const float w = b.x2 - b.x1, h = b.y2 - b.y1;
  if (w < 0 || h < 0) return true;
  if (w >= 1 && h >= 1) return false;
  THdrPixel colour = ColorToHdr(shape.fillColor);
  BlendOver(colour, ColorToHdr(shape.penColor), 1);
  // A box narrower than a pixel gives a vertical line at x1; otherwise it is only too low and
  // gives a horizontal line at y1.
  if (w < 1) DrawLine(true, HdrToColor(colour), b.x1, b.y1, b.x1, b.y2);
  else DrawLine(true, HdrToColor(colour), b.x1, b.y1, b.x2, b.y1);
  return true;
}

void FillAndStroke(const TShapeData& shape, std::span<const TPointF> outline,
                   const std::function<void(std::uint32_t colour)>& stroke) {
  if (Visible(shape.fillColor)) FillPolygonAny(outline, shape.fillColor, shape.smooth);
  if (Visible(shape.penColor)) StrokeWith(stroke, shape.penColor);
}

bool HasPolygon(const TShapeData& shape) { return shape.kind == skPolygon && shape.points.size() >= 2; }

}  // namespace

void DrawShape(const TShapeData& shape, const TShapeBox& box) {
  if (!Visible(shape.penColor) && !Visible(shape.fillColor)) return;
  if (shape.kind < skRectangle || shape.kind > skTriangle || !IsDrawableBox(box) || DrawThinBox(shape, box)) return;
  std::vector<TPointF> outline;
  ShapeOutline(shape, box, outline);
  FillAndStroke(shape, outline, [&](std::uint32_t colour) { StrokeShape(shape.kind, colour, box); });
}

void DrawPolygonShape(const TShapeData& shape, const TShapeBox& box) {
  if (!HasPolygon(shape) || !IsDrawableBox(box) || DrawThinBox(shape, box)) return;
  std::vector<TPointF> outline;
  ShapeOutline(shape, box, outline);
  FillAndStroke(shape, outline, [&](std::uint32_t colour) { DrawPolyline(outline, colour, shape.closed); });
}

void DrawScaledPolygon(const TShapeData& shape, float scale, float offsetX, float offsetY) {
  if (!HasPolygon(shape)) return;
  // With scale 4 each point moves 2 more, to the middle of its scaled pixel; at scale 1 or less
  // nothing is added.
  const float half = scale > 1 ? scale / 2 : 0;
  std::vector<TPointF> outline;
  for (const TPointF& p : shape.points) {
    const TPointF q{std::nearbyint(p.x * scale + offsetX + half), std::nearbyint(p.y * scale + offsetY + half)};
    // The first point always goes in, later ones only when AddApartPoint keeps them, so points
    // that round to the same place drop out.
    if (outline.empty()) outline.push_back(q);
    else AddApartPoint(outline, q);
  }
  FillAndStroke(shape, outline, [&](std::uint32_t colour) { DrawPolyline(outline, colour, shape.closed); });
}

// The angle stays in extended precision: as a float, a quarter turn would leave the corners a
// hair off whole pixels.
std::array<TPointF, 4> ThickSegmentOutline(int width, float x1, float y1, float x2, float y2) {
  // y is negated because screen y grows downwards, so the angle is measured as on a y-up plane.
  const long double angle = std::atan2(-static_cast<long double>(y2 - y1), static_cast<long double>(x2 - x1));
  // For width 5, half is 2 and side 4: each end's square spans the 5 pixels from its point minus 2
  // to its point plus 2.
  const float half = float((width - 1) / 2), side = float(width - 1);
  const TPointF a{x1 - half, y1 - half}, b{x2 - half, y2 - half};
  const TPointF centreA{a.x + side / 2, a.y + side / 2}, centreB{b.x + side / 2, b.y + side / 2};
  return {RotatePoint(a, centreA, angle), RotatePoint({a.x, a.y + side}, centreA, angle),
          RotatePoint({b.x + side, b.y + side}, centreB, angle), RotatePoint({b.x + side, b.y}, centreB, angle)};
}

void DrawThickSegment(const TShapeData& shape, int width, float x1, float y1, float x2, float y2) {
  if (width <= 1) {
    const TPointF pair[] = {{x1, y1}, {x2, y2}};
    DrawSegments(pair, shape.penColor);
    return;
  }
  const std::array<TPointF, 4> body = ThickSegmentOutline(width, x1, y1, x2, y2);
  if (Visible(shape.fillColor)) FillPolygonAny(body, shape.fillColor, shape.smooth);
  if (!Visible(shape.penColor)) return;
  // The pen is saved and restored around the one-pixel smooth outline, so callers keep their own
  // dot kind and width.
  const TPen pen = CurrentPen();
  SetDotKind(dkSmooth);
  SetPenWidth(1);
  DrawPolyline(body, shape.penColor, true);
  RestorePen(pen);
}

void DrawPath(std::span<const TPointF> points, std::uint32_t colour) {
  if (points.size() == 1) PlotDot(colour, points[0].x, points[0].y);
  else if (points.size() == 2) DrawLine(true, colour, points[0].x, points[0].y, points[1].x, points[1].y);
  else DrawPolyline(points, colour, false);
}
