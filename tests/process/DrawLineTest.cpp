#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawPictures.h"
#include "process/DrawEngine.h"
#include "support/TestImages.h"

namespace {

class DrawLineTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDrawTarget(mask, UnboundedRect); }
  // Row y of the mask as text.
  std::string Row(int y) const { return Picture(mask).substr(std::size_t(y) * (mask.Width() + 1), mask.Width()); }
  float At(int x, int y) const { return mask.Row(y)[x]; }

  THdrAlpha mask{16, 4};
};

TEST_F(DrawLineTest, EndPointOnlyWhenAsked) {
  DrawLine(false, FullMaskColor, 0, 0, 3, 0);
  DrawLine(true, FullMaskColor, 0, 1, 3, 1);
  DrawLine(false, FullMaskColor, 0, 2, 2.5f, 2);  // the last step lands on 1.5
  EXPECT_EQ(Row(0), "###.............");
  EXPECT_EQ(Row(1), "####............");
  EXPECT_EQ(Row(2), "##+.............");
  EXPECT_EQ(At(2, 2), 0.5f);
}

TEST_F(DrawLineTest, DashStylesPlotThePointsOfTheirSetBits) {
  SetLineStyle(lsDot);
  DrawLine(true, FullMaskColor, 0, 0, 15, 0);
  SetLineStyle(lsDash);
  DrawLine(true, FullMaskColor, 0, 1, 15, 1);
  SetLineStyle(lsDashDot);  // 95: bits 0-4 and 6
  DrawLine(true, FullMaskColor, 0, 2, 15, 2);
  SetLineStyle(lsNone);
  DrawLine(true, FullMaskColor, 0, 3, 15, 3);
  EXPECT_EQ(Row(0), "#.#.#.#.#.#.#.#.");
  EXPECT_EQ(Row(1), "#####...#####...");
  EXPECT_EQ(Row(2), "#####.#.#####.#.");
  EXPECT_EQ(Row(3), "................");
}

// The phase runs on from line to line, and from where SetDashPhase puts it.
TEST_F(DrawLineTest, DashPhaseCarriesOver) {
  SetLineStyle(lsDash);
  const std::vector<TPointF> polyline{{0, 0}, {3, 0}, {7, 0}, {15, 0}};
  DrawPolyline(polyline, FullMaskColor, false);
  EXPECT_EQ(GetDashPhase(), 15 % 8);
  SetDashPhase(3);
  DrawLine(true, FullMaskColor, 0, 1, 15, 1);
  EXPECT_EQ(Row(0), "#####...#####...");
  EXPECT_EQ(Row(1), "##...#####...###");
}

// A solid one-pixel line is always antialiased; a dashed one keeps the pen's dot.
TEST_F(DrawLineTest, SolidThinLinesUseTheSmoothPoint) {
  SetDotKind(dkAliased);
  DrawLine(true, FullMaskColor, 0, 0.5f, 3, 0.5f);
  EXPECT_EQ(At(1, 0), 0.5f);
  EXPECT_EQ(At(1, 1), 0.5f);
  SetLineStyle(lsDash);
  DrawLine(true, FullMaskColor, 8, 2.5f, 11, 2.5f);  // rounds to row 2
  EXPECT_EQ(Row(2), "........####....");
  EXPECT_EQ(Row(3), "................");
}

TEST_F(DrawLineTest, TwoColourPointsAdvanceThePhaseOfSolidLines) {
  DrawLine(true, FullMaskColor, 0, 0, 4, 0);
  EXPECT_EQ(GetDashPhase(), 0);
  SetDotKind(dkTwoColour);
  DrawLine(true, FullMaskColor, 0, 0, 4, 0);
  EXPECT_EQ(GetDashPhase(), 5);
}

TEST(DrawLines, PolylineSegmentsAndCross) {
  THdrAlpha mask(9, 9);
  SetDrawTarget(mask, UnboundedRect);
  const std::vector<TPointF> corners{{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  DrawPolyline(corners, FullMaskColor, true);
  const std::vector<TPointF> odd{{6, 0}, {6, 8}, {8, 8}};
  DrawSegments(odd, FullMaskColor);
  DrawCross(FullMaskColor, 6, 6, 2);
  EXPECT_EQ(Picture(mask), Rows({".........", ".####....", ".#..#....", ".####....", "......#..", "......#..",
                                 "....#####", "......#..", "......#.."}));
  mask.FillMaskRect(mask.BoundsRect(), 0);
  DrawPolyline(corners, FullMaskColor, false);  // stops short of its last point
  DrawPolyline(std::vector<TPointF>{{0, 7}}, FullMaskColor, true);
  EXPECT_EQ(Picture(mask), Rows({".........", ".####....", "....#....", "..###....", ".........", ".........",
                                 ".........", ".........", "........."}));
}

class WideLineTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDrawTarget(mask, UnboundedRect); }
  // Runs of drawn pixels along row y as (first, last).
  std::vector<std::pair<int, int>> Runs(int y) const {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < mask.Width(); ++x) {
      if (mask.Row(y)[x] == 0) continue;
      if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
      else runs.push_back({x, x});
    }
    return runs;
  }

  THdrAlpha mask{240, 40};
};

