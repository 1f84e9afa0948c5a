#pragma once
// Cubic Bezier paths: a start point, then three points per segment (two control points and the
// end point). Each segment becomes short lines, about one per two to eight pixels of its legs;
// points within PointTolerance of the last one taken are skipped. A point list that is not
// 1 + 3k points (k >= 1) is no path; a segment whose legs are not finite or longer than
// MaxWalkLength makes the whole path nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "image/Geometry.h"

// Lines without their end from point to point, with the current pen.
void StrokeBezier(std::span<const TPointF> points, std::uint32_t colour);
// The path as a polygon that starts with the path's start point.
void FlattenBezier(std::span<const TPointF> points, std::vector<TPointF>& outline);
void FillBezier(std::span<const TPointF> points, std::uint32_t colour, bool smooth);
