/*
 * Checks the zoom helpers. NextZoomStep moves between fixed steps and reports false at either end.
 * FitZoom fits a picture into an area with a margin and within the zoom limits. GridSpacingPixels
 * and GridVisibleAt give the grid spacing and decide whether the grid is drawn. Each test calls
 * free functions on literal inputs.
 */
#include <gtest/gtest.h>

#include "editor/ZoomSteps.h"

namespace {

TEST(ZoomSteps, NextStepsAndTheEnds) {
  // moves is the expected return value, and step is checked only when moves is true.
  struct Case { float zoom; bool larger; bool moves; float step; };
  const Case cases[] = {
      {0.4f, false, true, 0.333f}, {0.4f, true, true, 0.5f},   // between 333 and 500
      {0.5f, false, true, 0.333f}, {0.5f, true, true, 0.666f},
      {1, true, true, 2},          {1, false, true, 0.75f},
      {0.1f, false, false, 0},     {0.1f, true, true, 0.25f},  // smallest step: nothing smaller
      {16, true, false, 0},        {16, false, true, 12},
      {0.05f, true, true, 0.1f},   {20, false, true, 16},       // outside the steps
      {0.3334f, false, true, 0.25f},                            // rounded to thousandths first
  };
  for (const Case& c : cases) {
    float step = 0;
    EXPECT_EQ(NextZoomStep(c.zoom, c.larger, step), c.moves) << c.zoom << (c.larger ? " up" : " down");
    if (c.moves) {
      EXPECT_FLOAT_EQ(step, c.step) << c.zoom << (c.larger ? " up" : " down");
    }
  }
}

TEST(ZoomSteps, FittingNeverEnlargesWhenAskedAndStaysInTheLimits) {
  EXPECT_FLOAT_EQ(FitZoom(100, 100, 1000, 800, 12, true), 1);
  // When allowed to enlarge, the 800 height limits the zoom: 800 less the margin on both sides is
  // 776, and 776 / 100 gives 7.76.
  EXPECT_FLOAT_EQ(FitZoom(100, 100, 1000, 800, 12, false), (800 - 24) / 100.0f);
  // The margin counts here too: (1024 − 24) / 2000 = 0.5.
  EXPECT_FLOAT_EQ(FitZoom(2000, 1000, 1024, 1024, 12, true), 1000 / 2000.0f);
  EXPECT_FLOAT_EQ(FitZoom(60000, 60000, 100, 100, 12, true), MinZoom);
  EXPECT_FLOAT_EQ(ClampZoom(40), MaxZoom);
}

TEST(ZoomSteps, GridSpacingByUnitAndTheThreePixelRule) {
  // Unit 0 gives the value itself, whatever the resolution.
  EXPECT_DOUBLE_EQ(GridSpacingPixels(50, 0, 300), 50);
  EXPECT_DOUBLE_EQ(GridSpacingPixels(1, 1, 254), 100);
  EXPECT_DOUBLE_EQ(GridSpacingPixels(1, 2, 0), 96);  // no resolution counts as 96
  EXPECT_TRUE(GridVisibleAt(50, 0.1f));               // 5 pixels apart at 10 %
  EXPECT_FALSE(GridVisibleAt(35, 0.1f));              // 3.5 truncates to 3
  EXPECT_FALSE(GridVisibleAt(30, 0.1f));
}

}  // namespace
