#pragma once
// The editor's geometric shapes, turned into outline polygons and drawn, filled and stroked,
// with the drawing engine's current target and pen.
//
// A shape is drawn into a box whose corners are inclusive pixel positions: a caller with an
// integer rectangle passes BoxOfRect. A box is empty unless x1 < x2 and y1 < y2; a box that is
// not finite or larger than MaxWalkLength draws nothing. Colours are packed as the engine takes
// them; alpha 0 means no outline or no fill.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/Geometry.h"

enum TShapeKind : int { skRectangle, skEllipse, skRoundRect, skLosange, skTriangle, skPolygon };

struct TShapeData {
  int kind = skRectangle;
  std::uint32_t penColor = 0;   // a two-colour value with dot kinds 3 and 4
  std::uint32_t fillColor = 0;
  bool smooth = false;          // antialiased fill
  std::vector<TPointF> points;  // a polygon's own points, in any coordinate space
  bool closed = false;          // a polygon's outline is closed
};

struct TShapeBox {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline TShapeBox BoxOfRect(const TRect& r) {
  return {float(r.left), float(r.top), float(r.right - 1), float(r.bottom - 1)};
}

// A new outline point closer than this to the last one, in x and in y, is left out.
inline constexpr float PointTolerance = 1.5f;

// The closed outline polygon of the shape in the box (a polygon's points mapped into it);
// nothing for an empty box.
void ShapeOutline(const TShapeData& shape, const TShapeBox& box, std::vector<TPointF>& points);

// The outline of a shape of kind 0..4 with the current pen, each side a line without its end.
void StrokeShape(int kind, std::uint32_t colour, const TShapeBox& box);

// Kinds 0..4: the fill, then the outline through StrokeWith. A box less than a pixel wide or
// high is one line of the pen colour laid over the fill colour.
void DrawShape(const TShapeData& shape, const TShapeBox& box);
// A polygon shape (at least 2 points) mapped into the box, as DrawShape draws.
void DrawPolygonShape(const TShapeData& shape, const TShapeBox& box);
// A polygon shape's points times scale plus the offset (and half a scale more when scale > 1,
// to reach the middle of the scaled pixel), rounded.
void DrawScaledPolygon(const TShapeData& shape, float scale, float offsetX, float offsetY);
// The body of a segment of a width above 1: the corners of the square pen's squares at both
// ends, turned along the segment, the first square's left side joined to the second's right.
std::array<TPointF, 4> ThickSegmentOutline(int width, float x1, float y1, float x2, float y2);
// The line tool's segment: its body filled with the fill colour and outlined with a one-pixel
// pen in the pen colour; width 1 is a plain line in the pen colour.
void DrawThickSegment(const TShapeData& shape, int width, float x1, float y1, float x2, float y2);

// One point: a dot; two: a line with its end; more: an open polyline.
void DrawPath(std::span<const TPointF> points, std::uint32_t colour);
