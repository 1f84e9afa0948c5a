/*
 * Tests the blend modes. SetBlendMode stores a global mode that BlendColors, BlendModeColor and
 * BlendModeOver read, so every test sets it before blending; FillRectBlend takes the mode as an
 * argument and leaves BlendMode() reporting it afterwards. Per-channel and whole-colour modes are
 * checked against traced values, including the 0.0001 and 0.9999 limits some modes apply to the
 * top value. Further cases check how opacity mixes a blend into the pixel, the random Diffuse
 * mode, the rectangle fills, and that every mode's fill lands on the very floats of the per-pixel
 * blend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "process/BlendModes.h"
#include "process/Compositing.h"
#include "support/TestImages.h"

namespace {

THdrPixel Gray(float v, float a = 1) { return Px(v, v, v, a); }

// The mode set here stays in effect after the call, for any later blend.
THdrPixel Blended(int mode, const THdrPixel& top, const THdrPixel& below) {
  SetBlendMode(mode);
  return BlendColors(top, below);
}

void ExpectColor(const THdrPixel& p, float b, float g, float r, float tolerance = 1e-6f) {
  EXPECT_NEAR(p.b, b, tolerance);
  EXPECT_NEAR(p.g, g, tolerance);
  EXPECT_NEAR(p.r, r, tolerance);
}

// The per-channel modes on gray pixels: x below, y on top.
TEST(BlendModes, ChannelModes) {
  struct Case {
    int mode;
    float x, y, expected;
  };
  // Darken fits 1 - (1 - x) / y, as in 1 - 0.4 / 0.8 = 0.5, and lighten fits x / (1 - y), as in
  // 0.3 / 0.5 = 0.6; results are limited to 0..1.
  const Case cases[] = {
      {bmNormal, 0.6f, 0.25f, 0.25f},
      {bmMultiply, 0.6f, 0.25f, 0.15f},
      {bmMultiply, 0.6f, 1, 0.6f},  // white leaves the picture
      {bmDarken, 0.6f, 0.8f, 0.5f},
      {bmDarken, 0.6f, 0.25f, 0},  // below 0
      {bmDarken, 0.5f, 0, 0},      // y raised to 0.0001
      {bmMinimum, 0.6f, 0.25f, 0.25f},
      {bmGammaMinus, 0.75f, 0.5f, 0.5f},
      {bmGammaMinus, 0.3f, 1, 0.3f},  // y = 1 leaves the picture
      {bmGammaMinus, 0.3f, 0.99990004f, 0.3f},
      {bmScreen, 0.6f, 0.25f, 0.7f},
      {bmScreen, 0.6f, 0, 0.6f},  // black leaves the picture
      {bmLighten, 0.3f, 0.5f, 0.6f},
      {bmLighten, 0.6f, 0.5f, 1},  // above 1
      {bmLighten, 0.5f, 1, 1},     // y lowered to 0.9999
      {bmAddition, 0.6f, 0.25f, 0.85f},
      {bmAddition, 0.6f, 0.5f, 1},
      {bmMaximum, 0.6f, 0.25f, 0.6f},
      {bmGammaPlus, 0.25f, 0.5f, 0.5f},
      {bmGammaPlus, 0.3f, 0, 0.3f},  // y = 0 leaves the picture
      {bmGammaPlus, 0.3f, 0.0001f, 0.3f},  // the float 0.0001 lies below the extended 0.0001
      {bmGammaPlus, 0.3f, 1, 0.9998796f},  // 0.3^(1 - 0.9999)
      {bmOverlay, 0.5f, 0.25f, 0.375f},
      {bmOverlay, 0.8f, 1, 0.96f},
      {bmSoftLight, 0.25f, 0.25f, 0.15625f},
      {bmSoftLight, 0.25f, 0.75f, 0.375f},
      {bmSoftLight, -1, 1, 0},  // the root of a negative value is taken as 0
      {bmHardLight, 0.6f, 0.25f, 0.3f},
      {bmHardLight, 0.6f, 0.75f, 0.8f},
      {bmGammaLight, 0.75f, 0.25f, 0.5f},
      {bmGammaLight, 0.25f, 0.75f, 0.5f},
      {bmGammaLight, 0.6f, 0.0001f, 0},
      {bmGammaLight, 0.6f, 1, 1},
      {bmGammaLight, 0.25f, 0.9999f, 0.9997227f},  // the float 0.9999 lies below the extended one
      {bmDivide, 0.3f, 0.6f, 0.5f},
      {bmDivide, 0.3f, 0, 1},  // by black: 1 where x > 0
      {bmDivide, 0.001f, 0, 1},
      {bmDivide, 0, 0, 0},
      {bmSubstract, 0.6f, 0.25f, 0.35f},
      {bmSubstract, 0.25f, 0.6f, 0},
      {bmDifference, 0.25f, 0.6f, 0.35f},
      {bmDifference, 0.4f, 0.4f, 0},  // with itself: black
      {bmGrainExtract, 0.6f, 0.25f, 0.85f},
      {bmGrainExtract, 0.9f, 0.1f, 1},
      {bmGrainMerge, 0.6f, 0.25f, 0.35f},
      {bmGrainMerge, 0.1f, 0.2f, 0},
  };
  for (const Case& c : cases) {
    // The top alpha of 0.3 must neither change the colour nor reach the result, whose alpha stays
    // the lower pixel's 0.7.
    const THdrPixel p = Blended(c.mode, Gray(c.y, 0.3f), Gray(c.x, 0.7f));
    ExpectColor(p, c.expected, c.expected, c.expected);
    EXPECT_EQ(p.a, 0.7f) << "alpha is the pixel's";
  }
}

// Each channel goes its own way.
TEST(BlendModes, ChannelsAreIndependent) {
  ExpectColor(Blended(bmMultiply, Px(0.5f, 1, 0), Px(0.4f, 0.6f, 0.8f)), 0.2f, 0.6f, 0);
  ExpectColor(Blended(bmGammaPlus, Px(0, 0.5f, 0.0001f), Px(0.25f, 0.25f, 0.25f)), 0.25f, 0.5f, 0.25f);
}

// x (r, g, b) = (0.2, 0.6, 0.4) has hue 5/12, saturation 0.5, lightness 0.4; y = (0.9, 0.5, 0.1)
// has hue 1/12, saturation 0.8, lightness 0.5.
TEST(BlendModes, WholeColourModes) {
  struct Case {
    int mode;
    THdrPixel top;
    float r, g, b;
  };
  const THdrPixel below = Px(0.4f, 0.6f, 0.2f);
  const Case cases[] = {
      {bmHue, Px(0.1f, 0.5f, 0.9f), 0.6f, 0.4f, 0.2f},
      {bmSaturation, Px(0.1f, 0.5f, 0.9f), 0.08f, 0.72f, 0.4f},
      {bmLuminosity, Px(0.1f, 0.5f, 0.9f), 0.25f, 0.75f, 0.5f},
      {bmColor, Px(0.1f, 0.5f, 0.9f), 0.72f, 0.4f, 0.08f},
      {bmHue, Gray(0.5f), 0.6f, 0.2f, 0.2f},  // gray has hue 0
  };
  // The expected values are given as red, green, blue but passed to ExpectColor as blue, green,
  // red; the tolerance allows for the round trip through HSL.
  for (const Case& c : cases) ExpectColor(Blended(c.mode, c.top, below), c.b, c.g, c.r, 1e-5f);
}

TEST(BlendModes, CodesOutsideTheListActAsNormal) {
  // Codes from 24 up and negative codes blend as normal, yet BlendMode() still returns the code
  // exactly as it was stored.
  for (int mode : {24, 25, 1000, -1, -24}) {
    ExpectColor(Blended(mode, Px(0.1f, 0.2f, 0.3f), Px(0.9f, 0.8f, 0.7f)), 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(BlendMode(), mode);
  }
}

// "Diffuse" takes the whole top colour or keeps the whole pixel, at even odds, repeatably.
TEST(BlendModes, DiffuseChoosesWholeColoursRepeatably) {
  const THdrPixel below = Px(0.1f, 0.2f, 0.3f), top = Px(0.7f, 0.8f, 0.9f);
  auto diffused = [&](std::uint64_t seed, THdrImage& image) {
    Fill(image, 64, 64, below);
    // Reseeding before each fill makes seed 5 repeat exactly, while seed 6 must give a different
    // choice of pixels.
    SeedBlendRandom(seed);
    FillRectBlend(image, UnboundedRect, bmDiffuse, top, 1);
  };
  THdrImage first, again, other;
  diffused(5, first);
  diffused(5, again);
  diffused(6, other);
  EXPECT_EQ(FirstDifference(first, again), "");
  EXPECT_NE(FirstDifference(first, other), "");
  int taken = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const THdrPixel& p = first.Row(y)[x];
      ASSERT_TRUE(SameColor(p, below) || SameColor(p, top)) << x << ", " << y;
      taken += SameColor(p, top);
    }
  // With integer division the bounds are 1843 and 2252 taken pixels out of 4096.
  EXPECT_GT(taken, 64 * 64 * 45 / 100);
  EXPECT_LT(taken, 64 * 64 * 55 / 100);
}

TEST(BlendModes, ModeColorMovesTheColourByAlphaTimesOpacity) {
  SetBlendMode(bmMultiply);
  THdrPixel p = Px(0.5f, 0.5f, 0.5f, 0.4f);
  // Multiply gives (0.25, 0.5, 0); blue moves 0.25 x (0.25 - 0.5) to 0.4375 and red 0.25 x (0 -
  // 0.5) to 0.375.
  BlendModeColor(p, Px(0.5f, 1, 0, 0.5f), 0.5f);  // t = 0.25 towards (0.25, 0.5, 0)
  ExpectColor(p, 0.4375f, 0.5f, 0.375f);
  EXPECT_EQ(p.a, 0.4f);
  BlendModeColor(p, Px(0, 0, 0, 1), 1);  // t = 1: the blend itself
  ExpectColor(p, 0, 0, 0);
  THdrPixel untouched = Px(0.5f, 0.5f, 0.5f);
  // Zero top alpha and zero opacity each make t = 0, so the colour must be exactly unchanged, with
  // a tolerance of 0.
  BlendModeColor(untouched, Px(0, 0, 0, 0), 1);
  BlendModeColor(untouched, Px(0, 0, 0, 1), 0);
  ExpectColor(untouched, 0.5f, 0.5f, 0.5f, 0);
}

TEST(BlendModes, ModeOverLetsAlphaGrow) {
  SetBlendMode(bmMultiply);
  const THdrPixel colour = Px(0.5f, 0.5f, 0.5f, 1);
  THdrPixel transparent = Px(0.2f, 0.4f, 0.6f, 0);
  // Multiply with 0.5 gives (0.1, 0.2, 0.3), which is taken whole because the pixel had no colour
  // to show.
  BlendModeOver(transparent, colour, 0.5f);  // the blend itself with alpha t
  ExpectColor(transparent, 0.1f, 0.2f, 0.3f);
  EXPECT_EQ(transparent.a, 0.5f);
  THdrPixel half = Px(0.2f, 0.4f, 0.6f, 0.5f);
  // Alpha becomes 0.5 + 0.5 x (1 - 0.5) = 0.75, and the colour moves 0.5 / 0.75 = 2/3 of the way
  // to the blend.
  BlendModeOver(half, colour, 0.5f);  // alpha 0.75, colour moves by 0.5 / 0.75
  ExpectColor(half, 0.2f - 0.1f * 2 / 3, 0.4f - 0.2f * 2 / 3, 0.6f - 0.3f * 2 / 3);
  EXPECT_FLOAT_EQ(half.a, 0.75f);
  THdrPixel opaque = Px(0.2f, 0.4f, 0.6f, 0.3f);
  BlendModeOver(opaque, colour, 1);
  ExpectColor(opaque, 0.1f, 0.2f, 0.3f);
  EXPECT_EQ(opaque.a, 1);
}

TEST(FillRectBlend, NormalAtFullOpacityReplacesTheColourInsideTheRectangleOnly) {
  THdrImage image, before;
  FillPattern(image, 12, 10);
  for (int y = 0; y < 10; ++y) image.Row(y)[3].a = 0.25f;
  before.Assign(&image);
  // The right edge of 40 lies beyond the 12-pixel width, so the fill must be limited to the image.
  const TRect rect{2, 3, 40, 7};
  const THdrPixel colour = Px(0.9f, 0.1f, 0.5f, 1);
  FillRectBlend(image, rect, bmNormal, colour, 1);
  EXPECT_EQ(FirstDifference(image, before, rect, false), "");
  EXPECT_TRUE(SameColor(image.Row(3)[2], Px(0.9f, 0.1f, 0.5f, 1)));
  // FillRectBlend keeps column 3's alpha of 0.25, while FillRectBlendOver at full opacity raises
  // it to 1.
  EXPECT_TRUE(SameColor(image.Row(6)[3], Px(0.9f, 0.1f, 0.5f, 0.25f)));
  image.Assign(&before);
  FillRectBlendOver(image, rect, bmNormal, colour, 1);
  EXPECT_EQ(FirstDifference(image, before, rect, false), "");
  EXPECT_TRUE(SameColor(image.Row(6)[3], Px(0.9f, 0.1f, 0.5f, 1)));
}

TEST(FillRectBlend, NothingWithoutOpacityOrColourAlpha) {
  THdrImage image, before;
  FillPattern(image, 6, 6);
  before.Assign(&image);
  // Zero opacity, negative opacity, a colour with zero alpha, and a rectangle wholly outside the 6
  // x 6 image each leave every pixel as it was.
  FillRectBlend(image, UnboundedRect, bmScreen, Px(1, 1, 1, 1), 0);
  FillRectBlendOver(image, UnboundedRect, bmScreen, Px(1, 1, 1, 1), -0.5f);
  FillRectBlendOver(image, UnboundedRect, bmScreen, Px(1, 1, 1, 0), 1);
  FillRectBlend(image, {7, 7, 9, 9}, bmScreen, Px(1, 1, 1, 1), 1);
  EXPECT_EQ(FirstDifference(image, before), "");
  THdrImage empty;
  FillRectBlend(empty, UnboundedRect, bmScreen, Px(1, 1, 1, 1), 1);
  EXPECT_TRUE(empty.IsEmpty());
}

// The fill lays one colour over many pixels by a faster road (fixed exponents, the top
// colour's hue taken once); it must land on the very floats of the pixel-by-pixel blend.
TEST(FillRectBlend, EveryModeMatchesBlendModeColorPixelByPixel) {
  THdrImage image, expected;
  FillPattern(image, 40, 30, 1.3f);
  // The first pixel holds a negative blue and a red of 2.5, so the fast path is also checked on
  // values outside 0..1.
  image.Row(0)[0] = Px(-0.2f, 0, 2.5f);
  // The first colour sits at the 0.0001 and 0.9999 limits, and the second has red above 1.
  for (const THdrPixel& colour : {Px(0.3f, 0.0001f, 0.9999f, 0.8f), Px(0.7f, 0.5f, 1.2f, 1)}) {
    for (int mode = 0; mode < 24; ++mode) {
      // Diffuse is skipped because it draws random choices, which a pixel-by-pixel blend could not
      // reproduce.
      if (mode == bmDiffuse) continue;
      expected.Assign(&image);
      SetBlendMode(mode);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) BlendModeColor(expected.Row(y)[x], colour, 0.6f);
      THdrImage filled;
      filled.Assign(&image);
      FillRectBlend(filled, UnboundedRect, mode, colour, 0.6f);
      EXPECT_EQ(FirstDifference(filled, expected), "") << "mode " << mode;
      EXPECT_EQ(BlendMode(), mode);
    }
  }
}

}  // namespace
