/*
 * Tests the radial blend that fades a processed copy into an image. ContourProfile gives the
 * falloff from the centre to the radius. RadialBlend mixes source into target by source alpha
 * times profile times opacity, in a chosen blend mode. RadialSquare and PrepareRadialSource cut
 * out the square around a centre and run one filter on that copy only. The fixture blends opaque
 * white over opaque black, so each target green value reads directly as the amount applied.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "process/Adjust.h"
#include "process/BlendModes.h"
#include "process/Compositing.h"
#include "process/HdrConv.h"
#include "process/RadialSource.h"
#include "process/ToneMap.h"
#include "support/TestImages.h"

namespace {

TEST(ContourProfile, FallsFromOneToZero) {
  for (float e : {1.0f, 1.75f, 4.0f}) {
    EXPECT_EQ(ContourProfile(0, e), 1);
    EXPECT_NEAR(ContourProfile(1, e), 0, 1e-7);
    EXPECT_LT(ContourProfile(0.5f, e), 1);
    float previous = 1;
    // Sampled in steps of 0.05, the profile must never rise.
    for (int i = 1; i < 20; ++i) {
      const float w = ContourProfile(i / 20.0f, e);
      EXPECT_LE(w, previous);
      previous = w;
    }
  }
  // a larger exponent keeps more of the amount at the same distance
  EXPECT_GT(ContourProfile(0.5f, 4), ContourProfile(0.5f, 1));
  // cos(0.5^(1 - 0.7 * 0.5) * pi / 2)
  EXPECT_NEAR(ContourProfile(0.5f, 1), std::cos(std::pow(0.5, 0.65) * M_PI / 2), 1e-6);
}

class RadialBlendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(target, 21, 21, Px(0, 0, 0, 1));
    Fill(source, 21, 21, Px(1, 1, 1, 1));
  }
  // The argument 2 is the contour exponent, matching the ContourProfile(..., 2) values the tests
  // expect.
  bool Blend(float opacity = 1, int radius = 6, int mode = bmNormal) {
    return RadialBlend(&source, source.BoundsRect(), &target, 0, 0, opacity, 2, centre, radius, UnboundedRect, mode);
  }
  // Reads green at an offset from the centre.
  float At(int dx, int dy) const { return target.Row(centre.y + dy)[centre.x + dx].g; }

  THdrImage target, source;
  const TPoint centre{10, 10};
};

// The rounded distance decides: (4, 4) lies 5.66 away, which rounds to the radius 6.
TEST_F(RadialBlendTest, FullAmountAtTheCentreNothingFromTheRoundedRadiusOut) {
  ASSERT_TRUE(Blend());
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(6, 0), 0);
  EXPECT_EQ(At(0, -6), 0);
  EXPECT_EQ(At(4, 4), 0);
  EXPECT_EQ(At(-5, 3), 0);                            // 5.83
  // A distance of 5.39 rounds to 5, so the profile is taken at 5 / 6.
  EXPECT_FLOAT_EQ(At(5, 2), ContourProfile(5.0f / 6, 2));  // 5.39 rounds to 5
  EXPECT_FLOAT_EQ(At(3, 0), ContourProfile(0.5f, 2));
  EXPECT_FLOAT_EQ(At(2, 2), ContourProfile(0.5f, 2));  // 2.83 rounds to 3
}

TEST_F(RadialBlendTest, AmountIsSourceAlphaTimesProfileTimesOpacity) {
  source.SetSize(21, 21, Px(1, 1, 1, 0.5f));
  ASSERT_TRUE(Blend(0.5f));
  // Source alpha 0.5 times opacity 0.5, at the full profile, gives 0.25.
  EXPECT_FLOAT_EQ(At(0, 0), 0.25f);
  EXPECT_FLOAT_EQ(At(3, 0), 0.5f * (ContourProfile(0.5f, 2) * 0.5f));
  EXPECT_EQ(target.Row(10)[10].a, 1);
}

TEST_F(RadialBlendTest, BlendsInTheGivenMode) {
  target.SetSize(21, 21, Px(0.5f, 0.5f, 0.5f, 1));
  source.SetSize(21, 21, Px(0.5f, 0.5f, 0.5f, 1));
  ASSERT_TRUE(Blend(1, 6, bmMultiply));
  // Multiply gives 0.5 × 0.5 = 0.25. BlendMode() afterwards reports the mode just used.
  EXPECT_EQ(At(0, 0), 0.25f);
  EXPECT_EQ(BlendMode(), bmMultiply);
}

TEST_F(RadialBlendTest, NothingWithoutOpacityOrImages) {
  THdrImage before, empty;
  before.Assign(&target);
  // These all return false: zero opacity, a null or empty source, an empty target, and an offset
  // of 30 that puts the source beyond the target. Radius 0 returns true yet changes nothing.
  EXPECT_FALSE(Blend(0));
  EXPECT_FALSE(RadialBlend(nullptr, {0, 0, 5, 5}, &target, 0, 0, 1, 2, centre, 6, UnboundedRect, bmNormal));
  EXPECT_FALSE(RadialBlend(&empty, {0, 0, 5, 5}, &target, 0, 0, 1, 2, centre, 6, UnboundedRect, bmNormal));
  EXPECT_FALSE(RadialBlend(&source, {0, 0, 5, 5}, &empty, 0, 0, 1, 2, centre, 6, UnboundedRect, bmNormal));
  EXPECT_FALSE(RadialBlend(&source, {0, 0, 5, 5}, &target, 30, 0, 1, 2, centre, 6, UnboundedRect, bmNormal));
  EXPECT_TRUE(Blend(1, 0));
  EXPECT_EQ(FirstDifference(target, before), "");
}

// The source lands as CopyRect places it, and only inside clip.
TEST_F(RadialBlendTest, PlacesTheSourceLikeCopyRectWithinClip) {
  FillPattern(source, 30, 30);
  THdrImage before;
  before.Assign(&target);
  const TRect clip{8, 0, 21, 21};
  ASSERT_TRUE(RadialBlend(&source, {5, 7, 20, 20}, &target, 3, 4, 1, 2, centre, 6, clip, bmNormal));
  // The source rectangle's origin (5, 7) lands at (3, 4), so target pixel (10, 10) reads source
  // pixel (12, 13).
  const THdrPixel& s = source.Row(7 + 10 - 4)[5 + 10 - 3];
  EXPECT_TRUE(SameColor(target.Row(10)[10], s));
  // Passing false compares only outside the clip.
  EXPECT_EQ(FirstDifference(target, before, clip, false), "");
}

TEST(RadialSource, SquareAroundTheCentreClippedToTheImage) {
  THdrImage image;
  Fill(image, 100, 80, Px(0.5f, 0.5f, 0.5f));
  // The square is the centre ± radius, here 40..60 by 30..50. Near a corner it is cut to 0..15 and
  // 65..80.
  EXPECT_EQ(RadialSquare(image, {50, 40}, 10), (TRect{40, 30, 60, 50}));
  EXPECT_EQ(RadialSquare(image, {5, 75}, 10), (TRect{0, 65, 15, 80}));
  EXPECT_EQ(RadialSquare(image, {50, 40}, 0), TRect{});
  // Even with the centre and radius near the int limit, the square still clips to the whole image.
  EXPECT_EQ(RadialSquare(image, {2000000000, 40}, 2000000000), (TRect{0, 0, 100, 80}));
}

TEST(RadialSource, EachFilterProcessesTheCopyOnly) {
  THdrImage image, before, source;
  FillPattern(image, 60, 50);
  before.Assign(&image);
  const TPoint centre{20, 30};
  TRadialAdjust adjust;
  adjust.luminosity = 0.2f;
  adjust.gamma = 1.5f;
  // The loop runs through every filter and one value past the last, which falls to the default
  // branch and, like rfNone, leaves the copy unfiltered.
  for (int filter = rfNone; filter <= rfMicroDetails + 1; ++filter) {
    const TRect square = PrepareRadialSource(image, centre, 8, filter, adjust, source);
    // Centre (20, 30) with radius 8 gives a 16 by 16 square spanning 12..28 by 22..38.
    ASSERT_EQ(square, (TRect{12, 22, 28, 38}));
    EXPECT_EQ(FirstDifference(image, before), "");
    THdrImage expected;
    expected.SetSize(16, 16);
    THdrImage::CopyRect(&image, square, &expected, 0, 0, UnboundedRect);
    const TRect all = expected.BoundsRect();
    // Each filter's expected copy is made by running the same operation directly on a plain copy
    // of the square.
    switch (filter) {
      case rfHighlights: expected.FillRectColor(all, Px(1, 1, 1, 1), 1); break;
      case rfShadows: expected.FillRectColor(all, Px(0, 0, 0, 1), 1); break;
      case rfAdjust:
        AdjustLuminosity(expected, all, 0.2f);
        GammaCorrect(expected, all, 1.5f);
        break;
      case rfToneMapping: ToneMapGlobal(expected, toJimAndRichard, false, 0, all); break;
      case rfSoften: GaussianBlurFast(expected, all, 5, 0); break;
      case rfMicroDetails: MicroDetails(expected, false, all, 7, 1); break;
      default: break;
    }
    EXPECT_EQ(FirstDifference(source, expected), "") << "filter " << filter;
  }
  // A centre far outside the image leaves the source empty.
  PrepareRadialSource(image, {-50, -50}, 8, rfSoften, adjust, source);
  EXPECT_TRUE(source.IsEmpty());
}

}  // namespace
