/*
 * Checks the rectangle and point helpers on TRect, TPoint and TPointF. PtInRect, IncludePoint and
 * IntersectRect treat the right and bottom edges as outside, while PointsBounds and ClampPoint
 * reach the right and bottom values themselves. Each test feeds literal rectangles and compares
 * whole results.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "image/Geometry.h"

namespace {

TEST(Geometry, IntersectAndUnionTreatEmptyRectangles) {
  TRect r;
  // Rectangles that only share the edge x = 10 do not overlap, and the result is set to the empty
  // rectangle.
  EXPECT_FALSE(IntersectRect(r, TRect{0, 0, 10, 10}, TRect{10, 0, 20, 10}));
  EXPECT_EQ(r, TRect{});
  EXPECT_TRUE(IntersectRect(r, TRect{0, 0, 10, 10}, TRect{5, -5, 20, 8}));
  EXPECT_EQ(r, (TRect{5, 0, 10, 8}));
  EXPECT_TRUE(UnionRect(r, TRect{}, TRect{1, 2, 3, 4}));
  EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
  // A zero-width rectangle counts as empty, so the union of two empty ones returns false.
  EXPECT_FALSE(UnionRect(r, TRect{}, TRect{5, 5, 5, 9}));
}

TEST(Geometry, IncludePointGrowsPastTheExclusiveEdge) {
  TRect r{0, 0, 1, 1};
  // The right edge becomes 4 + 1 = 5 so that column 4 is inside; the top moves to −2.
  IncludePoint(r, TPoint{4, -2});
  EXPECT_EQ(r, (TRect{0, -2, 5, 1}));
}

TEST(Geometry, SquareAroundCentresOddAndEvenSizes) {
  // Both cases fit left = centre − (size − 1) / 2 with integer division: 10 − 2 = 8 for size 5,
  // and 10 − 1 = 9 for size 4.
  EXPECT_EQ(SquareAround({10, 10}, 5), (TRect{8, 8, 13, 13}));
  EXPECT_EQ(SquareAround({10, 10}, 4), (TRect{9, 9, 13, 13}));
}

TEST(Geometry, FitRectIntoShrinksThenMoves) {
  // The 200-wide rectangle is first cut to the bounds' width of 100. The 20-wide one is only moved
  // back, so that its right and bottom lie on 100.
  EXPECT_EQ(FitRectInto(TRect{-50, 10, 150, 60}, TRect{0, 0, 100, 100}), (TRect{0, 10, 100, 60}));
  EXPECT_EQ(FitRectInto(TRect{90, 90, 110, 110}, TRect{0, 0, 100, 100}), (TRect{80, 80, 100, 100}));
}

TEST(Geometry, AlignRectPlacesByAnchor) {
  const TRect bounds{0, 0, 101, 51}, r{7, 9, 17, 19};
  struct Case { int anchor; TPoint topLeft; };
  // Bounds are 101 × 51 and r is 10 × 10, so centring gives (101 − 10) / 2 = 45 and (51 − 10) / 2
  // = 20, and the far sides give 91 and 41. Anchor 9 centres x and keeps the top at 9; anchor 10
  // keeps the left at 7 and centres y.
  for (const Case& c : {Case{0, {0, 0}}, {1, {45, 0}}, {2, {91, 0}}, {3, {0, 20}}, {4, {45, 20}}, {5, {91, 20}},
                        {6, {0, 41}}, {7, {45, 41}}, {8, {91, 41}}, {9, {45, 9}}, {10, {7, 20}}}) {
    const TRect a = AlignRect(r, bounds, c.anchor);
    EXPECT_EQ((TPoint{a.left, a.top}), c.topLeft) << c.anchor;
    EXPECT_EQ(a.Width(), 10);
  }
}

TEST(Geometry, RotatePointTurnsCounterClockwiseOnScreen) {
  const TPointF p = RotatePoint({10, 0}, {0, 0}, std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, -10, 1e-5);  // up the screen
}

TEST(Geometry, PointsBoundsStartsFromTheSentinels) {
  const std::vector<TPoint> none, some{{3, 4}, {-1, 8}};
  // With no points, the starting rectangle comes back unchanged, with left past right.
  EXPECT_EQ(PointsBounds<int>(none), (TRect{99999, 99999, -99999, -99999}));
  // Unlike IncludePoint, the result's right and bottom are the largest coordinates themselves, 3
  // and 8.
  EXPECT_EQ(PointsBounds<int>(some), (TRect{-1, 4, 3, 8}));
}

TEST(Geometry, SmallPredicates) {
  EXPECT_TRUE(PtInRect(TRect{0, 0, 2, 2}, TPoint{1, 1}));
  EXPECT_FALSE(PtInRect(TRect{0, 0, 2, 2}, TPoint{2, 1}));
  EXPECT_TRUE(RectInRect(TRect{1, 1, 2, 2}, TRect{0, 0, 2, 2}));
  // x is raised to 0, and y is lowered to 5, the bottom value itself.
  EXPECT_EQ(ClampPoint(TPoint{-3, 9}, TRect{0, 0, 5, 5}), (TPoint{0, 5}));
  EXPECT_TRUE(PointsNear(TPoint{0, 0}, TPoint{2, -2}, 3));
  // A distance of exactly 3 is not near: the limit is strict.
  EXPECT_FALSE(PointsNear(TPoint{0, 0}, TPoint{3, 0}, 3));
  EXPECT_EQ(NormalizeRect(TPoint{5, 1}, TPoint{2, 7}), (TRect{2, 1, 5, 7}));
}

}  // namespace
