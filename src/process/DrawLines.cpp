#include <algorithm>

#include "process/DrawState.h"

namespace {

bool DashBit(const TPen& pen, int phase) { return pen.dashMask >> (phase & 7) & 1; }

// A wide pen's phase lasts its width in points; a dash ends on a single point, and the gap that
// follows lasts 2w - 1 points, so that with the dots' round ends every bit stands for w pixels.
int WidePhaseLength(const TPen& pen) {
  const bool current = DashBit(pen, pen.dashPhase), next = DashBit(pen, pen.dashPhase + 1);
  if (current == next) return pen.width;
  return current ? 1 : 2 * pen.width - 1;
}

// Whether the wide pen places a dot at this point of a line: at both ends and every
// width / 10 + 1 points; dashed, only in set phases, and then also at each phase's first and
// last point so that dashes end where their phases do.
bool PlacesWideDot(TPen& pen, int position) {
  const bool spaced = position != wpBetween || pen.widePoint % unsigned(pen.width / 10 + 1) == 0;
  ++pen.widePoint;
  if (pen.lineStyle == lsSolid) return spaced;
  const bool drawn = DashBit(pen, pen.dashPhase);
  const int length = WidePhaseLength(pen);
  const bool phaseEdge = pen.widePhasePoint == 0 || pen.widePhasePoint >= length - 1;
  if (++pen.widePhasePoint >= length) {
    pen.widePhasePoint = 0;
    pen.dashPhase = (pen.dashPhase + 1) & 7;
  }
  return drawn && (spaced || phaseEdge);
}

// The dash state that count more points of a wide pen leave, as PlacesWideDot moves it.
void SkipWidePoints(TPen& pen, int count) {
  pen.widePoint += unsigned(count);
  if (pen.lineStyle == lsSolid || count == 0) return;
  const auto endPhase = [&] {
    pen.widePhasePoint = 0;
    pen.dashPhase = (pen.dashPhase + 1) & 7;
  };
  const auto pointsToPhaseEnd = [&] { return std::max(1, WidePhaseLength(pen) - pen.widePhasePoint); };
  if (count < pointsToPhaseEnd()) {
    pen.widePhasePoint += count;
    return;
  }
  count -= pointsToPhaseEnd();
  endPhase();
  // From the start of a phase, eight phases come back to the same state.
  int cycle = 0;
  for (int i = 0; i < 8; ++i, endPhase()) cycle += WidePhaseLength(pen);
  for (count %= cycle; count >= WidePhaseLength(pen); endPhase()) count -= WidePhaseLength(pen);
  pen.widePhasePoint = count;
}

// A line walks only the points that can reach the clip; the points before and after them only
// move the dash state on, so that a long line far outside costs no time.
template <class Draw, class Skip>
void WalkNearClip(bool includeEnd, float x1, float y1, float x2, float y2, int reach, Draw draw, Skip skip) {
  const TWalkSteps steps(includeEnd, x1, y1, x2, y2);
  const TWalkRange range = steps.RangeNear(CurrentTarget().Clip(), float(reach + 8));
  skip(range.first);
  WalkLine(
      includeEnd,
      [&](int position, int, float x, float y) {
        draw(position, x, y);
        return 0;
      },
      x1, y1, x2, y2, range);
  skip(steps.Count() - 1 - range.last);
}

void DrawWideLine(bool includeEnd, std::uint32_t colour, float x1, float y1, float x2, float y2) {
  TPen& pen = PenState();
  WalkNearClip(
      includeEnd, x1, y1, x2, y2, pen.width,
      [&](int position, float x, float y) {
        if (PlacesWideDot(pen, position)) PlotDotOfKind(dkWidePen, colour, x, y);
      },
      [&](int count) { SkipWidePoints(pen, count); });
}

void DrawThinLine(bool includeEnd, std::uint32_t colour, float x1, float y1, float x2, float y2) {
  TPen& pen = PenState();
  const bool solid = pen.lineStyle == lsSolid;
  const int kind = solid && PenExtent(pen) == 1 ? int(dkSmooth) : pen.dotKind;
  const bool advances = !solid || pen.dotKind == dkTwoColour;
  const auto advance = [&](int count) {
    if (advances) pen.dashPhase = (pen.dashPhase + count) & 7;
  };
  WalkNearClip(
      includeEnd, x1, y1, x2, y2, std::max(PenExtent(pen), 3),
      [&](int, float x, float y) {
        if (solid || DashBit(pen, pen.dashPhase)) PlotDotOfKind(kind, colour, x, y);
        advance(1);
      },
      advance);
}

}  // namespace

void DrawLine(bool includeEnd, std::uint32_t colour, float x1, float y1, float x2, float y2) {
  const TPen& pen = PenState();
  if (pen.lineStyle == lsNone || !(colour >> 24)) return;
  if (IsWidePen(pen)) DrawWideLine(includeEnd, colour, x1, y1, x2, y2);
  else DrawThinLine(includeEnd, colour, x1, y1, x2, y2);
}

void DrawPolyline(std::span<const TPointF> points, std::uint32_t colour, bool closed) {
  if (points.size() < 2) return;
  for (std::size_t i = 1; i < points.size(); ++i)
    DrawLine(false, colour, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  if (closed) DrawLine(false, colour, points.back().x, points.back().y, points.front().x, points.front().y);
}

void DrawSegments(std::span<const TPointF> points, std::uint32_t colour) {
  if (points.size() < 2 || points.size() % 2 != 0) return;
  for (std::size_t i = 0; i < points.size(); i += 2)
    DrawLine(true, colour, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void DrawCross(std::uint32_t colour, float x, float y, float size) {
  const TPointF arms[] = {{x - size, y}, {x + size, y}, {x, y - size}, {x, y + size}};
  DrawSegments(arms, colour);
}
