#pragma once
// How overlays draw on a view's bitmap: outlines in the overlay style (a grey line under a
// white one, dashed where asked) and handle squares.

#include <span>

#include "image/Geometry.h"
#include "process/DrawTarget.h"

// A polygon in bitmap coordinates.
void StrokeOverlay(const TRaster32& bitmap, const TRect& clip, std::span<const TPointF> points, bool closed,
                   bool dashed);
// Pairs of points in bitmap coordinates, each a solid line.
void StrokeOverlaySegments(const TRaster32& bitmap, const TRect& clip, std::span<const TPointF> pairs);
// A square of size pixels centred on the point, outlined and filled.
void PaintHandle(const TRaster32& bitmap, const TRect& clip, TPointF centre, int size);
// A small cross of arm pixels around the point.
void PaintCross(const TRaster32& bitmap, const TRect& clip, TPointF centre, int arm);
