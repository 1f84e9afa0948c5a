/*
 * Derives what drawing needs from the path's nodes: whether it wraps round, each node's
 * neighbours, its control points, its bounds and centre, and the flat point list the drawing code
 * consumes. InControl and OutControl fall back on PreviousNode and NextNode, which wrap only when
 * IsEffectivelyClosed holds. That way PointList's closing segment and the derived controls at the
 * path's ends rest on the same test.
 */
#include "script/VPath.h"

namespace {

TPointF PointOf(const TPathNode& node) { return {node.X, node.Y}; }

// A third of the way from node to its neighbour, or the node itself without one.
TPointF ThirdTowards(const TPathNode& node, const TPathNode* neighbour) {
  if (!neighbour) return PointOf(node);
  return {node.X + (neighbour->X - node.X) / 3, node.Y + (neighbour->Y - node.Y) / 3};
}

}  // namespace

// Two straight nodes do not count as closed, because the return segment would retrace the line;
// two curve nodes do.
bool TVectorialPath::IsEffectivelyClosed() const { return Closed && Nodes.size() > (Curves ? 1u : 2u); }

int TVectorialPath::NextNode(int i) const {
  if (i + 1 < int(Nodes.size())) return i + 1;
  return IsEffectivelyClosed() ? 0 : -1;
}

int TVectorialPath::PreviousNode(int i) const {
  if (i > 0) return i - 1;
  return IsEffectivelyClosed() ? int(Nodes.size()) - 1 : -1;
}

TPointF TVectorialPath::InControl(int i) const {
  const TPathNode& node = Nodes[i];
  if (node.HasIn) return {node.InX, node.InY};
  const int previous = PreviousNode(i);
  return ThirdTowards(node, previous < 0 ? nullptr : &Nodes[previous]);
}

TPointF TVectorialPath::OutControl(int i) const {
  const TPathNode& node = Nodes[i];
  if (node.HasOut) return {node.OutX, node.OutY};
  const int next = NextNode(i);
  return ThirdTowards(node, next < 0 ? nullptr : &Nodes[next]);
}

TRectF TVectorialPath::Bounds() const {
  if (Nodes.empty()) return {};
  TRectF bounds{99999, 99999, -99999, -99999};
  for (const TPathNode& node : Nodes) {
    IncludePoint(bounds, PointOf(node));
    // Without Curves, any control points set on the nodes are ignored, as they are in PointList.
    if (!Curves) continue;
    if (node.HasIn) IncludePoint(bounds, {node.InX, node.InY});
    if (node.HasOut) IncludePoint(bounds, {node.OutX, node.OutY});
  }
  return bounds;
}

TPointF TVectorialPath::Centre() const {
  const TRectF bounds = Bounds();
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

std::vector<TPointF> TVectorialPath::PointList() const {
  std::vector<TPointF> points;
  const int count = int(Nodes.size());
  if (count == 0) return points;
  const bool closed = IsEffectivelyClosed();
  points.push_back(PointOf(Nodes[0]));
  auto addSegment = [&](int from, int to) {
    if (Curves) {
      points.push_back(OutControl(from));
      points.push_back(InControl(to));
    }
    points.push_back(PointOf(Nodes[to]));
  };
  // Example with Curves: four nodes give 1 + 3 × 3 = 10 points open and 13 closed, the last being
  // node 0 again; without Curves they give 4 and 5.
  for (int i = 1; i < count; ++i) addSegment(i - 1, i);
  if (closed) addSegment(count - 1, 0);
  return points;
}
