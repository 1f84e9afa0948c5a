/*
 * Builds the node lists of the vector shapes, each one replacing the whole path. Straight shapes
 * go through SetStraightPath with plain nodes. Ellipse, rounded rectangle and Bezier input set
 * Curves and give some nodes explicit control points, leaving the rest for TVectorialPath to
 * derive as straight thirds. Polygon and Bezier input decide whether to close by comparing the
 * first and last points within PointTolerance.
 */
#include "script/VPathShapes.h"

#include <algorithm>

#include "process/Shapes.h"

namespace {

// Where a quarter circle's control point stands from the corner, as a share of the span the
// curve covers: (1 - 0.55228) / 2 of a whole side.
constexpr float ControlInset = 0.22386f;

TPathNode NodeAt(TPointF p) { return {.X = p.x, .Y = p.y}; }

TPathNode WithIn(TPathNode node, TPointF in) {
  node.InX = in.x, node.InY = in.y, node.HasIn = true;
  return node;
}

TPathNode WithOut(TPathNode node, TPointF out) {
  node.OutX = out.x, node.OutY = out.y, node.HasOut = true;
  return node;
}

void SetCurvePath(TVectorialPath& path, std::vector<TPathNode> nodes, bool closed) {
  path.Nodes = std::move(nodes);
  path.Curves = true;
  path.Closed = closed;
}

TPointF CentreOf(const TRectF& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

}  // namespace

void SetStraightPath(TVectorialPath& path, std::span<const TPointF> points, bool closed) {
  path.Nodes.clear();
  path.Nodes.reserve(points.size());
  for (const TPointF& p : points) path.Nodes.push_back(NodeAt(p));
  path.Curves = false;
  path.Closed = closed;
}

void SetRectanglePath(TVectorialPath& path, const TRectF& box) {
  const auto [x1, y1, x2, y2] = box;
  // Corners run from bottom-right through top-right and top-left to bottom-left; closing the path
  // adds the fourth side.
  const TPointF corners[] = {{x2, y2}, {x2, y1}, {x1, y1}, {x1, y2}};
  SetStraightPath(path, corners, true);
}

void SetLosangePath(TVectorialPath& path, const TRectF& box) {
  const auto [x1, y1, x2, y2] = box;
  const auto [cx, cy] = CentreOf(box);
  const TPointF corners[] = {{x2, cy}, {cx, y1}, {x1, cy}, {cx, y2}};
  SetStraightPath(path, corners, true);
}

void SetTrianglePath(TVectorialPath& path, const TRectF& box) {
  const auto [x1, y1, x2, y2] = box;
  const TPointF corners[] = {{x2, y2}, {CentreOf(box).x, y1}, {x1, y2}};
  SetStraightPath(path, corners, true);
}

void SetEllipsePath(TVectorialPath& path, const TRectF& box) {
  const auto [x1, y1, x2, y2] = box;
  const auto [cx, cy] = CentreOf(box);
  // e and m are the horizontal and vertical control offsets from the box's sides. For a box 100
  // wide, e is about 22.4, so the top node's controls stand about 27.6 either side of the centre,
  // which is 0.55 of the half-width.
  const float e = ControlInset * (x2 - x1), m = ControlInset * (y2 - y1);
  auto node = [](TPointF p, TPointF in, TPointF out) { return WithOut(WithIn(NodeAt(p), in), out); };
  SetCurvePath(path,
               {node({cx, y1}, {x1 + e, y1}, {x2 - e, y1}), node({x2, cy}, {x2, y1 + m}, {x2, y2 - m}),
                node({cx, y2}, {x2 - e, y2}, {x1 + e, y2}), node({x1, cy}, {x1, y2 - m}, {x1, y1 + m})},
               true);
}

// Each corner's two nodes carry the control points of its arc; the control points towards the
// straight sides are left to be derived, which keeps the sides straight.
void SetRoundRectPath(TVectorialPath& path, const TRectF& box) {
  const auto [x1, y1, x2, y2] = box;
  // For a 90 by 60 box, r is 20 and t is about 8.95, so each arc control stands about 11.05 (0.55
  // × r) from its node towards the corner.
  const float r = std::min(x2 - x1, y2 - y1) / 3, t = 2 * r * ControlInset;
  SetCurvePath(path,
               {WithIn(NodeAt({x1 + r, y1}), {x1 + t, y1}), WithOut(NodeAt({x2 - r, y1}), {x2 - t, y1}),
                WithIn(NodeAt({x2, y1 + r}), {x2, y1 + t}), WithOut(NodeAt({x2, y2 - r}), {x2, y2 - t}),
                WithIn(NodeAt({x2 - r, y2}), {x2 - t, y2}), WithOut(NodeAt({x1 + r, y2}), {x1 + t, y2}),
                WithIn(NodeAt({x1, y2 - r}), {x1, y2 - t}), WithOut(NodeAt({x1, y1 + r}), {x1, y1 + t})},
               true);
}

bool SetPolygonPath(TVectorialPath& path, std::span<const TPointF> points) {
  if (points.empty()) return false;
  const bool closed = points.size() >= 3 && PointsNear(points.front(), points.back(), PointTolerance);
  // A closing polygon drops its repeated end point and lets Closed draw the return side: five
  // points ending on the first give four nodes.
  SetStraightPath(path, closed ? points.first(points.size() - 1) : points, closed);
  return true;
}

bool SetBezierPath(TVectorialPath& path, std::span<const TPointF> points) {
  // Example: eight points hold (8 - 1) / 3 = 2 whole curves, so only the first seven are used.
  const std::size_t curves = points.empty() ? 0 : (points.size() - 1) / 3;
  if (curves == 0) return false;
  points = points.first(1 + 3 * curves);
  const std::size_t last = points.size() - 1;
  const bool closed = curves >= 2 && PointsNear(points.front(), points.back(), PointTolerance);
  std::vector<TPathNode> nodes;
  // Nodes sit at every third point; a closed path stops before the last point, which coincides
  // with the first node.
  for (std::size_t at = 0; at < (closed ? last : last + 1); at += 3) {
    TPathNode node = NodeAt(points[at]);
    if (at > 0) node = WithIn(node, points[at - 1]);
    if (at < last) node = WithOut(node, points[at + 1]);
    nodes.push_back(node);
  }
  // The first node takes the last curve's second control as its in-control, so the closing curve
  // leaves the last node through that node's out-control and ends on node 0.
  if (closed) nodes.front() = WithIn(nodes.front(), points[last - 1]);
  SetCurvePath(path, std::move(nodes), closed);
  return true;
}
