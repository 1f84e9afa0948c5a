#pragma once
// The walk along a segment in unit steps that lines, brushes and the clone tool share.

#include <algorithm>
#include <climits>
#include <cmath>

#include "image/Geometry.h"

// Farthest a walk goes: beyond it float positions no longer advance by whole pixels.
inline constexpr float MaxWalkLength = 16777216.0f;  // 2^24

// Position kinds handed to a walk's callback.
enum TWalkPosition : int { wpStart, wpBetween, wpEnd };

// A part of a walk by the indexes of its points, both included: 0 is the start point, i the
// point at distance i, and the point at a fractional end distance comes last.
struct TWalkRange {
  int first = 0, last = INT_MAX;
};

// The points of a walk: the start point (when includeEnd is set or the segment has a length),
// one at every whole distance up to last, and one at the fractional end distance.
struct TWalkSteps {
  TWalkSteps(bool includeEnd, float x1, float y1, float x2, float y2)
      : x1(x1), y1(y1), dx(x2 - x1), dy(y2 - y1),
        len(dx == 0 ? std::abs(dy) : dy == 0 ? std::abs(dx) : std::hypot(dx, dy)),
        walkable(len <= MaxWalkLength), start(walkable && (includeEnd || len > 0)) {
    if (!walkable) return;
    const int whole = static_cast<int>(len);
    last = includeEnd ? whole : whole - 1;
    fraction = last < 0 ? 0 : len - float(whole);
  }

  int Count() const { return start + std::max(last, 0) + (fraction > 0); }

  // The points that can lie within margin of the area (a couple more at each end, for the
  // rounding of float positions); an empty range starts at Count().
  TWalkRange RangeNear(const TRect& area, float margin) const {
    if (Count() == 0) return {0, -1};
    double from = 0, to = len;
    const auto limit = [&](double p, double d, double low, double high) {
      if (d == 0) {
        if (p < low || p > high) from = len + 1;
        return;
      }
      const double a = (low - p) * len / d, b = (high - p) * len / d;
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    };
    limit(x1, dx, area.left - margin, area.right + margin);
    limit(y1, dy, area.top - margin, area.bottom + margin);
    if (from > to) return {Count(), Count() - 1};
    return {std::max(0, int(std::floor(from)) - 2), std::min(Count() - 1, int(std::ceil(to)) + 2)};
  }

  float x1, y1, dx, dy, len;
  bool walkable, start;
  int last = -1;
  float fraction = 0;
};

// Calls callback(positionKind, value, x, y) at the start point (when includeEnd is set or the
// segment has a length) and at every whole distance along the segment; the last point is the
// end point with includeEnd, otherwise one step short of it (the next segment of a polyline
// starts there). A fractional length adds a last point at that distance. Each call returns the
// value handed to the next; the first gets 0. A segment that is not finite or longer than
// MaxWalkLength is not walked. Only the points of range are visited.
template <class Callback>
void WalkLine(bool includeEnd, Callback&& callback, float x1, float y1, float x2, float y2, TWalkRange range = {}) {
  const TWalkSteps s(includeEnd, x1, y1, x2, y2);
  const auto inRange = [&](int index) { return index >= range.first && index <= range.last; };
  int value = 0;
  if (s.start && inRange(0)) value = callback(wpStart, value, x1, y1);
  for (int i = std::max(1, range.first); i <= std::min(s.last, range.last); ++i) {
    const int kind = i == s.last && s.fraction == 0 ? wpEnd : wpBetween;
    value = callback(kind, value, x1 + float(i) * s.dx / s.len, y1 + float(i) * s.dy / s.len);
  }
  if (s.fraction > 0 && inRange(s.last + 1)) {
    const float distance = float(s.last) + s.fraction;
    callback(wpEnd, value, x1 + distance * s.dx / s.len, y1 + distance * s.dy / s.len);
  }
}
