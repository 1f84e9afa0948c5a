/*
 * Tests the line tool. ConstrainedEnd snaps a constrained drag to horizontal, vertical or a
 * 45-degree diagonal. LineToolRect gives the box a stroke can touch. DrawToolLine is checked in
 * its outlined and dashed styles, and with a clip, on a grey 60 by 40 image.
 */
#include <gtest/gtest.h>

#include "process/ToolLine.h"
#include "support/TestImages.h"

namespace {

TEST(ToolLine, ShiftMakesTheLineHorizontalVerticalOrDiagonal) {
  // In these cases a short side under half the long side snaps to the axis, and one from half up
  // snaps to the diagonal of the short side: (4, 10) ends at (0, 10), (5, 10) at (5, 5).
  const struct { TPoint drag, end; } cases[] = {
      {{10, 3}, {10, 0}},   {{10, 8}, {8, 8}},      {{-10, -8}, {-8, -8}}, {{3, 10}, {0, 10}},
      {{4, 10}, {0, 10}},   {{5, 10}, {5, 5}},      {{-10, 4}, {-10, 0}},  {{7, -9}, {7, -7}},
      {{0, 0}, {0, 0}},
  };
  const TPoint start{50, 60};
  for (const auto& c : cases) {
    const TPoint end = ConstrainedEnd(start, {start.x + c.drag.x, start.y + c.drag.y});
    EXPECT_EQ(end, (TPoint{start.x + c.end.x, start.y + c.end.y})) << c.drag.x << ", " << c.drag.y;
  }
}

TEST(ToolLine, TheStepCoversTheBoxGrownByTheReachOfADiagonalEnd) {
  EXPECT_EQ(LineToolRect({20, 15}, {10, 10}, 12), (TRect{0, 0, 31, 26}));  // ceil(8.49) + 1 = 10
  // At width 1 the reach is ceil(0.71) + 1 = 2 each way, and the right and bottom edges are
  // exclusive, so 5 - 2 = 3 to 5 + 2 + 1 = 8.
  EXPECT_EQ(LineToolRect({5, 5}, {5, 5}, 1), (TRect{3, 3, 8, 8}));
}

class ToolLineDrawing : public ::testing::Test {
 protected:
  void SetUp() override { Fill(image, 60, 40, grey); }
  // A horizontal line from (10, 20) to (50, 20).
  void Draw(int width, int style, TRect clip = UnboundedRect) {
    DrawToolLine(image, clip, {10, 20}, {50, 20}, width, style, Red, Blue);
  }
  bool Is(int x, int y, const THdrPixel& colour) const { return SameColor(image.Row(y)[x], colour); }

  static constexpr std::uint32_t Red = 0x0000FF, Blue = 0xFF0000;  // packed, without alpha
  const THdrPixel grey = Px(0.5f, 0.5f, 0.5f), red = Px(0, 0, 1), blue = Px(1, 0, 0);
  THdrImage image;
};

// The body between the squares of the ends: rows 15 to 26 for a width of 12.
TEST_F(ToolLineDrawing, StyleZeroIsABodyOfTheBackgroundOutlinedInTheForeground) {
  Draw(12, 0);
  EXPECT_TRUE(Is(30, 20, blue));
  EXPECT_TRUE(Is(30, 15, red));
  EXPECT_TRUE(Is(30, 26, red));
  // Row 13 lies above the body's top row 15 and stays grey.
  EXPECT_TRUE(Is(30, 13, grey));
  // Past the line's end at x = 50 the row stays grey.
  EXPECT_TRUE(Is(58, 20, grey));
}

TEST_F(ToolLineDrawing, AtWidthTwoTheBodyIsTheForegroundAlone) {
  Draw(2, 0);
  EXPECT_TRUE(Is(30, 20, red));
  EXPECT_TRUE(Is(30, 21, red));
  EXPECT_TRUE(Is(30, 17, grey));
}

TEST_F(ToolLineDrawing, TheOtherStylesAreTheForegroundPenDashed) {
  Draw(6, 1);
  // Every fifth point from 10 to 50 is red, so style 1 at width 6 covers the whole line at these
  // points.
  for (int x = 10; x <= 50; x += 5) EXPECT_TRUE(Is(x, 20, red)) << x;
  Fill(image, 60, 40, grey);
  Draw(1, 2);  // dashes of five points drawn, three skipped
  EXPECT_TRUE(Is(10, 20, red));
  EXPECT_TRUE(Is(14, 20, red));
  EXPECT_TRUE(Is(15, 20, grey));
  // 18 begins the next dash: points 10 to 14 drawn, 15 to 17 skipped.
  EXPECT_TRUE(Is(18, 20, red));
}

TEST_F(ToolLineDrawing, NothingIsDrawnOutsideTheClip) {
  THdrImage before;
  before.Assign(&image);
  Draw(12, 0, {0, 0, 30, 40});
  EXPECT_TRUE(Is(20, 20, blue));
  // The clip's right edge 30 is exclusive, so columns 30 to 59 must be unchanged.
  EXPECT_EQ(FirstDifference(image, before, {30, 0, 60, 40}), "");
}

}  // namespace
