/*
 * Checks the point-list geometry helpers. PointInEllipse tests against the ellipse inscribed in a
 * box, and PointInPolygon tests float and integer vertex lists. TransformPoints flips or
 * quarter-turns points about the centre of their bounding box, TranslatePoints shifts them, and
 * MovePointsToOrigin moves their bounds to start at (0, 0). Results are compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "process/PointList.h"

namespace {

using TPoints = std::vector<TPointF>;

TEST(PointInEllipse, BorderIsInside) {
  EXPECT_TRUE(PointInEllipse(0, 0, 10, 10, {5, 0}));
  EXPECT_TRUE(PointInEllipse(0, 0, 10, 10, {10, 5}));
  EXPECT_TRUE(PointInEllipse(0, 0, 10, 10, {5, 5}));
  EXPECT_FALSE(PointInEllipse(0, 0, 10, 10, {0.5f, 0.5f}));
  EXPECT_FALSE(PointInEllipse(0, 0, 10, 10, {5, 10.01f}));
  // The 20 x 4 box has centre (10, 2) and semi-axes 10 and 2. Point (1, 2) gives (9/10)^2 = 0.81
  // and is inside. Point (1, 1) adds (1/2)^2 for 1.06 and is outside.
  EXPECT_TRUE(PointInEllipse(0, 0, 20, 4, {1, 2}));
  EXPECT_FALSE(PointInEllipse(0, 0, 20, 4, {1, 1}));
  EXPECT_FALSE(PointInEllipse(3, 0, 3, 10, {3, 5}));  // no width
}

// Left and top edges inside, right and bottom edges outside.
TEST(PointInPolygon, EdgeOwnership) {
  const TPoints square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TPoint> squareInt{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{0, 5, true}, {5, 0, true}, {0, 0, true}, {5, 5, true},  {10, 5, false},
               {5, 10, false}, {10, 10, false}, {-1, 5, false}, {9, 9, true}};
  // Each case runs against both the float and the integer square.
  for (const auto& c : cases) {
    EXPECT_EQ(PointInPolygon(square, {c.x, c.y}), c.inside) << c.x << ", " << c.y;
    EXPECT_EQ(PointInPolygon(squareInt, TPoint{int(c.x), int(c.y)}), c.inside) << c.x << ", " << c.y;
  }
  const TPoints triangle{{0, 0}, {10, 0}, {0, 10}};
  EXPECT_TRUE(PointInPolygon(triangle, {4, 5}));
  EXPECT_FALSE(PointInPolygon(triangle, {6, 5}));
  // Two vertices enclose no area, so no point counts as inside.
  EXPECT_FALSE(PointInPolygon(TPoints{{0, 0}, {10, 10}}, {1, 5}));
  // The integer variant crosses in double precision: the left edge passes x = 2 / 3 there, right
  // of the point.
  EXPECT_FALSE(PointInPolygon(std::vector<TPoint>{{0, 0}, {3, 0}, {3, 3}, {1, 3}}, TPoint{0, 2}));
}

TEST(TransformPoints, FlipsAndTurnsAboutTheBoxCentre) {
  const TPoints points{{10, 20}, {110, 20}, {30, 60}};  // box 100 x 40, centre (60, 40)
  // A clockwise turn maps an offset (dx, dy) from the centre to (-dy, dx) with y growing downward.
  // (10, 20) is (-50, -20) from (60, 40), turns to (20, -50), and so lands at (80, -10).
  const struct {
    int kind;
    TPoints expected;
  } cases[] = {
      {ptFlipVertical, {{10, 60}, {110, 60}, {30, 20}}},
      {ptFlipHorizontal, {{110, 20}, {10, 20}, {90, 60}}},
      {ptRotateClockwise, {{80, -10}, {80, 90}, {40, 10}}},
      {ptRotateCounterClockwise, {{40, 90}, {40, -10}, {80, 70}}},
      {ptRotate180, {{110, 60}, {10, 60}, {90, 20}}},
  };
  for (const auto& c : cases) {
    TPoints moved = points;
    TransformPoints(moved, c.kind);
    EXPECT_EQ(moved, c.expected) << c.kind;
  }
  // A quarter turn makes the 100 x 40 box 40 x 100 around the same centre; two make a half turn.
  TPoints turned = points;
  TransformPoints(turned, ptRotateClockwise);
  EXPECT_EQ(PointsBounds(std::span<const TPointF>(turned)), (TRectF{40, -10, 80, 90}));
  TransformPoints(turned, ptRotateClockwise);
  TPoints half = points;
  TransformPoints(half, ptRotate180);
  // Two clockwise quarter turns must match one half turn exactly.
  EXPECT_EQ(turned, half);
}

TEST(TransformPoints, ListsWithoutWidthOrHeightStay) {
  for (const TPoints& line : {TPoints{{0, 5}, {10, 5}, {3, 5}}, TPoints{{4, 0}, {4, 9}}, TPoints{{1, 1}}, TPoints{}})
    for (int kind = ptFlipVertical; kind <= ptRotate180; ++kind) {
      TPoints moved = line;
      TransformPoints(moved, kind);
      EXPECT_EQ(moved, line) << kind;
    }
}

TEST(TranslatePoints, AndMoveToOrigin) {
  TPoints points{{5, 7}, {9, 3}};
  TranslatePoints(points, -1, 2);
  EXPECT_EQ(points, (TPoints{{4, 9}, {8, 5}}));
  MovePointsToOrigin(points);
  // The smallest x (4) and smallest y (5) move to 0, so the points become (0, 4) and (4, 0).
  EXPECT_EQ(points, (TPoints{{0, 4}, {4, 0}}));
  TPoints none;
  MovePointsToOrigin(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
