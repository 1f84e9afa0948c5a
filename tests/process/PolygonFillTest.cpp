#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawPictures.h"
#include "process/DrawEngine.h"
#include "support/TestImages.h"

namespace {

using TPoints = std::vector<TPointF>;

THdrAlpha Filled(const TPoints& points, bool smooth, int width = 12, int height = 12) {
  THdrAlpha mask(width, height);
  SetDrawTarget(mask, UnboundedRect);
  FillPolygonAny(points, FullMaskColor, smooth);
  return mask;
}

const TPoints square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// The boundary belongs to the shape, both ways round and smooth or not.
TEST(FillPolygon, SquareCoversItsBoundaryRowsAndColumns) {
  const std::string expected = Rows({"###########.", "###########.", "###########.", "###########.",
                                     "###########.", "###########.", "###########.", "###########.",
                                     "###########.", "###########.", "###########.", "............"});
  const TPoints reversed(square.rbegin(), square.rend());
  EXPECT_EQ(Picture(Filled(square, false)), expected);
  EXPECT_EQ(Picture(Filled(reversed, false)), expected);
  EXPECT_EQ(Picture(Filled(square, true)), expected);
}

// Crossings fill between pairs; a vertex that is a top or bottom counts twice, a vertex passed
// through once. A pair that ends on the polygon's left edge is left out.
TEST(FillPolygon, TrianglesAndTheirTips) {
  EXPECT_EQ(Picture(Filled({{1, 1}, {7, 1}, {1, 7}}, false, 9, 9)),
            Rows({".........", ".#######.", ".######..", ".#####...", ".####....", ".###.....", ".##......",
                  ".........", "........."}));
  EXPECT_EQ(Picture(Filled({{4, 1}, {7, 4}, {4, 7}, {1, 4}}, false, 9, 9)),
            Rows({".........", "....#....", "...###...", "..#####..", ".#######.", "..#####..", "...###...",
                  "....#....", "........."}));
}

// Where the outline crosses itself, the even-odd rule leaves the middle out.
TEST(FillPolygon, EvenOddLeavesTheStarsMiddleOut) {
  const TPoints star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (bool smooth : {false, true}) {
    const THdrAlpha mask = Filled(star, smooth, 21, 21);
    EXPECT_EQ(mask.Row(10)[10], 0) << smooth;
    EXPECT_EQ(mask.Row(3)[10], 1) << smooth;
    EXPECT_EQ(mask.Row(8)[4], 1) << smooth;
  }
}

// Hundreds of edges that all cross each other between two rows, so the crossings change order
// wholesale from row to row: each pixel whose centre is clear of the edges is filled as the
// even-odd rule says.
TEST(FillPolygon, ManyEdgesCrossingEachOtherFillByTheEvenOddRule) {
  TPoints zigzag;
  for (int k = 0; k < 250; ++k) {
    zigzag.push_back({1.3f + 0.37f * k, 0});
    zigzag.push_back({98.7f - 0.37f * k, 6});
  }
  const THdrAlpha mask = Filled(zigzag, false, 100, 7);
  int compared = 0;
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 100; ++x) {
      bool inside = false, nearEdge = false;
      for (std::size_t i = 0, j = zigzag.size() - 1; i < zigzag.size(); j = i++) {
        const TPointF a = zigzag[i], b = zigzag[j];
        if ((a.y <= y) == (b.y <= y)) continue;
        const double crossing = a.x + (b.x - a.x) * (y - a.y) / double(b.y - a.y);
        nearEdge = nearEdge || std::abs(crossing - x) < 0.01;
        inside = inside != (crossing > x);
      }
      if (nearEdge) continue;
      ++compared;
      EXPECT_EQ(mask.Row(y)[x], inside ? 1 : 0) << x << ", " << y;
    }
  EXPECT_GT(compared, 400);
}

// A part of the polygon beyond the clip's left edge, here a bar left of the mask joined to one
// inside below it, leaves the edge column alone.
TEST(FillPolygon, PartsBesideTheClipCoverNothingInIt) {
  const TPoints u{{-6, 1}, {-3, 1}, {-3, 20}, {5, 20}, {5, 1}, {8, 1}, {8, 22}, {-6, 22}};
  std::string expected = Rows({"............"});
  for (int y = 1; y < 12; ++y) expected += Rows({".....####..."});
  for (bool smooth : {false, true}) EXPECT_EQ(Picture(Filled(u, smooth)), expected) << smooth;
}

TEST(FillPolygon, UnusableCoordinatesFillNothing) {
  const float nan = std::nanf(""), inf = INFINITY;
  const TPoints bad[] = {
      {{0, 0}, {10, nan}, {0, 10}}, {{0, 0}, {inf, 0}, {0, 10}}, {{0, 0}, {2e12f, 0}, {0, 10}},
      {{0, 0}, {10, 10}},           {{0, 0}, {10, 0}, {5, 0}},   {{3, 0}, {3, 10}, {3, 5}},
  };
  for (const TPoints& points : bad)
    for (bool smooth : {false, true}) EXPECT_EQ(Picture(Filled(points, smooth)), Picture(THdrAlpha(12, 12)));
  // Far away in every direction.
  for (TPointF corner : {TPointF{0, 1e11f}, TPointF{0, -1e11f}, TPointF{1e11f, 0}, TPointF{-1e11f, 0}}) {
    const TPoints far{corner, {corner.x + 1e9f, corner.y}, {corner.x, corner.y + 1e9f}};
    for (bool smooth : {false, true}) EXPECT_EQ(Picture(Filled(far, smooth)), Picture(THdrAlpha(12, 12)));
  }
  // Far but usable corners: the triangle covers the whole mask.
  const TPoints huge{{-1e11f, -1e11f}, {1e11f, -1e11f}, {0, 1e11f}};
  for (bool smooth : {false, true}) {
    const THdrAlpha mask = Filled(huge, smooth);
    EXPECT_EQ(Picture(mask).find_first_not_of("#\n"), std::string::npos) << smooth;
  }
}

