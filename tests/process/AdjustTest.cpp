/*
 * Tests the colour-space conversions and the per-pixel adjustments. Most cases put one pixel into
 * a 1 x 1 image through Adjusted, run an adjustment over UnboundedRect and compare blue, green and
 * red with ExpectColor. The colour-space checks demand exact float equality between the fast gray
 * and power evaluations and extended-precision formulas, over random inputs from fixed seeds. The
 * adjustment checks cover traced values, neutral or refused parameters that leave even
 * out-of-range values alone, how the automatic corrections measure the image, and that only colour
 * inside the given rectangle changes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "process/Adjust.h"
#include "process/ColorSpace.h"
#include "process/FixedPower.h"
#include "support/TestImages.h"

namespace {

// Returns a copy of the single pixel after op, so each case starts from a fresh image.
THdrPixel Adjusted(const THdrPixel& start, const std::function<void(THdrImage&)>& op) {
  THdrImage image;
  Fill(image, 1, 1, start);
  op(image);
  return image.Row(0)[0];
}

// The arguments follow the blue, green, red order of Px and of the pixel fields, not RGB; alpha is
// never checked here.
void ExpectColor(const THdrPixel& p, float b, float g, float r, float tolerance = 1e-6f) {
  EXPECT_NEAR(p.b, b, tolerance);
  EXPECT_NEAR(p.g, g, tolerance);
  EXPECT_NEAR(p.r, r, tolerance);
}

TEST(ColorSpace, HslOfPrimariesAndGray) {
  struct Case { TRgb rgb; THsl hsl; };
  // For (r, g, b) = (1, 0, 0.5), red is the largest channel, so hue = (g - b) / (max - min) / 6 =
  // -1/12, which wraps to 11/12; gray has hue and saturation 0.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0.5f}},        {{0, 1, 0}, {1 / 3.0f, 1, 0.5f}}, {{0, 0, 1}, {2 / 3.0f, 1, 0.5f}},
      {{0.4f, 0.4f, 0.4f}, {0, 0, 0.4f}}, {{1, 0, 0.5f}, {11 / 12.0f, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    const THsl hsl = RgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b);
    EXPECT_NEAR(hsl.h, c.hsl.h, 1e-6);
    EXPECT_NEAR(hsl.s, c.hsl.s, 1e-6);
    EXPECT_NEAR(hsl.l, c.hsl.l, 1e-6);
    const TRgb back = HslToRgb(hsl);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6);
  }
}

TEST(ColorSpace, YCbCrRoundTripsAndCentresChroma) {
  // A gray has no chroma, which this representation places at 0.5.
  const TYCbCr gray = RgbToYCbCr(0.3f, 0.3f, 0.3f);
  EXPECT_NEAR(gray.cb, 0.5f, 1e-4);
  EXPECT_NEAR(gray.cr, 0.5f, 1e-4);
  const TRgb back = YCbCrToRgb(RgbToYCbCr(0.9f, 0.2f, 0.4f));
  EXPECT_NEAR(back.r, 0.9f, 1e-3);
  EXPECT_NEAR(back.g, 0.2f, 1e-3);
  EXPECT_NEAR(back.b, 0.4f, 1e-3);
}

// The fast evaluations must give the very floats of the extended-precision formulas.
TEST(ColorSpace, FastEvaluationsMatchExtendedPrecision) {
  // A fixed seed makes every run draw the same inputs, so any failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-0.5f, 4), exponent(0.05f, 6);
  for (int i = 0; i < 200000; ++i) {
    const float r = value(random), g = value(random), b = value(random);
    // Exact equality: LuminosityGray must give the extended-precision weighted sum rounded once to
    // float.
    ASSERT_EQ(LuminosityGray(r, g, b), float(0.3L * r + 0.59L * g + 0.11L * b)) << r << " " << g << " " << b;
  }
  for (int k = 0; k < 20; ++k) {
    const float y = exponent(random);
    // TFixedPower is built once per exponent and must match Power bit for bit, including bases
    // down to -0.5.
    const TFixedPower power(y);
    for (int i = 0; i < 20000; ++i) {
      const float x = value(random);
      ASSERT_EQ(power(x), Power(x, y)) << x << "^" << y;
    }
  }
}

// The grays of a row, two pixels at a time, are those of the extended sum, over values of
// every size and sign, with NaN and infinities handled as one at a time, and an odd last one.
TEST(ColorSpace, RowGraysMatchTheExtendedSum) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> mantissa(-1, 4);
  std::uniform_int_distribution<int> scale(-30, 30);
  // An odd count leaves a last pixel with no partner after the pairs.
  std::vector<THdrPixel> row(100001);
  for (THdrPixel& p : row)
    p = Px(std::ldexp(mantissa(random), scale(random)), mantissa(random), std::ldexp(mantissa(random), scale(random)));
  // Pixels 10 and 11 fall into one pair, so NaN and infinity must each be handled as if alone.
  row[10].g = std::nanf("");
  row[11].r = INFINITY;
  row[12] = Px(0.5f, 0.5f, 0.5f);
  std::vector<float> grays(row.size());
  LuminosityGrays(row.data(), int(row.size()), grays.data());
  for (std::size_t i = 0; i < row.size(); ++i) {
    const THdrPixel& p = row[i];
    const float expected = LuminosityGray(p.r, p.g, p.b);
    // Comparing bit patterns lets NaN match NaN, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(grays[i]), std::bit_cast<std::uint32_t>(expected)) << i;
    if (std::isfinite(expected)) {
      ASSERT_EQ(expected, float(0.3L * p.r + 0.59L * p.g + 0.11L * p.b)) << i;
    }
  }
}

TEST(Adjust, ChannelFunctions) {
  const THdrPixel start = Px(0.25f, 0.5f, 0.75f);
  // The values fit each amount moving its channel that fraction of the way towards 1 when positive
  // or towards 0 when negative, in red, green, blue order: red 0.75 + 1 x 0.25 = 1, green 0.5 -
  // 0.5 = 0, blue 0.25 + 0.5 x 0.75 = 0.625.
  ExpectColor(Adjusted(start, [](THdrImage& i) { AdjustColorBalance(i, UnboundedRect, 1, -1, 0.5f); }), 0.625f, 0,
              1);
  ExpectColor(Adjusted(start, [](THdrImage& i) { AdjustContrast(i, UnboundedRect, 1); }), 0, 0.5f, 1);
  // Gamma 0.5 squares each value: 0.25 becomes 0.0625 and 0.75 becomes 0.5625.
  ExpectColor(Adjusted(start, [](THdrImage& i) { GammaCorrect(i, UnboundedRect, 0.5f); }), 0.0625f, 0.25f, 0.5625f);
  ExpectColor(Adjusted(start, [](THdrImage& i) { ContrastSCurve(i, UnboundedRect, 2); }), 0.125f, 0.5f, 0.875f);
  ExpectColor(Adjusted(start, [](THdrImage& i) { InvertColors(i, UnboundedRect); }), 0.75f, 0.5f, 0.25f);
  // 0.5 is added to every channel and the result is limited to 1.
  ExpectColor(Adjusted(start, [](THdrImage& i) { AddBrightness(i, UnboundedRect, 0.5f); }), 0.75f, 1, 1);
  const float gray = LuminosityGray(0.75f, 0.5f, 0.25f);
  ExpectColor(Adjusted(start, [](THdrImage& i) { AdjustSaturation(i, UnboundedRect, -1); }), gray, gray, gray);
}

TEST(Adjust, NeutralParametersLeaveEvenOutOfRangeValuesAlone) {
  const THdrPixel start = Px(-0.5f, 0.5f, 3);
  // Each entry is neutral or refused; the start pixel holds -0.5 and 3, which any clipping or
  // remapping would change.
  const std::function<void(THdrImage&)> neutral[] = {
      [](THdrImage& i) { GammaCorrectRGB(i, UnboundedRect, 1, 1, 1); },
      [](THdrImage& i) { ContrastSCurveRGB(i, UnboundedRect, 1, 1, 1); },
      [](THdrImage& i) { GammaCorrectRGB(i, UnboundedRect, 2, 0, 2); },  // a zero gamma refuses
      [](THdrImage& i) { AdjustColorBalance(i, UnboundedRect, 0, 0, 0); },
      [](THdrImage& i) { AdjustContrastRGB(i, UnboundedRect, 0, 0, 0); },
      [](THdrImage& i) { AdjustSaturationRGB(i, UnboundedRect, 0, 0, 0); },
      [](THdrImage& i) { AddBrightness(i, UnboundedRect, 0); },
  };
  for (const auto& op : neutral) EXPECT_TRUE(SameColor(Adjusted(start, op), start));
}

TEST(Adjust, SCurveKeepsItsFixedPointsAndLimits) {
  for (float v : {0.0f, 0.5f, 1.0f}) {
    // 0, 0.5 and 1 are the curve's fixed points at any strength.
    const THdrPixel p = Adjusted(Px(v, v, v), [](THdrImage& i) { ContrastSCurve(i, UnboundedRect, 3); });
    EXPECT_FLOAT_EQ(p.g, v);
  }
  ExpectColor(Adjusted(Px(-1, 2, 0.5f), [](THdrImage& i) { ContrastSCurve(i, UnboundedRect, 3); }), 0, 1, 0.5f);
  // gamma leaves values above 1 unlimited and maps those <= 0 to 0
  ExpectColor(Adjusted(Px(-1, 4, 1), [](THdrImage& i) { GammaCorrect(i, UnboundedRect, 0.5f); }), 0, 16, 1);
}

TEST(Adjust, GrayModes) {
  const THdrPixel start = Px(0.2f, 0.4f, 0.9f);
  struct Case { int mode; float value; };
  // The average is (0.2 + 0.4 + 0.9) / 3 = 0.5, and each single-channel mode copies that channel
  // into all three.
  for (const Case& c : {Case{gmLuminosity, LuminosityGray(0.9f, 0.4f, 0.2f)}, {gmAverage, 1.5f / 3}, {gmMinimum, 0.2f},
                        {gmMaximum, 0.9f}, {gmBlue, 0.2f}, {gmGreen, 0.4f}, {gmRed, 0.9f}}) {
    const THdrPixel p = Adjusted(start, [&](THdrImage& i) { ConvertToGrayMode(i, UnboundedRect, c.mode); });
    ExpectColor(p, c.value, c.value, c.value);
  }
}

TEST(Adjust, HueTurnsAndComesBack) {
  for (float shift : {1.0f, -1.0f, 5.0f}) {
    // The shift is measured in whole turns, so 1, -1 and 5 bring the hue back to where it started.
    const THdrPixel p = Adjusted(Px(0.1f, 0.6f, 0.3f), [=](THdrImage& i) { ShiftHue(i, UnboundedRect, shift); });
    ExpectColor(p, 0.1f, 0.6f, 0.3f, 1e-5f);
  }
  // Px(0, 0, 1) is red, at hue 0; a third of a turn makes it green.
  ExpectColor(Adjusted(Px(0, 0, 1), [](THdrImage& i) { ShiftHue(i, UnboundedRect, 1 / 3.0f); }), 0, 1, 0, 1e-5f);
  const THdrPixel gray = Adjusted(Px(0.4f, 0.4f, 0.4f), [](THdrImage& i) { ShiftHue(i, UnboundedRect, 0.3f); });
  ExpectColor(gray, 0.4f, 0.4f, 0.4f);
}

TEST(Adjust, LevelsMapRangesAndRefuseBadOnes) {
  // The values fit gamma 1, input range 0.25..0.75 and output 0..1: 0.1 and 0.9 fall outside and
  // become 0 and 1, and 0.5 stays.
  const TLevelsChannel stretch{1, 0.25f, 0.75f, 0, 1};
  ExpectColor(Adjusted(Px(0.1f, 0.5f, 0.9f), [&](THdrImage& i) { Levels(i, UnboundedRect, stretch); }), 0, 0.5f, 1);
  const TLevelsChannel empty{1, 0.5f, 0.5f, 0, 1};
  const THdrPixel start = Px(0.1f, 0.5f, 0.9f);
  // One channel with an empty input range refuses the whole call, so even the valid channels stay
  // unchanged.
  EXPECT_TRUE(SameColor(Adjusted(start, [&](THdrImage& i) { LevelsRGB(i, UnboundedRect, stretch, empty, stretch); }),
                        start));
  const TLevelsChannel gamma{2, 0, 1, 0, 1};
  // With gamma 2, 0.25 becomes its square root, 0.5.
  ExpectColor(Adjusted(Px(0.25f, 0.25f, 0.25f), [&](THdrImage& i) { Levels(i, UnboundedRect, gamma); }), 0.5f, 0.5f,
              0.5f);
}

TEST(Adjust, LevelsLinearAndExponentialChangeOnlyTheirRange) {
  auto linear = [](THdrImage& i) { LevelsLinear(i, UnboundedRect, 0.2f, 0.8f, 0.5f, 0.5f); };
  // below the middle: 1.5 * (v - low) + low; above it: high - 0.5 * (high - v); outside: unchanged
  ExpectColor(Adjusted(Px(0.1f, 0.4f, 0.7f), linear), 0.1f, 0.5f, 0.75f);
  auto exponential = [](THdrImage& i) { LevelsExponential(i, UnboundedRect, 0, 1, 0.5f, 0.5f); };
  // e = 2: low + a ((v - low) / a)^2 and high - b ((high - v) / b)^2
  ExpectColor(Adjusted(Px(0.25f, 0.75f, 0.5f), exponential), 0.125f, 0.875f, 0.5f);
  // A low bound above the high bound is refused, leaving the pixel unchanged.
  auto refused = [](THdrImage& i) { LevelsLinear(i, UnboundedRect, 0.6f, 0.4f, 0.5f, 0.5f); };
  ExpectColor(Adjusted(Px(0.5f, 0.5f, 0.5f), refused), 0.5f, 0.5f, 0.5f);
}

TEST(Adjust, AutoEqualizeStretchesTheMeasuredMeans) {
  THdrImage image;
  Fill(image, 10, 10, Px(0.4f, 0.4f, 0.4f));
  image.Row(0)[0] = Px(0.2f, 0.2f, 0.2f);
  image.Row(9)[9] = Px(0.6f, 0.6f, 0.6f);
  // With margin 0 the measured range 0.2..0.6 is stretched to 0..1, so the common 0.4 becomes 0.5.
  AutoEqualize(image, UnboundedRect, 0);
  EXPECT_FLOAT_EQ(image.Row(0)[0].g, 0);
  EXPECT_FLOAT_EQ(image.Row(9)[9].g, 1);
  EXPECT_FLOAT_EQ(image.Row(5)[5].g, 0.5f);

  THdrImage uniform;
  Fill(uniform, 10, 10, Px(0.4f, 0.4f, 0.4f));
  // A uniform image has no range to stretch, so nothing changes.
  AutoEqualize(uniform, UnboundedRect, 0.1f);
  EXPECT_FLOAT_EQ(uniform.Row(5)[5].g, 0.4f);
}

TEST(Adjust, MarginAboveTheLimitMeasuresTheCentralFortyPercent) {
  THdrImage image;
  Fill(image, 10, 10, Px(0.4f, 0.4f, 0.4f));
  image.Row(3)[3] = Px(0.2f, 0.3f, 0.4f);  // inside the central 4 x 4 (3..6)
  image.Row(6)[6] = Px(0.6f, 0.5f, 0.4f);
  image.Row(2)[2] = Px(0, 0, 0);  // outside it: not measured
  // In a 10 x 10 image, the central forty percent is columns and rows 3 to 6, which is why the
  // black pixel at (2, 2) is not measured.
  AutoWhiteBalance(image, UnboundedRect, 0.5f);
  ExpectColor(image.Row(3)[3], 0.2f, 0.3f, 0.4f);  // red spans 0.4..0.4: an empty range refuses all
  ExpectColor(image.Row(5)[5], 0.4f, 0.4f, 0.4f);
  // Red at (4, 4) gives red the range 0.4..0.8, so every channel now has a range and the corners
  // of the measured block map to 0 and 1.
  image.Row(4)[4].r = 0.8f;
  AutoWhiteBalance(image, UnboundedRect, 0.5f);
  ExpectColor(image.Row(3)[3], 0, 0, 0);
  ExpectColor(image.Row(6)[6], 1, 1, 0);
  // The unmeasured black pixel lies below the blue range and is expected to be limited to 0.
  EXPECT_FLOAT_EQ(image.Row(2)[2].b, 0);
}

TEST(Adjust, PartialDesaturateAppliesTheFullAmountAtTheReference) {
  const THdrPixel color = Px(0.2f, 0.5f, 0.8f);
  // At the reference colour, amount -1 gives full desaturation to the colour's YCbCr luma.
  const THdrPixel p = Adjusted(color, [&](THdrImage& i) { PartialDesaturate(i, UnboundedRect, color, -1, 3, false); });
  const float y = RgbToYCbCr(0.8f, 0.5f, 0.2f).y;
  ExpectColor(p, y, y, y, 1e-5f);
  // with invert the reference colour itself is left alone
  const THdrPixel kept =
      Adjusted(color, [&](THdrImage& i) { PartialDesaturate(i, UnboundedRect, color, -1, 3, true); });
  ExpectColor(kept, 0.2f, 0.5f, 0.8f, 1e-4f);  // the YCbCr constants invert only nearly
}

TEST(Adjust, OnlySetAlphaValueTouchesAlphaAndOutsideStaysAlone) {
  THdrImage image, original;
  FillPattern(image, 8, 8);
  // Alpha is set to 0.3 everywhere, so any adjustment that touched alpha would show.
  ForEachPixel(image, UnboundedRect, [](THdrPixel& p) { p.a = 0.3f; });
  original.Assign(&image);
  const TRect inside{2, 2, 6, 6};
  AdjustContrast(image, inside, 0.5f);
  ShiftHue(image, inside, 0.2f);
  GammaCorrect(image, inside, 1.5f);
  AutoEqualize(image, inside, 0.1f);
  PartialDesaturate(image, inside, Px(1, 0, 0), 0.5f, 2, false);
  ConvertToGray(image, inside);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(image.Row(y)[x].a, 0.3f);
      if (!PtInRect(inside, TPoint{x, y})) {
        EXPECT_TRUE(SameColor(image.Row(y)[x], original.Row(y)[x]));
      }
    }
  // A value of 7 is expected to be limited to an alpha of 1, and only inside the rectangle.
  SetAlphaValue(image, inside, 7);
  EXPECT_EQ(image.Row(3)[3].a, 1);
  EXPECT_EQ(image.Row(0)[0].a, 0.3f);
}

}  // namespace
