/*
 * Template geometry helpers for integer and float points and half-open rectangles. Free functions
 * build, test, combine, clip, fit, align and rotate them. IsRectEmpty counts zero-sized and
 * inverted rectangles alike as empty. The set operations turn an empty result into (0,0,0,0).
 */
#pragma once
// Points and rectangles, integer and floating-point alike. Rectangles are
// (left, top, right, bottom) with right and bottom exclusive; (0, 0, 0, 0) is empty.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

template <class T>
struct TPointT {
  T x = 0, y = 0;
  bool operator==(const TPointT&) const = default;
};

template <class T>
struct TRectT {
  // Right and bottom are exclusive, so Width and Height count pixels: (2,3,5,7) is 3 x 4.
  T left = 0, top = 0, right = 0, bottom = 0;
  T Width() const { return right - left; }
  T Height() const { return bottom - top; }
  bool operator==(const TRectT&) const = default;
};

using TPoint = TPointT<int>;
using TPointF = TPointT<float>;
using TRect = TRectT<int>;
using TRectF = TRectT<float>;

// Stands for "the whole image" where an operation takes a clip rectangle.
inline constexpr TRect UnboundedRect{-99999, -99999, 99999, 99999};

template <class T>
TRectT<T> BoundsToRect(T x, T y, T w, T h) {
  return {x, y, x + w, y + h};
}

template <class T>
bool IsRectEmpty(const TRectT<T>& r) {
  // Inverted rectangles count as empty, as well as zero-sized ones.
  return r.right <= r.left || r.bottom <= r.top;
}

template <class T>
bool IntersectRect(TRectT<T>& out, const TRectT<T>& a, const TRectT<T>& b) {
  out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // An empty input gives an empty result even where the coordinates would overlap.
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(out)) {
    out = {};
    return false;
  }
  return true;
}

template <class T>
bool UnionRect(TRectT<T>& out, const TRectT<T>& a, const TRectT<T>& b) {
  // An empty side is ignored rather than stretching the union toward it: (0,0,0,0) with
  // (10,10,20,20) gives (10,10,20,20).
  if (IsRectEmpty(a) && IsRectEmpty(b)) {
    out = {};
    return false;
  }
  if (IsRectEmpty(a)) out = b;
  else if (IsRectEmpty(b)) out = a;
  else
    out = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
           std::max(a.bottom, b.bottom)};
  return true;
}

// In place and without an emptiness test.
template <class T>
void ClipRect(TRectT<T>& r, const TRectT<T>& bounds) {
  // Disjoint rectangles leave r inverted; test it with IsRectEmpty where that matters.
  r.left = std::max(r.left, bounds.left);
  r.top = std::max(r.top, bounds.top);
  r.right = std::min(r.right, bounds.right);
  r.bottom = std::min(r.bottom, bounds.bottom);
}

