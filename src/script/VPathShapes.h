#pragma once
// The shapes a vector statement puts in place of the whole path. Boxes are (x1, y1, x2, y2) as
// left, top, right, bottom with x1 < x2 and y1 < y2 (the statements check it).

#include <span>

#include "image/Geometry.h"
#include "script/VPath.h"

// Straight segments through the points, without curves.
void SetStraightPath(TVectorialPath& path, std::span<const TPointF> points, bool closed);

void SetRectanglePath(TVectorialPath& path, const TRectF& box);
// The corners at the middles of the sides.
void SetLosangePath(TVectorialPath& path, const TRectF& box);
// Apex at the middle of the top side.
void SetTrianglePath(TVectorialPath& path, const TRectF& box);
// Four curves, each a quarter of the ellipse inscribed in the box.
void SetEllipsePath(TVectorialPath& path, const TRectF& box);
// Straight sides joined by quarter circles of a third of the shorter side.
void SetRoundRectPath(TVectorialPath& path, const TRectF& box);

// A polygon closes when its first and last points lie within PointTolerance of each other
// (then the last is dropped) and it has at least three points. False, and the path unchanged,
// without any point.
bool SetPolygonPath(TVectorialPath& path, std::span<const TPointF> points);
// points: a start point, then first control, second control and end point per curve; a tail
// that is not a whole curve is left out. Closed from two curves on when the path ends where it
// started: the last curve then joins the last node to the first instead of adding a node.
// False, and the path unchanged, without a whole curve.
bool SetBezierPath(TVectorialPath& path, std::span<const TPointF> points);
