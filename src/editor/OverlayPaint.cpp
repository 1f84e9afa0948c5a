/*
 * Draws overlay outlines, segment sets, small crosses and handle squares onto a bitmap within a
 * clip rectangle, through the draw engine's target and pen functions. Each entry point sets the
 * draw target itself before drawing, so callers need no setup of their own. The stroking paths
 * choose double-line dots and a solid or dashed style, then leave the actual drawing to StrokeWith
 * with OverlayColor.
 */
#include "editor/OverlayPaint.h"

#include <cmath>

#include "process/DrawEngine.h"

namespace {

void OverlayPen(const TRaster32& bitmap, const TRect& clip, bool dashed) {
  SetDrawTarget(bitmap, clip);
  SetDotKind(dkDoubleLine);
  SetLineStyle(dashed ? lsDash : lsSolid);
}

}  // namespace

void StrokeOverlay(const TRaster32& bitmap, const TRect& clip, std::span<const TPointF> points, bool closed,
                   bool dashed) {
  OverlayPen(bitmap, clip, dashed);
  // The polyline is drawn inside the callback with whatever colour StrokeWith hands it, not with a
  // colour chosen here.
  StrokeWith([&](std::uint32_t colour) { DrawPolyline(points, colour, closed); }, OverlayColor);
}

void PaintHandle(const TRaster32& bitmap, const TRect& clip, TPointF centre, int size) {
  // The centre is rounded and half the size taken off, so size 7 at (10.4, 20.6) gives left 7 and
  // top 18, and an outer square of {7, 18, 14, 25}.
  const int left = int(std::lrint(centre.x)) - size / 2, top = int(std::lrint(centre.y)) - size / 2;
  SetDrawTarget(bitmap, clip);
  PaintRect({left, top, left + size, top + size}, 0xFF303030u);
  // Each rectangle is inset one pixel more than the last: a dark edge, a one-pixel white ring,
  // then the blue inside.
  PaintRect({left + 1, top + 1, left + size - 1, top + size - 1}, 0xFFFFFFFFu);
  PaintRect({left + 2, top + 2, left + size - 2, top + size - 2}, 0xFF1280CEu);
}

void StrokeOverlaySegments(const TRaster32& bitmap, const TRect& clip, std::span<const TPointF> pairs) {
  OverlayPen(bitmap, clip, false);
  StrokeWith([&](std::uint32_t colour) { DrawSegments(pairs, colour); }, OverlayColor);
}

void PaintCross(const TRaster32& bitmap, const TRect& clip, TPointF centre, int arm) {
  // Two segments through the centre: with arm 3 at (10, 10) they run from (7, 10) to (13, 10) and
  // from (10, 7) to (10, 13).
  const TPointF cross[] = {{centre.x - arm, centre.y}, {centre.x + arm, centre.y},
                           {centre.x, centre.y - arm}, {centre.x, centre.y + arm}};
  StrokeOverlaySegments(bitmap, clip, cross);
}