// Dots every width / 10 + 1 points leave no gap along a solid line.
TEST_F(WideLineTest, SolidLineIsOneBand) {
  ApplyPen(lsSolid, 21, true);  // radius 11, full within 7.7
  DrawLine(true, FullMaskColor, 40, 20, 200, 20);
  EXPECT_EQ(Runs(20), (std::vector<std::pair<int, int>>{{30, 210}}));
  for (int y = 10; y <= 30; ++y) EXPECT_EQ(Runs(y).size(), 1u) << y;
  for (int y = 13; y <= 27; ++y)
    for (int x = 40; x <= 200; ++x) ASSERT_EQ(mask.Row(y)[x], 1) << x << ", " << y;
  EXPECT_TRUE(Runs(9).empty());
  EXPECT_TRUE(Runs(31).empty());
}

// A dash of five bits is five widths long with its round ends, the gap of three bits three.
TEST_F(WideLineTest, DashesScaleWithTheWidth) {
  ApplyPen(lsDash, 9, true);
  DrawLine(true, FullMaskColor, 0, 20, 200, 20);
  // Dots from points 0 to 36 reach 4 pixels beyond; the next dash starts at point 72.
  EXPECT_EQ(Runs(20), (std::vector<std::pair<int, int>>{{0, 40}, {68, 112}, {140, 184}}));
  EXPECT_EQ(mask.Row(20)[36], 1);
  EXPECT_EQ(mask.Row(20)[72], 1);
}

TEST_F(WideLineTest, ResetDashPhaseRestartsThePattern) {
  ApplyPen(lsDot, 9, false);
  DrawLine(true, FullMaskColor, 0, 10, 30, 10);
  ResetDashPhase();
  DrawLine(true, FullMaskColor, 0, 30, 30, 30);
  // One square dot per set bit, centred every two widths.
  EXPECT_EQ(Runs(10), (std::vector<std::pair<int, int>>{{0, 4}, {14, 22}}));
  EXPECT_EQ(Runs(30), Runs(10));
}

// Only the part of a line that can reach the clip is walked; along the rest the dash state runs
// on, so the pixels in a small clip and the pen afterwards are those of the whole line.
TEST(DrawLineClip, PartsLeftOutKeepTheDashesInStep) {
  const struct {
    int style, width;
    bool round;
  } pens[] = {{lsSolid, 1, true},  {lsDash, 1, true},  {lsDashDot, 1, true}, {lsDash, 5, true},
              {lsDashDot, 4, false}, {lsDot, 2, true}, {lsSolid, 7, true},  {lsDash, 30, true}};
  const std::vector<TPointF> polyline{{3, 7}, {350, 20}, {40.5f, 290}, {41, 2}, {410, 233.7f}, {200, 150}};
  const TRect window{150, 100, 190, 130};
  for (const auto& p : pens) {
    THdrAlpha whole(420, 300), clipped(420, 300);
    SetDrawTarget(whole, UnboundedRect);
    ApplyPen(p.style, p.width, p.round);
    DrawPolyline(polyline, FullMaskColor, true);
    const TPen wholePen = CurrentPen();
    SetDrawTarget(clipped, window);
    ApplyPen(p.style, p.width, p.round);
    DrawPolyline(polyline, FullMaskColor, true);
    int drawn = 0;
    for (int y = window.top; y < window.bottom; ++y)
      for (int x = window.left; x < window.right; ++x) {
        ASSERT_EQ(clipped.Row(y)[x], whole.Row(y)[x]) << p.style << " " << p.width << " at " << x << ", " << y;
        drawn += whole.Row(y)[x] > 0;
      }
    EXPECT_GT(drawn, 0) << p.style << " " << p.width;
    EXPECT_EQ(CurrentPen().dashPhase, wholePen.dashPhase) << p.style << " " << p.width;
    EXPECT_EQ(CurrentPen().widePoint, wholePen.widePoint) << p.style << " " << p.width;
    EXPECT_EQ(CurrentPen().widePhasePoint, wholePen.widePhasePoint) << p.style << " " << p.width;
  }
}

// The overlay: a grey line of double-line dots under a white line of points, both dashed alike.
TEST(StrokeWith, OverlayDrawsGreyUnderWhiteWithTheSameDashes) {
  THdrImage image(16, 4);
  SetDrawTarget(image, UnboundedRect);
  SetDotKind(dkDoubleLine);
  SetLineStyle(lsDash);
  StrokeWith([](std::uint32_t c) { DrawLine(true, c, 2, 1, 14, 1); }, OverlayColor);
  EXPECT_EQ(CurrentPen().dotKind, dkDoubleLine);
  EXPECT_EQ(GetDashPhase(), 13 % 8);
  const auto symbol = [](const THdrPixel& p) {
    if (p.a == 0) return '.';
    if (SameColor(p, Px(1, 1, 1, 1))) return 'W';
    return SameColor(p, ColorToHdr(0xFF777777)) ? 'g' : '?';
  };
  EXPECT_EQ(Picture(image, symbol),
            Rows({".ggggggg.ggggggg", ".gWWWWWg.gWWWWWg", ".ggggggg.ggggggg", "................"}));
}

TEST(StrokeWith, OtherDotsDrawOnceWithTheColourAsGiven) {
  THdrAlpha mask(1, 1);
  SetDrawTarget(mask, UnboundedRect);
  std::vector<std::uint32_t> colours;
  StrokeWith([&](std::uint32_t c) { colours.push_back(c); }, 0x80123456);
  SetDotKind(dkDoubleLine);
  StrokeWith([&](std::uint32_t c) { colours.push_back(c); }, 0x80123456);
  EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x80123456, 0x80445566, 0x80112233}));
}

}  // namespace
