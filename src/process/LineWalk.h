#pragma once
// The walk along a segment in unit steps that lines, brushes and the clone tool share.

#include <cmath>

// Farthest a walk goes: beyond it float positions no longer advance by whole pixels.
inline constexpr float MaxWalkLength = 16777216.0f;  // 2^24

// Position kinds handed to a walk's callback.
enum TWalkPosition : int { wpStart, wpBetween, wpEnd };

// Calls callback(positionKind, value, x, y) at the start point (when includeEnd is set or the
// segment has a length) and at every whole distance along the segment; the last point is the
// end point with includeEnd, otherwise one step short of it (the next segment of a polyline
// starts there). A fractional length adds a last point at that distance. Each call returns the
// value handed to the next; the first gets 0. A segment that is not finite or longer than
// MaxWalkLength is not walked.
template <class Callback>
void WalkLine(bool includeEnd, Callback&& callback, float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = dx == 0 ? std::abs(dy) : dy == 0 ? std::abs(dx) : std::hypot(dx, dy);
  if (!(len <= MaxWalkLength)) return;
  int value = 0;
  if (includeEnd || len > 0) value = callback(wpStart, value, x1, y1);
  const int whole = static_cast<int>(len);
  const int last = includeEnd ? whole : whole - 1;
  if (last < 0) return;
  const float fraction = len - float(whole);
  for (int i = 1; i <= last; ++i) {
    const int kind = i == last && fraction == 0 ? wpEnd : wpBetween;
    value = callback(kind, value, x1 + float(i) * dx / len, y1 + float(i) * dy / len);
  }
  if (fraction > 0) {
    const float distance = float(last) + fraction;
    callback(wpEnd, value, x1 + distance * dx / len, y1 + distance * dy / len);
  }
}
