#pragma once
// The vector script's path: the current shape as nodes with optional Bezier control points,
// and the pen, fill and transform that the next shapes are drawn with. Coordinates are image
// pixels, y growing downwards.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "image/HdrImg.h"

struct TPathNode {
  float X = 0, Y = 0;
  float InX = 0, InY = 0;  // control point of the curve arriving here
  bool HasIn = false;
  float OutX = 0, OutY = 0;  // control point of the curve leaving here
  bool HasOut = false;
};

class TVectorialPath {
 public:
  std::vector<TPathNode> Nodes;
  bool Curves = false;  // the nodes carry control points
  bool Closed = false;
  THdrImage* Target = nullptr;  // nothing is drawn without an image
  bool AlphaMode = false;       // the page's alpha channel is on
  std::uint32_t FillColor = 0;
  std::uint32_t PenColor = 0xFF000000;
  std::uint16_t PenWidth = 1;  // 1..100, before scaling
  int PenStyle = 0;  // the engine's line style: solid, dash, dot or dash-dot
  bool PenRounded = true;
  bool AutoDraw = false;  // shape statements draw at once
  float Scale = 1;        // 0.03..30
  TPointF Offset;         // added after scaling
  std::int16_t Rotation = 0;  // degrees, -359..359, clockwise on the image

  bool HasTarget() const { return Target && !Target->IsEmpty(); }
  // Closed with more than one curve node, or more than two straight ones.
  bool IsEffectivelyClosed() const;
  // The neighbours of node i, wrapping round a closed path; -1 for none.
  int NextNode(int i) const;
  int PreviousNode(int i) const;
  // A control point that is not set lies a third of the way to the neighbour (a straight
  // segment), or on the node itself without one.
  TPointF InControl(int i) const;
  TPointF OutControl(int i) const;
  // The node points and the control points that are set (with Curves); right and bottom lie
  // one unit past the largest coordinates. All zero without nodes.
  TRectF Bounds() const;
  TPointF Centre() const;
  // The points to draw: the nodes in order, with the two control points between nodes when
  // the path has curves, back to the first node when the path is effectively closed.
  std::vector<TPointF> PointList() const;
};
