/*
 * Checks ToneMapGlobal and ToneMapLocal pixel by pixel against reference versions written here.
 * ReferenceShift raises a rectangle until its lowest colour channel is zero. ReferenceGlobal then
 * applies reference::Global either per channel or through the mean of the three channels.
 * ReferenceLocal applies reference::Local with an edge-keeping mean taken over a cross of
 * neighbours. FillHdr supplies content with negatives, values above 1, an edge and texture, and
 * FirstDifference returning an empty string means the images agree. Further tests cover half-stop
 * exposure, pixels outside the rectangle, alpha, edges, progress reports, degenerate input and NaN
 * or infinity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ProgressLog.h"
#include "ToneReference.h"
#include "process/ToneMap.h"
#include "support/TestImages.h"

namespace {

// High-dynamic-range content: black, negatives, values up to about 6, edges and texture.
void FillHdr(THdrImage& image, int width, int height) {
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The left half sits near 0.15 and the right near 1.4, giving the local mean a vertical edge
      // to respect.
      const float edge = x < width / 2 ? 0.15f : 1.4f;
      // Channels are b, g, r, a. Blue adds texture in steps of 0.1 over a five-pixel cycle, green
      // swings between 0 and 6 on a sine, red runs from -0.1 to 0.525 and so brings negatives, and
      // alpha cycles through 0, 0.5 and 1.
      image.Row(y)[x] = Px(edge + 0.1f * float((x * 7 + y * 3) % 5), 3 + 3 * std::sin(x * 0.9f + y * 0.5f),
                           float((x + 2 * y) % 6) / 8 - 0.1f, float((x + y) % 3) / 2);
    }
  image.Row(1)[1] = Px(0, 0, 0, 1);
}

void ReferenceShift(THdrImage& image, const TRect& rect) {
  // Starting at 0 means only a negative channel lowers the shift, so a rectangle without negatives
  // is left unchanged. Alpha takes no part.
  float lowest = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const THdrPixel& p = image.Row(y)[x];
      lowest = std::min({lowest, p.b, p.g, p.r});
    }
  // A second pass, because the minimum must be complete before any pixel moves.
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      THdrPixel& p = image.Row(y)[x];
      p.b -= lowest;
      p.g -= lowest;
      p.r -= lowest;
    }
}

// Luminance here is the plain average of b, g and r, with no channel weights.
float Mean3(const THdrPixel& p) { return (p.b + p.g + p.r) / 3; }

// One factor for all three channels, each clamped at 1 on its own.
void ScaleColour(THdrPixel& p, float s) {
  p.b = reference::AtMost1(p.b * s);
  p.g = reference::AtMost1(p.g * s);
  p.r = reference::AtMost1(p.r * s);
}

// Shift, then multiply by the exposure factor k before the curve. In luminance mode all three
// channels are scaled by curve(k * mean) / mean, and pixels whose mean is zero keep their values.
void ReferenceGlobal(THdrImage& image, int op, bool luminance, std::int8_t exposure, const TRect& rect) {
  ReferenceShift(image, rect);
  const float k = ExposureFactor(exposure);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      THdrPixel& p = image.Row(y)[x];
      if (!luminance) {
        p.b = reference::Global(op, k * p.b);
        p.g = reference::Global(op, k * p.g);
        p.r = reference::Global(op, k * p.r);
      } else if (const float l = Mean3(p); l != 0) {
        // E.g. a mean of 0.5 that the curve maps to 0.6 multiplies every channel by 1.2, so the
        // colour ratios survive unless a channel clamps.
        ScaleColour(p, reference::Global(op, k * l) / l);
      }
    }
}

// Every pixel from the unprocessed (shifted) picture: the cross of radius r around it,
// neighbours within 0.3 of it weighted by (r - |d|)^1.69 + 1, horizontal arm first.
void ReferenceLocal(THdrImage& image, int op, bool luminance, std::int8_t exposure, const TRect& rect,
                    float radius) {
  ReferenceShift(image, rect);
  THdrImage original;
  // The copy is taken after the shift, so neighbours are read as shifted but not yet mapped, while
  // results go into image.
  original.Assign(&image);
  const float k = ExposureFactor(exposure);
  // A radius of 2.5 reaches 3 pixels each way. The weights use this rounded-up r, so the arm ends
  // weigh 0^1.69 + 1 = 1 and the centre 3^1.69 + 1.
  const int r = int(std::ceil(radius));
  // Coordinates are clamped to the rectangle, not the image, so border pixels of rect repeat
  // outward and nothing outside rect enters the mean.
  auto at = [&](int x, int y) -> const THdrPixel& {
    return original.Row(std::clamp(y, rect.top, rect.bottom - 1))[std::clamp(x, rect.left, rect.right - 1)];
  };
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const THdrPixel& c = original.Row(y)[x];
      float sum[3] = {0, 0, 0}, weights = 0;
      auto admit = [&](const THdrPixel& n, int d) {
        const float w = Power(float(r - std::abs(d)), 1.69f) + 1;
        // Luminance mode compares channel means; colour mode needs every channel within 0.3. For
        // finite values the centre, met at d = 0, passes its own test, so weights stays above
        // zero.
        const bool near = luminance ? std::fabs(Mean3(n) - Mean3(c)) <= 0.3f
                                    : std::fabs(n.b - c.b) <= 0.3f && std::fabs(n.g - c.g) <= 0.3f &&
                                          std::fabs(n.r - c.r) <= 0.3f;
        if (!near) return;
        // In luminance mode sum[0] gathers the neighbours' means, and only sum[0] is read
        // afterwards.
        sum[0] += w * (luminance ? Mean3(n) : n.b);
        sum[1] += w * n.g;
        sum[2] += w * n.r;
        weights += w;
      };
      // Both arms include d = 0, so the centre pixel is counted twice, once per arm.
      for (int d = -r; d <= r; ++d) admit(at(x + d, y), d);
      for (int d = -r; d <= r; ++d) admit(at(x, y + d), d);
      THdrPixel& p = image.Row(y)[x];
      if (!luminance) {
        // The mean is exposed by the same k as the value it is compared with.
        p.b = reference::Local(op, k * c.b, k * (sum[0] / weights));
        p.g = reference::Local(op, k * c.g, k * (sum[1] / weights));
        p.r = reference::Local(op, k * c.r, k * (sum[2] / weights));
      } else if (const float l = Mean3(c); l != 0) {
        ScaleColour(p, reference::Local(op, k * l, k * (sum[0] / weights)) / l);
      }
    }
}

TEST(ToneMap, ExposureCountsHalfStops) {
  struct Case {
    std::int8_t exposure;
    float factor;
  };
  // Each step is a half stop, a factor of 2^(1/2): 2 gives 2, -128 gives 2^-64 and 127 gives 2^63
  // times the square root of 2.
  for (const Case& c : {Case{0, 1}, {2, 2}, {-2, 0.5f}, {1, 1.41421354f}, {-1, 0.70710677f}, {8, 16}, {-8, 0.0625f},
                        {-128, 0x1p-64f}, {127, 0x1p63f * 1.41421354f}})
    EXPECT_FLOAT_EQ(ExposureFactor(c.exposure), c.factor) << int(c.exposure);
  // A whole stop must come out exact, not just within four units in the last place.
  EXPECT_EQ(ExposureFactor(2), 2);
}

TEST(ToneMap, GlobalFormFollowsTheDefinition) {
  // The rectangle leaves a one-pixel border of the 12 by 9 image, and the border is compared too,
  // so it must stay untouched.
  const TRect rect{1, 1, 11, 8};
  // Code 7 falls to the reference's default branch, so an unknown operator must behave like
  // linear.
  for (int op : {int(toLinear), int(toGamma), int(toReinhard), int(toJimAndRichard), 7})
    for (bool luminance : {false, true})
      for (std::int8_t exposure : {0, 2, -3}) {
        THdrImage image, expected;
        FillHdr(image, 12, 9);
        expected.Assign(&image);
        ToneMapGlobal(image, op, luminance, exposure, rect);
        ReferenceGlobal(expected, op, luminance, exposure, rect);
        EXPECT_EQ(FirstDifference(image, expected), "")
            << "operator " << op << (luminance ? ", luminance" : "") << ", exposure " << int(exposure);
      }
}

TEST(ToneMap, LocalFormFollowsTheDefinition) {
  // Right edge 12 in a 13-wide image and top edge 0, so the local mean is clamped at a rectangle
  // side and at the image's top.
  const TRect rect{1, 0, 12, 8};
  for (int op : {toLinear, toGamma, toReinhard, toJimAndRichard})
    for (bool luminance : {false, true})
      for (float radius : {1.0f, 2.5f}) {
        THdrImage image, expected;
        FillHdr(image, 13, 9);
        expected.Assign(&image);
        ToneMapLocal(image, op, luminance, 1, rect, radius);
        ReferenceLocal(expected, op, luminance, 1, rect, radius);
        EXPECT_EQ(FirstDifference(image, expected), "")
            << "operator " << op << (luminance ? ", luminance" : "") << ", radius " << radius;
      }
}

TEST(ToneMap, LinearWithoutExposureLeavesAnOrdinaryPictureAlone) {
  THdrImage image, before;
  FillPattern(image, 9, 7);
  before.Assign(&image);
  // With exposure 0 the factor is 1, and linear changes a value only by the shift or the clamp at
  // 1, so the pattern must come back bit for bit from both forms.
  ToneMapGlobal(image, toLinear, false, 0, UnboundedRect);
  EXPECT_EQ(FirstDifference(image, before), "");
  ToneMapLocal(image, toLinear, false, 0, UnboundedRect, 2);
  EXPECT_EQ(FirstDifference(image, before), "");
}

TEST(ToneMap, NegativeValuesShiftTheRectangleUpFirst) {
  THdrImage image(3, 1);
  image.Row(0)[0] = Px(-0.25f, 0.5f, 0.1f);
  image.Row(0)[1] = Px(0.2f, 0.9f, 0.3f);
  image.Row(0)[2] = Px(-4, -4, -4, 0.5f);  // outside the rectangle: no part in its minimum
  ToneMapGlobal(image, toLinear, false, 0, {0, 0, 2, 1});
  // The lowest channel in the rectangle is -0.25, so 0.25 is added to every channel: 0.9 becomes
  // 1.15 and clamps to 1, and 0.2 becomes 0.45.
  const float expected[2][3] = {{0, 0.75f, 0.35f}, {0.45f, 1, 0.55f}};
  for (int x = 0; x < 2; ++x) {
    EXPECT_FLOAT_EQ(image.Row(0)[x].b, expected[x][0]);
    EXPECT_FLOAT_EQ(image.Row(0)[x].g, expected[x][1]);
    EXPECT_FLOAT_EQ(image.Row(0)[x].r, expected[x][2]);
  }
  EXPECT_EQ(image.Row(0)[2].b, -4);
}

TEST(ToneMap, LuminanceModeKeepsBlackAndColourRatios) {
  THdrImage image(3, 1);
  // The mean is zero, so this pixel, alpha included, must stay as it is.
  image.Row(0)[0] = Px(0, 0, 0, 0.5f);
  image.Row(0)[1] = Px(0.1f, 0.2f, 0.4f);
  // The mean is about 1 and gamma(1) is 1, so the scale is near 1 and red at 2.4 clips.
  image.Row(0)[2] = Px(0.2f, 0.4f, 2.4f);
  ToneMapGlobal(image, toGamma, true, 0, UnboundedRect);
  const THdrPixel black = image.Row(0)[0], dim = image.Row(0)[1], bright = image.Row(0)[2];
  EXPECT_TRUE(SameColor(black, Px(0, 0, 0, 0.5f)));
  EXPECT_FLOAT_EQ(dim.g / dim.b, 2);
  EXPECT_FLOAT_EQ(dim.r / dim.b, 4);
  EXPECT_GT(dim.b, 0.1f);  // gamma brightens
  EXPECT_EQ(bright.r, 1);  // the channel that reaches 1 stops there, the others keep scaling
  EXPECT_FLOAT_EQ(bright.g / bright.b, 2);
}

TEST(ToneMap, AlphaAndThePixelsOutsideStayAsTheyWere) {
  const TRect rect{2, 1, 8, 6};
  for (bool local : {false, true}) {
    THdrImage image, before;
    FillHdr(image, 10, 7);
    before.Assign(&image);
    if (local) ToneMapLocal(image, toReinhard, false, 0, rect, 2);
    else ToneMapGlobal(image, toReinhard, false, 0, rect);
    EXPECT_EQ(FirstDifference(image, before, rect, false), "") << local;
    // Colours inside the rectangle change, but their alpha must not.
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) EXPECT_EQ(image.Row(y)[x].a, before.Row(y)[x].a);
  }
}

TEST(ToneMap, BilateralMeanTakesOnlyItsOwnSideOfAnEdge) {
  // Left 0.2, right 0.9: a jump of 0.7 keeps the sides apart; a jump of 0.2 does not.
  auto mapStep = [](THdrImage& image, float right) {
    image.SetSize(12, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 12; ++x) image.Row(y)[x] = Px(x < 6 ? 0.2f : right, 0.5f, 0.5f);
    // Radius 3 in colour mode; green and red are equal everywhere, so only the blue jump decides
    // which neighbours pass the 0.3 test.
    ToneMapLocal(image, toGamma, false, 0, UnboundedRect, 3);
  };
  THdrImage sharp, soft;
  mapStep(sharp, 0.9f);
  // Column 5 is the last of the left side. Its right neighbours fail the 0.3 test, so its mean,
  // like that of column 0, is the uniform 0.2.
  EXPECT_FLOAT_EQ(sharp.Row(2)[5].b, sharp.Row(2)[0].b);
  EXPECT_FLOAT_EQ(sharp.Row(2)[6].b, sharp.Row(2)[11].b);
  mapStep(soft, 0.4f);
  // A jump of 0.2 passes the test, so column 5 averages in brighter pixels and maps differently
  // from column 0.
  EXPECT_GT(std::fabs(soft.Row(2)[5].b - soft.Row(2)[0].b), 0.01f);
}

TEST(ToneMap, LocalFormReportsEachRow) {
  THdrImage image;
  FillHdr(image, 8, 9);
  TProgressLog log;
  // The rectangle spans rows 2 to 7, so six steps are expected, numbered from 0 rather than by
  // image row.
  ToneMapLocal(image, toJimAndRichard, true, 0, {0, 2, 8, 8}, 1);
  ASSERT_EQ(log.stages.size(), 1u);
  EXPECT_EQ(log.stages[0].steps, 6);
  EXPECT_EQ(log.stages[0].positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(log.stages[0].ended);
}

TEST(ToneMap, NothingToDoLeavesThePictureAlone) {
  THdrImage image, before;
  FillHdr(image, 6, 5);
  before.Assign(&image);
  // A zero or NaN radius, a rectangle of zero width, and one lying wholly right of the
  // 6-pixel-wide image must all change nothing.
  ToneMapLocal(image, toGamma, false, 0, UnboundedRect, 0);
  ToneMapLocal(image, toGamma, false, 0, UnboundedRect, std::numeric_limits<float>::quiet_NaN());
  ToneMapLocal(image, toGamma, false, 0, {2, 2, 2, 4}, 2);
  ToneMapGlobal(image, toGamma, false, 0, {10, 0, 20, 5});
  EXPECT_EQ(FirstDifference(image, before), "");
  THdrImage empty;
  ToneMapGlobal(empty, toGamma, true, 0, UnboundedRect);
  ToneMapLocal(empty, toGamma, true, 0, UnboundedRect, 3);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ToneMap, DamagedValuesDoNotDisturbTheOthers) {
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN(), Inf = std::numeric_limits<float>::infinity();
  for (int op : {toLinear, toGamma, toReinhard, toJimAndRichard}) {
    THdrImage image, clean;
    FillPattern(image, 6, 4);
    clean.Assign(&image);
    clean.Row(0)[0] = Px(0.2f, 0.2f, 0.5f);
    // Pixel (0, 0) carries NaN and infinity; the other pixels must come out as if it were finite.
    image.Row(0)[0] = Px(NaN, Inf, 0.5f);
    ToneMapGlobal(image, op, false, 0, UnboundedRect);
    ToneMapGlobal(clean, op, false, 0, UnboundedRect);
    // Columns 1 to 5 must match the clean picture.
    EXPECT_EQ(FirstDifference(image, clean, {1, 0, 6, 4}), "") << op;
    // Red at 0.5 must map as in the clean picture even though the pixel's other channels are
    // damaged.
    EXPECT_EQ(image.Row(0)[0].r, clean.Row(0)[0].r) << op;
  }
}

}  // namespace
