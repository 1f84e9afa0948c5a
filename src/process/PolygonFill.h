#pragma once
// What the two polygon fills share.

#include <span>
#include <vector>

#include "image/Geometry.h"
#include "process/RowCrossings.h"

// Every coordinate finite and within MaxPolygonCoordinate.
bool IsDrawablePolygon(std::span<const TPointF> points);

// The points times scale, rounded to whole numbers when wanted.
std::vector<TPointD> ScaledPoints(std::span<const TPointF> points, double scale, bool whole);
