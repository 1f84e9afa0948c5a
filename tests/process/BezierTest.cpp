#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawPictures.h"
#include "process/Bezier.h"
#include "process/DrawEngine.h"

namespace {

using TPoints = std::vector<TPointF>;

TPoints Flattened(const TPoints& path) {
  TPoints outline{{-1, -1}};
  FlattenBezier(path, outline);
  return outline;
}

// Steps = the rounded leg lengths summed, divided by 2 up to 10, 3 up to 30, 4 up to 80, else 8.
TEST(FlattenBezier, StepsByLength) {
  const struct {
    float leg;
    std::size_t points;
  } cases[] = {
      {3, 5},     // 9 / 2 = 4 steps
      {10, 11},   // 30 / 3
      {20, 16},   // 60 / 4
      {30, 12},   // 90 / 8
      {1, 2},     // 3 / 2 = 1
      {2.5f, 4},  // legs of 2.5 round to 2: 6 / 2 = 3
      {0.4f, 1},  // no leg: one step, within the tolerance of the start
      {1e6f, MaxSegmentSteps + 1},  // 3e6 / 8 steps, limited
  };
  for (const auto& c : cases) {
    const TPoints outline = Flattened({{0, 0}, {c.leg, 0}, {2 * c.leg, 0}, {3 * c.leg, 0}});
    ASSERT_EQ(outline.size(), c.points) << c.leg;
    // Evenly spaced control points make an evenly walked straight line.
    const float step = outline.size() > 1 ? 3 * c.leg / float(c.points - 1) : 0;
    for (std::size_t i = 0; i < outline.size(); ++i) EXPECT_FLOAT_EQ(outline[i].x, step * float(i)) << c.leg;
  }
}

TEST(FlattenBezier, CurvesAndSegments) {
  // Legs 10 + 20 + 10: 10 steps, the middle one at B(0.5).
  const TPoints arc = Flattened({{0, 0}, {0, 10}, {20, 10}, {20, 0}});
  ASSERT_EQ(arc.size(), 11u);
  EXPECT_EQ(arc[5], (TPointF{10, 7.5f}));
  EXPECT_EQ(arc.back(), (TPointF{20, 0}));
  for (std::size_t i = 0; i < arc.size(); ++i) EXPECT_NEAR(arc[i].x, 20 - arc[10 - i].x, 1e-5);
  // A second segment goes on from the first one's end.
  const TPoints two = Flattened({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
  EXPECT_EQ(two, (TPoints{{0, 0}, {3, 0}, {3, 3}}));
}

TEST(FlattenBezier, OnlyWholePaths) {
  const float nan = std::nanf("");
  const TPoints bad[] = {{},
                         {{0, 0}},
                         {{0, 0}, {1, 1}, {2, 2}},
                         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
                         {{0, 0}, {nan, 1}, {2, 2}, {3, 3}},
                         {{0, 0}, {0, 0}, {0, 0}, {1e8f, 0}}};
  for (const TPoints& path : bad) EXPECT_TRUE(Flattened(path).empty()) << path.size();
}

// Lines without their ends: the path's last point is not drawn.
TEST(StrokeBezier, DrawsLinesBetweenTheTakenPoints) {
  THdrAlpha mask(34, 3);
  SetDrawTarget(mask, UnboundedRect);
  StrokeBezier(TPoints{{2, 1}, {12, 1}, {22, 1}, {32, 1}}, FullMaskColor);
  StrokeBezier(TPoints{{2, 0}, {12, 0}, {22, 0}}, FullMaskColor);
  EXPECT_EQ(Picture(mask), Rows({std::string(34, '.'), ".." + std::string(30, '#') + "..", std::string(34, '.')}));
}

// Curves reaching far beyond the mask, in and out again, fill it as their whole outline does,
// smooth or not, from an outline that keeps little of what lies beside the mask.
TEST(FillBezier, PathsReachingFarBeyondFillAsTheirWholeOutline) {
  const TPoints paths[] = {
      {{5, 5}, {90000, -40000}, {-60000, 70000}, {30, 30}, {-50000, 5}, {5, 90000}, {5, 5}},
      {{-3000, 20}, {20, -5000}, {6000, 20}, {20, 20.5f}, {-9000, 9000}, {9000, 9000}, {-3000, 20}},
      {{1, 1}, {1e6f, 1}, {1e6f, 38}, {1, 38}, {-1e6f, 38}, {-1e6f, 1}, {1, 1}},
  };
  for (const TPoints& path : paths) {
    TPoints whole, reduced;
    FlattenBezier(path, whole);
    FlattenBezierFor(path, {0, 0, 40, 40}, reduced);
    EXPECT_LT(reduced.size() * 20, whole.size()) << path[1].x;
    for (bool smooth : {false, true}) {
      THdrAlpha expected(40, 40), filled(40, 40);
      SetDrawTarget(expected, UnboundedRect);
      FillPolygonAny(whole, FullMaskColor, smooth);
      SetDrawTarget(filled, UnboundedRect);
      FillBezier(path, FullMaskColor, smooth);
      EXPECT_EQ(Picture(filled), Picture(expected)) << path[1].x << " " << smooth;
      EXPECT_NE(Picture(filled), Picture(THdrAlpha(40, 40))) << path[1].x << " " << smooth;
    }
  }
}

TEST(FillBezier, StraightSegmentsFillAsThePolygon) {
  const TPoints square{{1, 1}, {4, 1}, {7, 1}, {10, 1}, {10, 4}, {10, 7}, {10, 10},
                       {7, 10}, {4, 10}, {1, 10}, {1, 7}, {1, 4}, {1, 1}};
  THdrAlpha curve(12, 12), polygon(12, 12);
  SetDrawTarget(curve, UnboundedRect);
  FillBezier(square, FullMaskColor, false);
  SetDrawTarget(polygon, UnboundedRect);
  FillPolygon(TPoints{{1, 1}, {10, 1}, {10, 10}, {1, 10}}, FullMaskColor);
  EXPECT_EQ(Picture(curve), Picture(polygon));
  EXPECT_EQ(polygon.Row(10)[10], 1);
}

}  // namespace
