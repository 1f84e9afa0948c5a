/*
 * Exercises TVectorialPath geometry and the builders that fill it. It covers closure rules,
 * neighbour lookup, implied control points, bounds and flattening into a point list. It also
 * covers the box, ellipse, polygon and Bezier shapes, and the rotate, scale and offset transform
 * used for drawing. Points and StraightPath turn brace lists into a path through SetStraightPath.
 * ExpectPoint compares within 1e-4 because control points come out of float arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script/VPath.h"
#include "script/VPathDraw.h"
#include "script/VPathShapes.h"

namespace {

std::vector<TPointF> Points(std::initializer_list<TPointF> points) { return points; }

TVectorialPath StraightPath(std::initializer_list<TPointF> points, bool closed) {
  TVectorialPath path;
  SetStraightPath(path, Points(points), closed);
  return path;
}

void ExpectPoint(TPointF actual, TPointF expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

TEST(VectorialPath, EffectivelyClosedNeedsEnoughNodes) {
  struct Case { bool curves, closed; int nodes; bool expected; };
  // A straight path needs three nodes to enclose anything and a curve path needs two; in either
  // case Closed must also be set.
  const Case cases[] = {
      {false, true, 2, false}, {false, true, 3, true}, {false, false, 3, false},
      {true, true, 1, false},  {true, true, 2, true},  {true, false, 4, false},
  };
  for (const Case& c : cases) {
    TVectorialPath path;
    path.Nodes.resize(c.nodes);
    path.Curves = c.curves;
    path.Closed = c.closed;
    EXPECT_EQ(path.IsEffectivelyClosed(), c.expected) << c.curves << c.closed << c.nodes;
  }
}

TEST(VectorialPath, NeighboursWrapOnlyRoundAClosedPath) {
  const TVectorialPath open = StraightPath({{0, 0}, {30, 0}, {30, 30}}, false);
  // On an open path the ends have no neighbour and give -1; on a closed one, index 2 wraps to 0
  // and 0 wraps back to 2.
  EXPECT_EQ(open.NextNode(2), -1);
  EXPECT_EQ(open.PreviousNode(0), -1);
  EXPECT_EQ(open.NextNode(0), 1);
  const TVectorialPath closed = StraightPath({{0, 0}, {30, 0}, {30, 30}}, true);
  EXPECT_EQ(closed.NextNode(2), 0);
  EXPECT_EQ(closed.PreviousNode(0), 2);
}

TEST(VectorialPath, MissingControlPointsMakeStraightSegments) {
  const TVectorialPath closed = StraightPath({{0, 0}, {30, 0}, {30, 60}}, true);
  // With no stored control, OutControl lies a third of the way to the next node, so (0,0) towards
  // (30,0) gives (10,0). For InControl(0) the previous node is (30,60), and a third of the way
  // from (0,0) is (10,20).
  ExpectPoint(closed.OutControl(0), {10, 0}, "a third towards the next node");
  ExpectPoint(closed.InControl(1), {20, 0}, "a third towards the previous node");
  ExpectPoint(closed.InControl(0), {10, 20}, "the last node precedes the first");
  const TVectorialPath open = StraightPath({{0, 0}, {30, 0}}, false);
  ExpectPoint(open.InControl(0), {0, 0}, "no neighbour: the node itself");
  ExpectPoint(open.OutControl(1), {30, 0}, "no neighbour: the node itself");
}

TEST(VectorialPath, BoundsReachOnePastTheLargestCoordinates) {
  // Bounds add one to the largest x and y, so a line to (100,0) spans 101 by 1 and its centre is
  // (50.5,0.5).
  EXPECT_EQ(StraightPath({{0, 0}, {100, 0}}, false).Bounds(), (TRectF{0, 0, 101, 1}));
  ExpectPoint(StraightPath({{0, 0}, {100, 0}}, false).Centre(), {50.5f, 0.5f}, "centre");
  EXPECT_EQ(TVectorialPath().Bounds(), TRectF{});

  // Control points count once they are set, and only on a curve path.
  TVectorialPath curve;
  // Four points make one curve: nodes (10,10) and (30,10) with controls (-20,50) and (40,90). Its
  // bounds therefore run from -20 to 40+1 in x and from 10 to 90+1 in y.
  SetBezierPath(curve, Points({{10, 10}, {-20, 50}, {40, 90}, {30, 10}}));
  EXPECT_EQ(curve.Bounds(), (TRectF{-20, 10, 41, 91}));
  curve.Curves = false;
  // Without Curves the controls are ignored and only the two nodes count.
  EXPECT_EQ(curve.Bounds(), (TRectF{10, 10, 31, 11}));
}

TEST(VectorialPath, PointListCarriesControlPointsAndClosesTheLoop) {
  TVectorialPath path;
  SetEllipsePath(path, {0, 0, 100, 100});
  // Each of the four closed segments adds a node and two controls, 12 points, plus node 0 once
  // more.
  EXPECT_EQ(path.PointList().size(), 3u * 4 + 1);  // back to node 0 through two control points
  path.Closed = false;
  // Opened, only three segments remain: four nodes and six controls make 10 points.
  EXPECT_EQ(path.PointList().size(), 3u * 4 - 2);
  const auto triangle = StraightPath({{0, 0}, {30, 0}, {30, 30}}, true).PointList();
  EXPECT_EQ(triangle, Points({{0, 0}, {30, 0}, {30, 30}, {0, 0}}));
  EXPECT_EQ(StraightPath({{0, 0}, {30, 0}}, true).PointList().size(), 2u);  // two nodes never close
}

TEST(VectorShapes, BoxShapesStartAtTheBottomRightGoingUp) {
  const TRectF box{10, 20, 110, 60};
  TVectorialPath path;
  SetRectanglePath(path, box);
  // The rectangle runs (x2,y2), (x2,y1), (x1,y1), (x1,y2). The losange uses the side midpoints,
  // starting with the right one at (110,40). The triangle uses the two bottom corners and the top
  // middle.
  EXPECT_EQ(path.PointList(), Points({{110, 60}, {110, 20}, {10, 20}, {10, 60}, {110, 60}}));
  SetLosangePath(path, box);
  EXPECT_EQ(path.PointList(), Points({{110, 40}, {60, 20}, {10, 40}, {60, 60}, {110, 40}}));
  SetTrianglePath(path, box);
  EXPECT_EQ(path.PointList(), Points({{110, 60}, {60, 20}, {10, 60}, {110, 60}}));
  EXPECT_FALSE(path.Curves);
}

TEST(VectorShapes, EllipseIsFourCurvesWithBothControlPoints) {
  TVectorialPath path;
  SetEllipsePath(path, {10, 20, 110, 60});
  ASSERT_TRUE(path.Curves && path.Closed);
  // With width 100 and height 40, e is 22.386 and m is 8.9544; each control sits that far in from
  // a corner of the box, along the side through its node.
  const float e = 0.22386f * 100, m = 0.22386f * 40;
  struct Node { TPointF point, in, out; };
  const Node expected[] = {
      {{60, 20}, {10 + e, 20}, {110 - e, 20}},
      {{110, 40}, {110, 20 + m}, {110, 60 - m}},
      {{60, 60}, {110 - e, 60}, {10 + e, 60}},
      {{10, 40}, {10, 60 - m}, {10, 20 + m}},
  };
  ASSERT_EQ(path.Nodes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const TPathNode& node = path.Nodes[i];
    EXPECT_TRUE(node.HasIn && node.HasOut);
    ExpectPoint({node.X, node.Y}, expected[i].point, "point");
    ExpectPoint(path.InControl(i), expected[i].in, "in-control");
    ExpectPoint(path.OutControl(i), expected[i].out, "out-control");
  }
}

TEST(VectorShapes, RoundRectangleHasArcsAtTheCornersAndStraightSides) {
  TVectorialPath path;
  // For this 90 by 30 box, t works out to 4.4772, the distance of each arc control from its
  // corner.
  SetRoundRectPath(path, {0, 0, 90, 30});  // r = 10, t = 2 * 10 * 0.22386
  ASSERT_TRUE(path.Curves && path.Closed);
  const float t = 20 * 0.22386f;
  const TPointF points[] = {{10, 0}, {80, 0}, {90, 10}, {90, 20}, {80, 30}, {10, 30}, {0, 20}, {0, 10}};
  ASSERT_EQ(path.Nodes.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // Even nodes start a side and odd nodes end one, so every straight side keeps only implied
    // controls.
    EXPECT_EQ(path.Nodes[i].HasIn, i % 2 == 0) << i;  // the node starting a side got its arc's end
    EXPECT_EQ(path.Nodes[i].HasOut, i % 2 == 1) << i;
    ExpectPoint({path.Nodes[i].X, path.Nodes[i].Y}, points[i], "point");
  }
  ExpectPoint(path.InControl(0), {t, 0}, "arc into the top side");
  ExpectPoint(path.OutControl(7), {0, t}, "arc out of the left side");
  // The top side runs from x 10 to x 80, so its implied controls sit a third of 70 in from each
  // end.
  ExpectPoint(path.OutControl(0), {10 + 70.0f / 3, 0}, "the top side stays straight");
  ExpectPoint(path.InControl(1), {80 - 70.0f / 3, 0}, "the top side stays straight");
}

TEST(VectorShapes, PolygonClosesWhenItEndsWhereItStarted) {
  struct Case { std::vector<TPointF> points; bool closed; std::size_t nodes; };
  // The last point is dropped as a repeat of the first when it lies within 1.5 in both x and y.
  // (11,9) is 1 off in each, but (12,10) is 2 off in x and stays as a fourth node.
  const Case cases[] = {
      {{{10, 10}, {100, 10}, {100, 100}, {10, 10}}, true, 3},   // a closed triangle
      {{{10, 10}, {100, 10}, {100, 100}, {11, 9}}, true, 3},    // within 1.5 in x and y
      {{{10, 10}, {100, 10}, {100, 100}, {12, 10}}, false, 4},  // 2 apart in x
      {{{10, 10}, {100, 10}, {100, 100}}, false, 3},
      {{{10, 10}, {10, 10}}, false, 2},  // fewer than 3 points never close
      {{{10, 10}}, false, 1},
  };
  for (const Case& c : cases) {
    TVectorialPath path;
    ASSERT_TRUE(SetPolygonPath(path, c.points));
    EXPECT_EQ(path.Closed, c.closed) << c.points.size();
    EXPECT_EQ(path.Nodes.size(), c.nodes);
    EXPECT_FALSE(path.Curves);
  }
  TVectorialPath kept = StraightPath({{1, 2}, {3, 4}}, false);
  // An empty point list returns false and leaves the two old nodes in place.
  EXPECT_FALSE(SetPolygonPath(kept, {}));
  EXPECT_EQ(kept.Nodes.size(), 2u);
}

TEST(VectorShapes, OpenBezierTakesControlPointsFromItsNeighbours) {
  TVectorialPath path;
  // After the first point, points come in threes (first control, second control, end), so two
  // whole curves use seven points and (99,99) is left over.
  const auto points = Points({{0, 0}, {10, 0}, {20, 10}, {30, 30}, {40, 50}, {50, 60}, {60, 60}, {99, 99}});
  ASSERT_TRUE(SetBezierPath(path, points));
  EXPECT_TRUE(path.Curves);
  EXPECT_FALSE(path.Closed);
  ASSERT_EQ(path.Nodes.size(), 3u);  // the tail (99, 99) is no whole curve
  EXPECT_FALSE(path.Nodes[0].HasIn);
  EXPECT_FALSE(path.Nodes[2].HasOut);
  // A node's out-control is the first control of the curve after it; its in-control is the second
  // control of the curve before it.
  ExpectPoint(path.OutControl(0), {10, 0}, "after the start");
  ExpectPoint(path.InControl(1), {20, 10}, "before the end point");
  ExpectPoint(path.OutControl(1), {40, 50}, "after the end point");
  EXPECT_EQ(path.PointList(), Points({{0, 0}, {10, 0}, {20, 10}, {30, 30}, {40, 50}, {50, 60}, {60, 60}}));
}

TEST(VectorShapes, ClosedBezierTurnsItsLastCurveIntoTheJoin) {
  TVectorialPath path;
  // The end (50,11) lies within 1.5 of the start, so the second curve ends at node 0 and its
  // controls join node 1 back to node 0. That gives two nodes and 2 × 3 + 1 points.
  const auto points = Points({{50, 10}, {80, 10}, {90, 40}, {90, 50}, {90, 80}, {10, 80}, {50, 11}});
  ASSERT_TRUE(SetBezierPath(path, points));
  EXPECT_TRUE(path.Closed);
  ASSERT_EQ(path.Nodes.size(), 2u);
  ExpectPoint(path.OutControl(1), {90, 80}, "the last curve's first control");
  ExpectPoint(path.InControl(0), {10, 80}, "the last curve's second control");
  EXPECT_EQ(path.PointList().size(), 7u);

  // One curve ending at its start stays open.
  ASSERT_TRUE(SetBezierPath(path, Points({{50, 10}, {80, 10}, {90, 40}, {50, 10}})));
  // A single curve is never closed, even when its end repeats its start, so both nodes remain.
  EXPECT_FALSE(path.Closed);
  EXPECT_EQ(path.Nodes.size(), 2u);
}

TEST(VectorShapes, BezierWithoutAWholeCurveKeepsThePath) {
  TVectorialPath path = StraightPath({{1, 2}, {3, 4}}, false);
  // Three points hold no whole curve; each failed call returns false and keeps the straight path.
  EXPECT_FALSE(SetBezierPath(path, Points({{0, 0}, {10, 0}, {20, 10}})));
  EXPECT_FALSE(SetBezierPath(path, {}));
  EXPECT_FALSE(path.Curves);
  EXPECT_EQ(path.Nodes.size(), 2u);
}

TEST(VectorTransform, RotationTurnsClockwiseAboutTheBoundsCentre) {
  TVectorialPath path = StraightPath({{0, 0}, {100, 0}}, false);
  path.Rotation = 90;
  // Bounds {0,0,101,1} put the turn's centre at (50.5,0.5). With y growing downward, a clockwise
  // quarter turn takes the start's offset (-50.5,-0.5) to (0.5,-50.5), which gives (51,-50).
  const auto turned = TransformedPointList(path);
  ExpectPoint(turned[0], {51, -50}, "start");
  ExpectPoint(turned[1], {51, 50}, "end");
  path.Rotation = -90;
  // A counter-clockwise quarter turn takes (-50.5,-0.5) to (-0.5,50.5), which gives (50,51).
  ExpectPoint(TransformedPointList(path)[0], {50, 51}, "counter-clockwise");
}

TEST(VectorTransform, ScaleThenOffset) {
  TVectorialPath path = StraightPath({{10, 20}, {30, 40}}, false);
  path.Scale = 2;
  path.Offset = {5, -7};
  // Each point is scaled about the origin and then moved: (10,20) becomes (20,40) and then
  // (25,33).
  EXPECT_EQ(TransformedPointList(path), Points({{25, 33}, {65, 73}}));
  path.Rotation = 180;  // about (20.5, 30.5), before the scale
  const auto turned = TransformedPointList(path);
  // Bounds {10,20,31,41} centre the half turn at (20.5,30.5), sending (10,20) to (31,41); scaling
  // and the offset then give (67,75).
  ExpectPoint(turned[0], {2 * 31 + 5, 2 * 41 - 7}, "turned, scaled and moved");
}

TEST(VectorTransform, PenWidthRoundsHalfToEven) {
  struct Case { float scale; int width; int expected; };
  // 1.5 × 3 = 4.5 rounds down to 4 and 0.5 × 3 = 1.5 rounds up to 2, each to the even neighbour;
  // 0.25 × 10 = 2.5 gives 2.
  const Case cases[] = {{1, 5, 5},    {2, 5, 10},   {0.25f, 10, 2},  {1.5f, 3, 4},
                        {0.5f, 3, 2}, {0.03f, 1, 0}, {30, 100, 3000}};
  for (const Case& c : cases) {
    TVectorialPath path;
    path.Scale = c.scale;
    path.PenWidth = std::uint16_t(c.width);
    EXPECT_EQ(ScaledPenWidth(path), c.expected) << c.scale << " x " << c.width;
  }
}

}  // namespace
