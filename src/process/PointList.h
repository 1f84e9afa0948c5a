#pragma once
// Inside tests and moves of point lists, for selections.

#include <span>

#include "image/Geometry.h"

// Inside the ellipse inscribed in the box (x1, y1)-(x2, y2), its border included.
bool PointInEllipse(float x1, float y1, float x2, float y2, const TPointF& p);

// Even-odd test against the closed polygon; false for fewer than 3 points. Points on a left or
// top edge are inside, on a right or bottom edge outside.
bool PointInPolygon(std::span<const TPointF> points, const TPointF& p);
bool PointInPolygon(std::span<const TPoint> points, const TPoint& p);

enum TPointsTransform : int {
  ptFlipVertical,
  ptFlipHorizontal,
  ptRotateClockwise,
  ptRotateCounterClockwise,
  ptRotate180
};

// Turns or mirrors the points about the centre of their bounding box; nothing when the box has
// no width or no height.
void TransformPoints(std::span<TPointF> points, int kind);
void TranslatePoints(std::span<TPointF> points, float dx, float dy);
// Moves the points so that their bounding box starts at (0, 0).
void MovePointsToOrigin(std::span<TPointF> points);
