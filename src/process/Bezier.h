#pragma once
// Cubic Bezier paths: a start point, then three points per segment (two control points and the
// end point). Each segment becomes short lines, about one per two to eight pixels of its legs
// and at most MaxSegmentSteps; points within PointTolerance of the last one taken are skipped.
// A point list that is not 1 + 3k points (k >= 1) is no path; a segment whose legs are not
// finite or longer than MaxWalkLength makes the whole path nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "image/Geometry.h"

// A segment with legs longer than half a million pixels lies mostly beyond any picture: its
// lines get longer than eight pixels instead of taking seconds to walk.
inline constexpr int MaxSegmentSteps = 1 << 16;

// Lines without their end from point to point, with the current pen.
void StrokeBezier(std::span<const TPointF> points, std::uint32_t colour);
// The path as a polygon that starts with the path's start point.
void FlattenBezier(std::span<const TPointF> points, std::vector<TPointF>& outline);
// The same polygon for a fill within area: of a run of points beyond one side of the area only
// the first and the latest stay, with every point on the polygon's bounds. The run and its
// chord lie beside the area together, so the area fills exactly as with the whole polygon,
// while a path reaching far beyond the picture costs no memory there.
void FlattenBezierFor(std::span<const TPointF> points, const TRect& area, std::vector<TPointF>& outline);
// Filled through FlattenBezierFor the clip.
void FillBezier(std::span<const TPointF> points, std::uint32_t colour, bool smooth);
