#pragma once
// The pieces of shape outlines that the outline and the stroke routines share.

#include <vector>

#include "process/Shapes.h"

// Finite and no larger than MaxWalkLength across.
bool IsDrawableBox(const TShapeBox& box);

// The corners of a rectangle, losange or triangle in drawing order, for any box.
void AddCorners(int kind, const TShapeBox& box, std::vector<TPointF>& points);

// The point at angle (radians, counter-clockwise on screen) of the ellipse around (cx, cy).
TPointF EllipsePoint(float cx, float cy, float rx, float ry, long double angle);

// A round rectangle's corner radius; below 2 the shape is a plain rectangle.
float RoundRectRadius(const TShapeBox& box);
// Its four quarter arcs, the sides joining them (r >= 2).
void AddRoundRect(const TShapeBox& box, float r, std::vector<TPointF>& points);

// Adds p unless it lies within PointTolerance of the last point.
void AddApartPoint(std::vector<TPointF>& points, const TPointF& p);