// Each pixel row gathers its sub-rows; a half-covered pixel gets half.
TEST(FillPolygonSmooth, CoverageOfPartlyCoveredPixels) {
  const THdrAlpha right = Filled({{0, 0}, {4.5f, 0}, {4.5f, 10}, {0, 10}}, true);
  EXPECT_EQ(right.Row(5)[4], 1);
  EXPECT_EQ(right.Row(5)[5], 0.5f);
  EXPECT_EQ(right.Row(5)[6], 0);

  const THdrAlpha top = Filled({{0, 2.5f}, {10, 2.5f}, {10, 8}, {0, 8}}, true);
  EXPECT_EQ(top.Row(1)[5], 0);
  EXPECT_EQ(top.Row(2)[5], 0.5f);
  EXPECT_EQ(top.Row(3)[5], 1);
  EXPECT_EQ(top.Row(8)[5], 1);
  EXPECT_EQ(top.Row(9)[5], 0);

  const THdrAlpha bottom = Filled({{0, 2}, {10, 2}, {10, 7.5f}, {0, 7.5f}}, true);
  EXPECT_EQ(bottom.Row(6)[5], 1);
  EXPECT_EQ(bottom.Row(7)[5], 0.5f);
  EXPECT_EQ(bottom.Row(8)[5], 0);
}

// A flat polygon is cut into more sub-rows; below 0.09 pixel nothing is drawn.
TEST(FillPolygonSmooth, ThinStrips) {
  const THdrAlpha half = Filled({{0, 5.2f}, {10, 5.2f}, {10, 5.7f}, {0, 5.7f}}, true);
  EXPECT_FLOAT_EQ(half.Row(5)[3], 0.5f);
  EXPECT_EQ(half.Row(4)[3] + half.Row(6)[3], 0);
  const THdrAlpha tenth = Filled({{0, 5.2f}, {10, 5.2f}, {10, 5.3f}, {0, 5.3f}}, true);
  EXPECT_NEAR(tenth.Row(5)[3], 0.1f, 0.01f);
  EXPECT_EQ(Picture(Filled({{0, 5}, {10, 5}, {10, 5.08f}, {0, 5.08f}}, true)), Picture(THdrAlpha(12, 12)));
}

// The image target takes the colour's alpha on top of the coverage.
TEST(FillPolygonSmooth, ImageTargetAppliesAlphaOverCoverage) {
  THdrImage image(12, 12);
  SetDrawTarget(image, UnboundedRect);
  FillPolygonSmooth(TPoints{{0, 0}, {4.5f, 0}, {4.5f, 10}, {0, 10}}, 0x80FFFFFF);
  EXPECT_FLOAT_EQ(image.Row(5)[2].a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(image.Row(5)[5].a, 0.5f * 128 / 255.0f);
}

// Full pixels take the colour; edge rows and columns the colour with its alpha times their
// coverage (a whole byte); corners that colour again by the other coverage.
TEST(FillRectSmooth, EdgesScaleTheAlphaByte) {
  THdrImage image(6, 5);
  SetDrawTarget(image, UnboundedRect);
  FillRectSmooth(0xFFFFFFFF, {1.5f, 1.25f, 4, 3});
  const float full = 1, column = 128 / 255.0f, row = 191 / 255.0f, corner = row * 0.5f;
  const struct {
    int x, y;
    float alpha;
  } cases[] = {{2, 2, full}, {3, 2, full}, {1, 2, column}, {2, 1, row}, {3, 1, row}, {1, 1, corner},
               {4, 2, 0},    {1, 3, 0},    {0, 1, 0},      {2, 0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(image.Row(c.y)[c.x].a, c.alpha) << c.x << ", " << c.y;

  THdrImage inside(3, 3);
  SetDrawTarget(inside, UnboundedRect);
  FillRectSmooth(0xFFFFFFFF, {1.25f, 1.25f, 1.75f, 1.75f});  // within one pixel
  EXPECT_FLOAT_EQ(inside.Row(1)[1].a, 128 / 255.0f * 0.5f);
  EXPECT_EQ(inside.Row(1)[2].a + inside.Row(2)[1].a + inside.Row(0)[1].a, 0);
}

TEST(PaintRect, FillsTheClippedRectangle) {
  THdrAlpha mask(5, 4);
  SetDrawTarget(mask, {1, 0, 5, 3});
  PaintRect({-2, 1, 3, 9}, FullMaskColor);
  EXPECT_EQ(Picture(mask), Rows({".....", ".##..", ".##..", "....."}));
}

}  // namespace
