/*
 * Tests the separable resampler (ResizeImage, ResampleInto, ScaleFactor), the size fitting in
 * FitSize and the pixel-picking StretchCopy. ResizeImage replaces the image in place, so each case
 * first copies a fresh source into it with Assign. The tests cover exact pixels where target
 * pixels land on source pixels, edge clamping, limiting results to 0..1, progress counts, and
 * refused inputs that must leave the image unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "process/ProgressLog.h"
#include "process/Resample.h"
#include "support/TestImages.h"

namespace {

// Kernel indices for ResizeImage; every index from 0 to 8 is used below, and 9 and -1 are refused.
constexpr int Box = 0, Bilinear = 1, Lanczos = 8;

::testing::AssertionResult Same(const THdrPixel& actual, const THdrPixel& expected) {
  // Prints the channels in b, g, r, a order so a failure shows both colours.
  if (SameColor(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.b << ", " << actual.g << ", " << actual.r << ", " << actual.a
                                       << ") instead of (" << expected.b << ", " << expected.g << ", " << expected.r
                                       << ", " << expected.a << ")";
}

TEST(Resample, ScaleFactor) {
  const struct {
    int target, source;
    float expected;
  } cases[] = {{3, 2, 2}, {1, 5, 0.2f}, {5, 1, 5}, {10, 4, 3}, {4, 10, float(3.0 / 9)}, {7, 7, 1}};
  // The cases fit (target - 1) / (source - 1) when both sizes exceed 1, so the end pixels map onto
  // each other: 10 from 4 gives 9 / 3 = 3. When either size is 1 they fit target / source: 1 from
  // 5 gives 0.2.
  for (const auto& c : cases) EXPECT_EQ(ScaleFactor(c.target, c.source), c.expected) << c.target << " / " << c.source;
}

// Kernels that are 1 at the centre and round to 0 at every other whole distance keep the
// pixels the scale factor puts on the source pixels: here the corners.
TEST(Resample, TwoToThreeKeepsTheEndsExactly) {
  THdrImage source(2, 2);
  source.Row(0)[0] = Px(0.25f, 0.5f, 0.75f, 1);
  source.Row(0)[1] = Px(0.75f, 0.125f, 0.5f, 0.5f);
  source.Row(1)[0] = Px(1, 0, 0.375f, 1);
  source.Row(1)[1] = Px(0, 1, 0.625f, 0.25f);
  // These indices are the kernels that meet the condition above; the others are left out of this
  // check.
  for (int index : {0, 1, 2, 4, 6, 8}) {
    THdrImage image;
    image.Assign(&source);
    ASSERT_TRUE(ResizeImage(image, 3, 3, index));
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 3);
    // With a scale of 2, target pixel (2x, 2y) sits exactly on source pixel (x, y).
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
      EXPECT_TRUE(Same(image.Row(2 * y)[2 * x], source.Row(y)[x])) << "index " << index << " corner " << x << y;
    if (index == Bilinear) {
      // The top middle pixel lies halfway between the top two source pixels, so bilinear gives
      // their average channel by channel: (0.25 + 0.75) / 2 = 0.5, (0.5 + 0.125) / 2 = 0.3125, and
      // so on.
      EXPECT_TRUE(Same(image.Row(0)[1], Px(0.5f, 0.3125f, 0.625f, 0.75f)));
    }
  }
}

// A scale of 1 / 3000 makes every box weight round to 0: no contributor is left.
TEST(Resample, ColumnsWithoutContributorsBecomeOpaqueBlack) {
  THdrImage image;
  Fill(image, 3000, 1, Px(0.5f, 0.5f, 0.5f, 0.5f));
  // Every weight rounds to zero, so the result shows what the resampler writes when no source
  // pixel contributes.
  ASSERT_TRUE(ResizeImage(image, 2, 1, Box));
  EXPECT_TRUE(Same(image.Row(0)[0], Px(0, 0, 0, 1)));
  EXPECT_TRUE(Same(image.Row(0)[1], Px(0, 0, 0, 1)));
}

// Weights 1 at distances 0 and 0.5 and -1 at 1.5: at a half position they cancel out.
float CancellingKernel(float t) {
  const float u = std::abs(t);
  if (u == 0 || u == 0.5f) return 1;
  if (u == 1.5f) return -1;
  return 0;
}

TEST(Resample, WeightsThatCancelGiveThePlainSum) {
  THdrImage source(2, 1), target(3, 1);
  const float step = 1.0f / 4096;
  source.Row(0)[0] = Px(0.5f, 0.5f, 0.5f, 0.5f);
  source.Row(0)[1] = Px(0.5f - step, 0.5f - step, 0.5f - step, 0.5f - step);
  // Target pixel 1 lies at source position 0.5, so both source pixels sit at distance 0.5 and one
  // neighbour sits at distance 1.5.
  ASSERT_TRUE(ResampleInto(source, target, CancellingKernel, 2));
  // -1000 p1 + 1000 p0 + 1000 p1 - 1000 p1, not divided by the weight sum 0.
  EXPECT_EQ(target.Row(0)[1].b, 1000 * step);
  EXPECT_EQ(target.Row(0)[1].a, 1000 * step);
  // Target pixel 0 lies on source pixel 0 with weight 1, so it passes through unchanged.
  EXPECT_TRUE(Same(target.Row(0)[0], source.Row(0)[0]));
}

TEST(Resample, UniformStaysUniformWithEveryKernel) {
  const THdrPixel colour = Px(0.3f, 0.6f, 0.9f, 1);
  // The sizes enlarge 7 x 5 to 13 x 11 and reduce it to 5 x 4 and to 1 x 1; every target pixel
  // must still come out as the source colour.
  for (int index = 0; index <= 8; ++index)
    for (auto [width, height] : {std::pair{13, 11}, {5, 4}, {1, 1}}) {
      THdrImage image;
      Fill(image, 7, 5, colour);
      ASSERT_TRUE(ResizeImage(image, width, height, index));
      float minB = 0, maxB = 0, minG = 0, maxG = 0, minR = 0, maxR = 0;
      image.GetChannelMinMax(image.BoundsRect(), minB, maxB, minG, maxG, minR, maxR);
      // Only labels failure messages; 1 x 1 counts as reduced.
      const char* what = width > 7 ? "enlarged" : "reduced";
      EXPECT_NEAR(minB, 0.3f, 1e-6f) << what << " with " << index;
      EXPECT_NEAR(maxB, 0.3f, 1e-6f) << what << " with " << index;
      EXPECT_NEAR(minR, 0.9f, 1e-6f) << what << " with " << index;
      EXPECT_NEAR(maxR, 0.9f, 1e-6f) << what << " with " << index;
    }
}

// The kernels reach past both edges of one- and two-pixel sources; every position read stays
// inside, so a one-pixel source spreads its own colour.
TEST(Resample, ShortSourcesGrowFromTheirOwnPixels) {
  for (int index : {Bilinear, Lanczos}) {
    THdrImage image;
    Fill(image, 1, 1, Px(0.25f, 0.5f, 0.75f, 1));
    // A 1 x 1 source gives every kernel tap the same pixel, so its channel range 0.25 to 0.75 must
    // survive.
    ASSERT_TRUE(ResizeImage(image, 5, 4, index));
    float min = 0, max = 0;
    image.GetMinMax(image.BoundsRect(), min, max);
    EXPECT_NEAR(min, 0.25f, 1e-6f) << index;
    EXPECT_NEAR(max, 0.75f, 1e-6f) << index;
  }
  THdrImage image(2, 1);
  image.Row(0)[1] = Px(1, 1, 1, 1);
  // The scale (7 - 1) / (2 - 1) = 6 puts target pixels 0 and 6 on the two source pixels, so the
  // ends keep them exactly.
  ASSERT_TRUE(ResizeImage(image, 7, 1, Lanczos));
  EXPECT_TRUE(Same(image.Row(0)[0], Px(0, 0, 0, 0)));
  EXPECT_TRUE(Same(image.Row(0)[6], Px(1, 1, 1, 1)));
}

TEST(Resample, ResultsAreLimitedToZeroOne) {
  THdrImage image;
  FillPattern(image, 9, 6, 4);
  // Channel values of -3 and 20 push Lanczos sums far outside 0..1 unless the results are limited.
  image.Row(2)[3] = Px(-3, 20, 0.5f);
  ASSERT_TRUE(ResizeImage(image, 17, 4, Lanczos));
  float min = 0, max = 0;
  image.GetMinMax(image.BoundsRect(), min, max);
  EXPECT_GE(min, 0);
  EXPECT_LE(max, 1);
}

TEST(Resample, ProgressCountsListsAndBothPasses) {
  TProgressLog log;
  THdrImage source, target(13, 11);
  FillPattern(source, 7, 5);
  ASSERT_TRUE(ResampleInto(source, target, BicubicKernel, 2));
  ASSERT_EQ(log.stages.size(), 1u);
  const auto& stage = log.stages[0];
  // 13 column lists, 5 source rows, 11 row lists and 13 target columns give 42 steps.
  const int total = 13 + 5 + 11 + 13;
  EXPECT_EQ(stage.steps, total);
  EXPECT_TRUE(stage.ended);
  // Column lists, source rows, row lists, and the target rows standing for the columns.
  EXPECT_EQ(stage.positions.size(), std::size_t(13 + 5 + 11 + 11));
  EXPECT_TRUE(std::is_sorted(stage.positions.begin(), stage.positions.end()));
  EXPECT_EQ(stage.positions.front(), 0);
  // The final phase reports the 11 target rows and not the 13 columns it declared, so 40 positions
  // are logged and the last is 40 or 41.
  EXPECT_LT(stage.positions.back(), total);
  EXPECT_GE(stage.positions.back(), total - 2);
}

TEST(Resample, RefusedInputsChangeNothing) {
  THdrImage image, empty;
  FillPattern(image, 6, 4);
  THdrImage original;
  original.Assign(&image);
  // Sizes of 0 and 65536, kernel indices 9 and -1, and fifth arguments of -1, NaN and 1e9 are all
  // refused.
  EXPECT_FALSE(ResizeImage(image, 0, 4, Bilinear));
  EXPECT_FALSE(ResizeImage(image, 65536, 4, Bilinear));
  EXPECT_FALSE(ResizeImage(image, 8, 8, 9));
  EXPECT_FALSE(ResizeImage(image, 8, 8, -1));
  EXPECT_FALSE(ResizeImage(image, 8, 8, Bilinear, -1));
  EXPECT_FALSE(ResizeImage(image, 8, 8, Bilinear, std::nanf("")));
  EXPECT_FALSE(ResizeImage(image, 8, 8, Bilinear, 1e9f));
  EXPECT_EQ(FirstDifference(image, original), "");
  // An empty source is refused and stays empty; ResampleInto refuses an empty source or an empty
  // target as well.
  EXPECT_FALSE(ResizeImage(empty, 8, 8, Bilinear));
  EXPECT_TRUE(empty.IsEmpty());
  THdrImage target(3, 3);
  EXPECT_FALSE(ResampleInto(empty, target, BilinearKernel, 1));
  EXPECT_FALSE(ResampleInto(image, empty, BilinearKernel, 1));
}

TEST(Resample, FitSize) {
  const struct {
    int width, height, maxWidth, maxHeight;
    bool onlyShrink;
    int fitWidth, fitHeight;
  } cases[] = {
      {800, 600, 400, 400, false, 400, 300},  {800, 600, 400, 400, true, 400, 300},
      {100, 50, 400, 400, false, 400, 200},   {100, 50, 400, 400, true, 100, 50},
      {400, 400, 400, 400, false, 400, 400},  {1000, 1, 100, 100, false, 100, 1},
      {4, 5, 2, 100, false, 2, 2},            {4, 7, 2, 100, false, 2, 4},  // 2.5 and 3.5 round to even
      {0, 50, 400, 400, false, 0, 50},        {100, 50, 0, 400, false, 100, 50},
      {100, 50, 400, -4, false, 100, 50},
  };
  // 800 x 600 in 400 x 400 scales by 0.5 to 400 x 300. 100 x 50 grows to 400 x 200 unless
  // onlyShrink is set. A zero size or a non-positive limit leaves the size unchanged.
  for (const auto& c : cases) {
    int width = c.width, height = c.height;
    FitSize(width, height, c.maxWidth, c.maxHeight, c.onlyShrink);
    EXPECT_EQ(width, c.fitWidth) << c.width << " x " << c.height << " in " << c.maxWidth << " x " << c.maxHeight;
    EXPECT_EQ(height, c.fitHeight) << c.width << " x " << c.height << " in " << c.maxWidth << " x " << c.maxHeight;
  }
}

// Which source column each target column of a one-row stretch shows.
std::vector<int> StretchedColumns(int sourceWidth, int targetWidth, int mode) {
  THdrImage source, target;
  source.SetSize(sourceWidth, 1);
  // The source column number is stored in blue, so reading blue back tells which source pixel each
  // target pixel copied.
  for (int x = 0; x < sourceWidth; ++x) source.Row(0)[x] = Px(float(x), 0, 0);
  StretchCopy(source, target, targetWidth, 1, mode);
  std::vector<int> columns;
  for (int x = 0; x < target.Width(); ++x) columns.push_back(int(target.Row(0)[x].b));
  return columns;
}

TEST(Resample, StretchCopyPicksPixels) {
  const struct {
    int sourceWidth, targetWidth, mode;
    std::vector<int> columns;
  } cases[] = {
      {4, 6, 0, {0, 0, 1, 2, 2, 3}},      // truncated x / 1.5, the last column kept
      {6, 4, 0, {0, 1, 3, 5}},            // x / 0.667, the last column kept
      {4, 7, 1, {0, 0, 1, 2, 2, 2, 3}},   // nearest of x / 2, halves to even
      {4, 4, 1, {0, 1, 2, 3}},
  };
  // Mode 0 truncates the source position and mode 1 rounds it; 4 to 7 scales by 2, and 5 / 2 = 2.5
  // rounds to 2.
  for (const auto& c : cases)
    EXPECT_EQ(StretchedColumns(c.sourceWidth, c.targetWidth, c.mode), c.columns)
        << c.sourceWidth << " to " << c.targetWidth << " in mode " << c.mode;
}

TEST(Resample, StretchCopySizesTheTargetAndSamplesWithClampedEdges) {
  THdrImage source, target;
  FillPattern(source, 5, 4);
  // StretchCopy sizes the target to the requested 9 x 7 itself.
  StretchCopy(source, target, 9, 7, 2);
  ASSERT_EQ(target.Width(), 9);
  ASSERT_EQ(target.Height(), 7);
  // Clamped edges give the corners their own pixels, not a mix with the background.
  EXPECT_TRUE(Same(target.Row(0)[0], source.Row(0)[0]));
  EXPECT_TRUE(Same(target.Row(6)[8], source.Row(3)[4]));
  StretchCopy(source, target, 5, 4, 2);
  // At the source's own size, mode 2 must reproduce every pixel.
  EXPECT_EQ(FirstDifference(target, source), "");
}

}  // namespace
