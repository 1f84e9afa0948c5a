/*
 * Checks the pixel helpers: float channels to 8- and 16-bit integers with round-half-to-even and
 * clamping, Power on non-positive bases, the packed colour layout, and how the blend functions
 * move colour and alpha.
 */
#include <gtest/gtest.h>

#include <limits>

#include "image/Pixel.h"

namespace {

// Infinities and NaN test the limits: NaN maps to 0, positive infinity to the top value and
// negative infinity to 0.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(Pixel, FloatToByteRoundsHalfToEvenAndLimits) {
  struct Case { float in; int out; };
  // 0.5 × 255 = 127.5 and 0.1 × 255 = 25.5 both sit halfway, so they go to the even neighbours 128
  // and 26.
  for (const Case& c : {Case{0.5f, 128}, {-0.2f, 0}, {7.0f, 255}, {1.0f, 255}, {0.0f, 0}, {0.1f, 26},
                        {NaN, 0}, {Inf, 255}, {-Inf, 0}})
    EXPECT_EQ(FloatToByte(c.in), c.out) << c.in;
}

TEST(Pixel, WordAndScaledByteFollowTheSameRules) {
  EXPECT_EQ(FloatToWord(0.5f), 32768);  // 32767.5 goes to the even neighbour
  EXPECT_EQ(FloatToWord(NaN), 0);
  EXPECT_EQ(FloatToWord(Inf), 65535);
  // 255 × 0.5 = 127.5 rounds to 128; a NaN factor gives 0, and a factor of 3 leaves 200 unchanged
  // rather than raising it.
  EXPECT_EQ(ScaleByte(255, 0.5f), 128);
  EXPECT_EQ(ScaleByte(200, NaN), 0);
  EXPECT_EQ(ScaleByte(200, 3.0f), 200);
}

TEST(Pixel, PowerIsZeroForNonPositiveBases) {
  EXPECT_EQ(Power(0, 2), 0);
  EXPECT_EQ(Power(-4, 0.5f), 0);
  EXPECT_EQ(Power(0.3f, 1), 0.3f);
  EXPECT_FLOAT_EQ(Power(4, 0.5f), 2);
}

TEST(Pixel, PackedColoursKeepRedInTheLowByte) {
  // In 0x80FF0033 the low byte 0x33 is red, then green 0x00, blue 0xFF and alpha 0x80 at the top;
  // HdrToColor packs them back the same way.
  const THdrPixel p = ColorToHdr(0x80FF0033);
  EXPECT_FLOAT_EQ(p.r, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(p.g, 0);
  EXPECT_FLOAT_EQ(p.b, 1);
  EXPECT_FLOAT_EQ(p.a, 0x80 / 255.0f);
  EXPECT_EQ(HdrToColor(p), 0x80FF0033u);
}

TEST(Pixel, BlendOverFollowsTheAlphaOfBothPixels) {
  // The fields are listed blue, green, red, alpha, so red has its third field set.
  const THdrPixel red{0, 0, 1, 1};
  struct Case { THdrPixel start; THdrPixel color; float opacity; THdrPixel expected; };
  // With n = a + t × (1 − a), the transparent case gives n = 0.4 and t / n = 1, so the colour is
  // taken whole.
  const Case cases[] = {
      {{0, 0, 0, 1}, red, 0, {0, 0, 0, 1}},                 // nothing to paint
      {{0, 0, 0, 0.2f}, red, 1, {0, 0, 1, 1}},              // full strength copies
      {{0, 0, 0, 1}, red, 0.25f, {0, 0, 0.25f, 1}},         // opaque pixel: colour moves, alpha stays
      {{0, 0, 0, 0.5f}, red, 0.5f, {0, 0, 2 / 3.0f, 0.75f}},  // n = 0.75, moved by t / n
      {{1, 1, 1, 0}, red, 0.4f, {0, 0, 1, 0.4f}},           // transparent pixel takes the colour
  };
  for (const Case& c : cases) {
    THdrPixel p = c.start;
    BlendOver(p, c.color, c.opacity);
    EXPECT_NEAR(p.b, c.expected.b, 1e-6);
    EXPECT_NEAR(p.g, c.expected.g, 1e-6);
    EXPECT_NEAR(p.r, c.expected.r, 1e-6);
    EXPECT_NEAR(p.a, c.expected.a, 1e-6);
  }
}

TEST(Pixel, BlendColorLeavesAlphaAndLerpPixelMovesIt) {
  THdrPixel p{0, 0, 0, 0.3f};
  // The colour channels move halfway to 1 while alpha stays 0.3; LerpPixel below moves alpha as
  // well, from 0 to 0.5.
  BlendColor(p, {1, 1, 1, 0.5f}, 1);
  EXPECT_FLOAT_EQ(p.b, 0.5f);
  EXPECT_FLOAT_EQ(p.a, 0.3f);
  THdrPixel q{0, 0, 0, 0};
  LerpPixel(q, {1, 1, 1, 1}, 0.5f);
  EXPECT_FLOAT_EQ(q.a, 0.5f);
}

}  // namespace
