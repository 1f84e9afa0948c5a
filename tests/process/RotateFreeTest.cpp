/*
 * Tests RotateFree and RotateFreeInto, which turn an image by any angle using a sampling mode and
 * a background colour. Quarter and half turns are compared with the exact transforms. Other angles
 * check the enlarged canvas size, the background, and NoColor, which keeps the size and leaves
 * uncovered pixels as they were. Kernel modes limit values to 0..1 and the nearest-pixel mode does
 * not. Refused angles, empty images and oversized canvases must leave the image or target
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "process/ProgressLog.h"
#include "process/RotateFree.h"
#include "process/Transform.h"
#include "support/TestImages.h"

namespace {

// Sampling modes for RotateFree; mode 0 is also used without a name.
constexpr int Nearest = 1, Bicubic = 5;
// An opaque background, so background pixels are easy to tell from the turned picture.
constexpr THdrPixel White{1, 1, 1, 1};

// With the sizes swapped and the centres on whole or half pixels, a quarter turn by the
// sampler lands on the source pixels exactly.
TEST(RotateFree, QuarterAndHalfTurnsMatchTheExactTransforms) {
  THdrImage source;
  FillPattern(source, 7, 4);
  THdrImage clockwise, counterClockwise, halfTurn;
  Rotate90Clockwise(source, clockwise);
  Rotate90CounterClockwise(source, counterClockwise);
  // Rotate180 turns in place, so the source is copied first.
  halfTurn.Assign(&source);
  Rotate180(halfTurn, UnboundedRect);
  const struct {
    float angle;
    bool enlarge;
    const THdrImage& expected;
  } cases[] = {{90, true, clockwise},   {-90, true, counterClockwise}, {270, true, counterClockwise},
               {180, true, halfTurn},   {-180, false, halfTurn}};
  for (int mode : {0, Nearest})
    for (const auto& c : cases) {
      THdrImage image;
      image.Assign(&source);
      // Each case rotates a fresh copy, because RotateFree replaces the image.
      ASSERT_TRUE(RotateFree(image, c.enlarge, mode, c.angle, White));
      EXPECT_EQ(FirstDifference(image, c.expected), "") << c.angle << " in mode " << mode;
    }
}

TEST(RotateFree, EnlargedCanvasHoldsTheTurnedPictureOnTheBackground) {
  THdrImage image;
  FillPattern(image, 10, 10);
  const THdrPixel background = Px(0.2f, 0.4f, 0.6f, 0.8f);
  ASSERT_TRUE(RotateFree(image, true, Nearest, 45, background));
  // Both sides come out the same, since 10 cos 45 + 10 sin 45 is the same sum for the height.
  EXPECT_EQ(image.Width(), 15);  // ceil(10 cos 45 + 10 sin 45) = ceil(14.14)
  EXPECT_EQ(image.Height(), 15);
  // All four corners of the enlarged canvas lie outside the turned square and show the background.
  for (auto [x, y] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}}) EXPECT_TRUE(SameColor(image.Row(y)[x], background));
  EXPECT_FALSE(SameColor(image.Row(7)[7], background));
}

TEST(RotateFree, NoColorKeepsTheSizeAndTheUnturnedCorners) {
  THdrImage source, image;
  FillPattern(source, 20, 10);
  image.Assign(&source);
  // With NoColor, the enlarge flag does not grow the canvas; the checks below expect the 20 x 10
  // size to stay.
  ASSERT_TRUE(RotateFree(image, true, Nearest, 30, NoColor));
  ASSERT_EQ(image.Width(), 20);
  ASSERT_EQ(image.Height(), 10);
  for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 9}, {19, 9}})
    EXPECT_TRUE(SameColor(image.Row(y)[x], source.Row(y)[x])) << x << ", " << y;
  EXPECT_NE(FirstDifference(image, source), "");
}

// Kernel modes limit their sums to 0..1; the nearest pixel is passed on as it is.
TEST(RotateFree, KernelModesClipHighlightsNearestKeepsThem) {
  THdrImage source;
  Fill(source, 9, 9, Px(4, 4, 4, 1));
  // Nearest must keep the overbright 4, while bicubic sums are limited to 1.
  for (auto [mode, highest] : {std::pair{Nearest, 4.0f}, {Bicubic, 1.0f}}) {
    THdrImage image;
    image.Assign(&source);
    ASSERT_TRUE(RotateFree(image, false, mode, 10, White));
    float min = 0, max = 0;
    image.GetMinMax(image.BoundsRect(), min, max);
    EXPECT_EQ(max, highest) << "mode " << mode;
    // The centre pixel shows the same difference between the two modes.
    EXPECT_EQ(image.Row(4)[4].b, highest) << "mode " << mode;
  }
}

TEST(RotateFree, AngleZeroIsNothingOrACopy) {
  THdrImage source, image, target(2, 2);
  FillPattern(source, 5, 3);
  image.Assign(&source);
  // For angle 0, RotateFree returns false and leaves the image as it was.
  EXPECT_FALSE(RotateFree(image, true, Nearest, 0, White));
  EXPECT_EQ(FirstDifference(image, source), "");
  // RotateFreeInto still reports success for angle 0 and resizes the 2 x 2 target into a copy of
  // the source.
  EXPECT_TRUE(RotateFreeInto(source, target, true, Nearest, 0, White));
  EXPECT_EQ(FirstDifference(target, source), "");
}

TEST(RotateFree, RefusesWhatItCannotTurn) {
  THdrImage image, empty, target(3, 3);
  FillPattern(image, 5, 3);
  THdrImage original;
  original.Assign(&image);
  // NaN and infinite angles are refused before anything is written.
  EXPECT_FALSE(RotateFree(image, true, Nearest, std::nanf(""), White));
  EXPECT_FALSE(RotateFree(image, true, Nearest, INFINITY, White));
  EXPECT_EQ(FirstDifference(image, original), "");
  EXPECT_FALSE(RotateFree(empty, true, Nearest, 10, White));
  EXPECT_FALSE(RotateFreeInto(empty, target, true, Nearest, 10, White));
  // A refused RotateFreeInto leaves the target at its earlier size.
  EXPECT_EQ(target.Width(), 3);
}

// 65535 x 100 turned by 0.05 degrees needs a canvas 65536 wide.
TEST(RotateFree, RefusesACanvasBeyondTheLargestSize) {
  THdrImage wide(65535, 100), target(3, 3);
  // Enlarging would need a width of 65536, one past the largest size, so the call is refused.
  EXPECT_FALSE(RotateFreeInto(wide, target, true, Nearest, 0.05f, White));
  EXPECT_EQ(target.Width(), 3);
  // Without enlarging, the canvas keeps the source's 65535 width and the call succeeds.
  EXPECT_TRUE(RotateFreeInto(wide, target, false, Nearest, 0.05f, White));
  EXPECT_EQ(target.Width(), 65535);
}

TEST(RotateFree, ProgressCountsTargetRows) {
  TProgressLog log;
  THdrImage source, target;
  FillPattern(source, 8, 5);
  // An 8 x 5 source turned a quarter with enlarging gives a target 8 rows high.
  ASSERT_TRUE(RotateFreeInto(source, target, true, Bicubic, 90, White));
  ASSERT_EQ(log.stages.size(), 1u);
  EXPECT_EQ(log.stages[0].steps, 8);
  // One step is reported for each target row, in order.
  EXPECT_EQ(log.stages[0].positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(log.stages[0].ended);
}

}  // namespace
