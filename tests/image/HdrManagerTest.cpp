/*
 * Checks THdrManager, a sampler over a THdrImage and a clip. GetPixel reads at float positions
 * with the mode chosen by SetInterpolation, and PixelAt reads at whole positions. Background and
 * ClampToEdge decide what is read outside the clip. The tests build small pictures, often with
 * blue following x, so expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/HdrManager.h"
#include "support/TestImages.h"

namespace {

// What a sampler reads outside its clip before Background is set, as the tests below expect.
constexpr THdrPixel OpaqueWhite{1, 1, 1, 1};

::testing::AssertionResult Same(const THdrPixel& actual, const THdrPixel& expected) {
  // Wraps SameColor as a gtest assertion so that a failure prints both pixels in b, g, r, a order.
  if (SameColor(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.b << ", " << actual.g << ", " << actual.r << ", " << actual.a
                                       << ") instead of (" << expected.b << ", " << expected.g << ", " << expected.r
                                       << ", " << expected.a << ")";
}

// One row whose blue channel counts the columns: 0, 1, 2, ...
void FillCount(THdrImage& image, int width) {
  image.SetSize(width, 1);
  for (int x = 0; x < width; ++x) image.Row(0)[x] = Px(float(x), 0, 0);
}

TEST(HdrManager, BilinearHalfwayBetweenZeroAndOne) {
  THdrImage image(2, 1);
  image.Row(0)[1] = {1, 1, 1, 1};
  THdrManager sampler(image, image.BoundsRect());
  sampler.SetInterpolation(2);
  // Halfway between transparent black and opaque white gives 0.5 in every channel, alpha too.
  EXPECT_TRUE(Same(sampler.GetPixel(0.5f, 0), {0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(HdrManager, NearestRoundsHalvesToEven) {
  THdrImage image;
  FillCount(image, 4);
  const struct {
    float x, column;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {0.49f, 0}, {1.51f, 2}, {2.7f, 3}};
  for (int mode : {0, 1}) {
    THdrManager sampler(image, image.BoundsRect());
    sampler.SetInterpolation(mode);
    for (const auto& c : cases) EXPECT_EQ(sampler.GetPixel(c.x, 0).b, c.column) << "mode " << mode << " at " << c.x;
  }
}

// Nearest returns the pixel as it is; every kernel mode limits all four channels to 0..1.
TEST(HdrManager, KernelModesLimitValuesNearestKeepsThem) {
  for (float value : {4.0f, -2.0f}) {
    THdrImage image;
    Fill(image, 5, 5, Px(value, value, value, 1));
    THdrManager sampler(image, image.BoundsRect());
    sampler.ClampToEdge = true;
    // Before SetInterpolation is called, the sampler returns the stored 4 or −2 unchanged.
    EXPECT_EQ(sampler.GetPixel(2, 2).b, value);
    const float limited = Clamp01(value);
    for (int mode = 2; mode <= 9; ++mode) {
      sampler.SetInterpolation(mode);
      // One whole position and one position between pixels; with ClampToEdge the kernel sees only
      // the filled value.
      for (auto [x, y] : {std::pair{2.0f, 2.0f}, {2.3f, 1.6f}}) {
        const THdrPixel p = sampler.GetPixel(x, y);
        EXPECT_EQ(p.b, limited) << "mode " << mode;
        EXPECT_EQ(p.r, limited) << "mode " << mode;
        EXPECT_LE(p.a, 1) << "mode " << mode;
        EXPECT_GT(p.a, 0.99f) << "mode " << mode;
      }
    }
  }
}

TEST(HdrManager, OutsideReadsBackgroundOrNearestEdge) {
  THdrImage image;
  FillPattern(image, 4, 4);
  const THdrPixel topLeft = image.Row(0)[0];
  for (int mode : {1, 5}) {  // at whole positions "Bicubic" weighs one pixel only
    THdrManager sampler(image, image.BoundsRect());
    sampler.SetInterpolation(mode);
    // With the default background, the far outside point reads as opaque white.
    EXPECT_TRUE(Same(sampler.GetPixel(-5, -5), OpaqueWhite)) << "mode " << mode;
    sampler.Background = Px(0.2f, 0.3f, 0.4f, 0.5f);
    EXPECT_TRUE(Same(sampler.GetPixel(-5, -5), Px(0.2f, 0.3f, 0.4f, 0.5f))) << "mode " << mode;
    sampler.ClampToEdge = true;
    // With ClampToEdge the same point takes the nearest pixel, the top-left one.
    EXPECT_TRUE(Same(sampler.GetPixel(-5, -5), topLeft)) << "mode " << mode;
  }
}

TEST(HdrManager, ClipIsInclusiveAndLimitedToTheImage) {
  THdrImage image;
  FillPattern(image, 30, 30);
  auto pixel = [&](int x, int y) { return image.Row(y)[x]; };
  const THdrPixel background = Px(0.1f, 0.1f, 0.1f, 0.1f);
  const struct {
    TRect clip;
    int col, row;
    bool clamp;
    TPoint expected;  // (-1, -1): the background
  } cases[] = {
      {{10, 10, 20, 20}, 10, 10, false, {10, 10}},   {{10, 10, 20, 20}, 19, 19, false, {19, 19}},
      {{10, 10, 20, 20}, 9, 10, false, {-1, -1}},    {{10, 10, 20, 20}, 10, 9, false, {-1, -1}},
      {{10, 10, 20, 20}, 20, 19, false, {-1, -1}},   {{10, 10, 20, 20}, 19, 20, false, {-1, -1}},
      {{10, 10, 20, 20}, 25, 5, true, {19, 10}},     {{10, 10, 20, 20}, 0, 15, true, {10, 15}},
      {{20, 20, 40, 40}, 29, 29, false, {29, 29}},   {{20, 20, 40, 40}, 30, 29, false, {-1, -1}},
      {{20, 20, 40, 40}, 35, 35, true, {29, 29}},
  };
  // Left and top are inside the clip and right and bottom are outside: with {10, 10, 20, 20}, 19
  // reads and 20 gives the background. A clip reaching 40 is cut to the 30-pixel picture, so 29 is
  // the last column. Clamping moves (25, 5) to (19, 10).
  for (const auto& c : cases) {
    THdrManager sampler(image, c.clip);
    sampler.Background = background;
    sampler.ClampToEdge = c.clamp;
    const THdrPixel expected = c.expected.x < 0 ? background : pixel(c.expected.x, c.expected.y);
    EXPECT_TRUE(Same(sampler.PixelAt(c.col, c.row), expected)) << "at " << c.col << ", " << c.row;
    // PixelAt and GetPixel must agree at the same whole position.
    EXPECT_TRUE(Same(sampler.GetPixel(float(c.col), float(c.row)), expected)) << "at " << c.col << ", " << c.row;
  }
}

TEST(HdrManager, EmptyClipReadsOnlyBackground) {
  THdrImage image, empty;
  FillPattern(image, 30, 30);
  for (const THdrImage* source : {&image, &empty}) {
    // The clip lies wholly past the 30 × 30 picture, and the empty picture has no pixels at all.
    // ClampToEdge has no edge to take, so the background is read.
    THdrManager sampler(*source, {40, 40, 50, 50});
    sampler.ClampToEdge = true;
    for (int mode : {1, 5}) {
      sampler.SetInterpolation(mode);
      EXPECT_TRUE(Same(sampler.GetPixel(45, 45), OpaqueWhite));
      EXPECT_TRUE(Same(sampler.GetPixel(0, 0), OpaqueWhite));
    }
    EXPECT_TRUE(Same(sampler.PixelAt(0, 0), OpaqueWhite));
  }
}

TEST(HdrManager, ReadsTheRowsItWasMadeOnWhileItLives) {
  THdrImage image;
  FillPattern(image, 4, 3);
  THdrManager sampler(image, image.BoundsRect());
  image.Row(2)[3] = Px(0.25f, 0.5f, 0.75f);
  image.SetSize(1, 1);  // new storage for the image; the sampler keeps the old rows
  EXPECT_TRUE(Same(sampler.GetPixel(3, 2), Px(0.25f, 0.5f, 0.75f)));
}

// A ramp of blue = x / 8 makes bilinear results easy to state, inside the clip and where the
// window leaves it.
TEST(HdrManager, BilinearSumsInsideAndAtTheEdges) {
  THdrImage image(8, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) image.Row(y)[x] = Px(x / 8.0f, 0, 0);
  const struct {
    float x, y;
    bool clamp;
    float blue;
  } cases[] = {
      {2.25f, 1, false, 0.28125f},   // window inside
      {0.25f, 2, false, 0.03125f},   // the row below weighs 0
      {7.5f, 1, true, 0.875f},       // column 8 repeats column 7
      {7.5f, 1, false, 0.9375f},     // column 8 is the white background
      {2.5f, 1.5f, false, 0.3125f},  // four pixels
  };
  // For 2.25 the weights are 0.75 and 0.25 on blues of 0.25 and 0.375, so 0.1875 + 0.09375 =
  // 0.28125.
  for (const auto& c : cases) {
    THdrManager sampler(image, image.BoundsRect());
    sampler.SetInterpolation(2);
    sampler.ClampToEdge = c.clamp;
    EXPECT_FLOAT_EQ(sampler.GetPixel(c.x, c.y).b, c.blue) << "at " << c.x << ", " << c.y;
  }
}

// Positions that are not finite numbers read as far outside (NaN as before the top-left), and
// a kernel gives them no weight.
TEST(HdrManager, PositionsThatAreNotNumbersStayOutside) {
  THdrImage image;
  FillPattern(image, 4, 4);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  THdrManager sampler(image, image.BoundsRect());
  EXPECT_TRUE(Same(sampler.GetPixel(nan, 1), OpaqueWhite));
  EXPECT_TRUE(Same(sampler.GetPixel(1, inf), OpaqueWhite));
  sampler.ClampToEdge = true;
  EXPECT_TRUE(Same(sampler.GetPixel(nan, nan), image.Row(0)[0]));
  // Infinity in x clamps to the last column, 3, and minus infinity in y clamps to row 0.
  EXPECT_TRUE(Same(sampler.GetPixel(inf, -inf), image.Row(0)[3]));
  // Mode 9 gives these positions no weight at all, so transparent black comes back rather than the
  // background.
  sampler.SetInterpolation(9);
  EXPECT_TRUE(Same(sampler.GetPixel(nan, 1), {0, 0, 0, 0}));
  EXPECT_TRUE(Same(sampler.GetPixel(1, -inf), {0, 0, 0, 0}));
}

TEST(HdrManager, UnknownModeSamplesLikeNearest) {
  THdrImage image;
  FillCount(image, 4);
  THdrManager sampler(image, image.BoundsRect());
  sampler.SetInterpolation(12);
  // The unknown number is kept as given.
  EXPECT_EQ(sampler.Interpolation(), 12);
  // 1.6 goes to the nearer column, 2.
  EXPECT_EQ(sampler.GetPixel(1.6f, 0).b, 2);
}

}  // namespace