template <class T>
TRectT<T> InflateRect(const TRectT<T>& r, T dx, T dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

template <class T>
TRectT<T> OffsetRect(const TRectT<T>& r, T dx, T dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

template <class T>
bool PtInRect(const TRectT<T>& r, const TPointT<T>& p) {
  // With exclusive edges, a point on right or bottom lies outside.
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

template <class T>
bool RectInRect(const TRectT<T>& inner, const TRectT<T>& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

template <class T>
TRectT<T> NormalizeRect(const TPointT<T>& a, const TPointT<T>& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

template <class T>
void IncludePoint(TRectT<T>& r, const TPointT<T>& p) {
  if (p.x < r.left) r.left = p.x;
  // Right and bottom go one past the point, as they are exclusive.
  if (p.x >= r.right) r.right = p.x + 1;
  if (p.y < r.top) r.top = p.y;
  if (p.y >= r.bottom) r.bottom = p.y + 1;
}

inline TRect SquareAround(const TPoint& p, int size) {
  // Size 3 around (10,10) gives (9,9,12,12). For the even size 4 the extra pixel falls right and
  // below: (9,9,13,13).
  const int left = p.x - (size - 1) / 2, top = p.y - (size - 1) / 2;
  return {left, top, left + size, top + size};
}

// Limits are inclusive: a point may land on right or bottom.
template <class T>
TPointT<T> ClampPoint(const TPointT<T>& p, const TRectT<T>& r) {
  // The max keeps std::clamp's low bound from exceeding its high one for an inverted rectangle,
  // which then pins the point to left and top.
  return {std::clamp(p.x, r.left, std::max(r.left, r.right)), std::clamp(p.y, r.top, std::max(r.top, r.bottom))};
}

template <class T>
TRectT<T> FitRectInto(const TRectT<T>& r, const TRectT<T>& bounds) {
  // Shrinks to the bounds first, then slides in. r (1800,0,2400,400) in (0,0,1920,1080) stays 600
  // wide and moves to left 1320.
  const T w = std::min(r.Width(), bounds.Width()), h = std::min(r.Height(), bounds.Height());
  const T left = std::clamp(r.left, bounds.left, bounds.right - w);
  const T top = std::clamp(r.top, bounds.top, bounds.bottom - h);
  return {left, top, left + w, top + h};
}

// Anchors: 0 top-left, 1 top-centre, 2 top-right, 3 middle-left, 4 centre, 5 middle-right,
// 6 bottom-left, 7 bottom-centre, 8 bottom-right, 9 centred horizontally keeping the top,
// 10 centred vertically keeping the left.
template <class T>
TRectT<T> AlignRect(const TRectT<T>& r, const TRectT<T>& bounds, int anchor) {
  // Integer halves truncate, so an odd slack puts the extra pixel right or below. A rectangle
  // wider than bounds gets a centre left of bounds.left.
  auto half = [](T v) { return v / 2; };
  const T w = r.Width(), h = r.Height();
  const T leftEdge = bounds.left, rightEdge = bounds.right - w, hCentre = bounds.left + half(bounds.Width() - w);
  const T topEdge = bounds.top, bottomEdge = bounds.bottom - h, vCentre = bounds.top + half(bounds.Height() - h);
  T left = r.left, top = r.top;
  switch (anchor) {
    case 0: left = leftEdge, top = topEdge; break;
    case 1: left = hCentre, top = topEdge; break;
    case 2: left = rightEdge, top = topEdge; break;
    case 3: left = leftEdge, top = vCentre; break;
    case 4: left = hCentre, top = vCentre; break;
    case 5: left = rightEdge, top = vCentre; break;
    case 6: left = leftEdge, top = bottomEdge; break;
    case 7: left = hCentre, top = bottomEdge; break;
    case 8: left = rightEdge, top = bottomEdge; break;
    case 9: left = hCentre; break;
    case 10: top = vCentre; break;
    default: break;
  }
  return {left, top, left + w, top + h};
}

// Smallest and largest coordinates of the points; (99999, 99999, -99999, -99999) for none.
template <class T>
TRectT<T> PointsBounds(std::span<const TPointT<T>> points) {
  // An inverted sentinel lets the first point set all four sides. The result is inclusive, not
  // half-open.
  TRectT<T> r{99999, 99999, -99999, -99999};
  for (const auto& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

// Angle in radians (a float angle converts exactly); with y growing downwards a positive angle
// turns counter-clockwise on screen.
inline TPointF RotatePoint(const TPointF& p, const TPointF& centre, long double angle) {
  // Evaluated in long double. p (1,0) about (0,0) at pi/2 gives (0,-1), which is up on screen.
  const long double c = std::cos(angle), s = std::sin(angle);
  const long double dx = p.x - centre.x, dy = p.y - centre.y;
  return {static_cast<float>(centre.x + c * dx + s * dy), static_cast<float>(centre.y - s * dx + c * dy)};
}

template <class T>
bool PointsNear(const TPointT<T>& a, const TPointT<T>& b, T tolerance) {
  // Strict comparison: a difference equal to tolerance is not near.
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}
