/*
 * Checks the tone curves against the long-double definitions in the reference namespace. It
 * compares them bit for bit over hundreds of thousands of generated inputs, and also at
 * hand-picked points, at their bounds, over runs mapped by MapValues and MapValuePairs, and on
 * non-finite input. SpreadFloats supplies reproducible inputs from a fixed seed. Same compares bit
 * patterns, so any rounding difference counts. Unsettled shows that the gamma and Reinhard
 * estimates sometimes need their exact fallback, so the bitwise agreement is not reached by the
 * fast path alone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ToneReference.h"
#include "process/ToneCurves.h"

namespace {

// Deterministic floats spread over [2^lowExponent, 2^highExponent).
std::vector<float> SpreadFloats(int count, int lowExponent, int highExponent) {
  std::vector<float> values;
  // The seed is fixed, so calls with the same exponents give the same sequence every run, and a
  // longer call begins with the values of a shorter one.
  std::uint32_t h = 12345;
  for (int i = 0; i < count; ++i) {
    // Linear congruential step; unsigned arithmetic wraps modulo 2^32, which is defined behaviour.
    h = h * 1664525u + 1013904223u;
    // Bits 8 and up pick the exponent uniformly in [lowExponent, highExponent); -40 and 12 give 52
    // possible exponents. highExponent must exceed lowExponent, or the modulus is zero.
    const int e = lowExponent + int((h >> 8) % std::uint32_t(highExponent - lowExponent));
    // The low 23 bits over 2^23 give a fraction in [0, 1), so the mantissa lies in [1, 2) and
    // every value is positive, in [2^e, 2^(e+1)).
    values.push_back(std::ldexp(1 + float(h & 0x7F'FFFF) / 0x80'0000, e));
  }
  return values;
}

// Equal bits, not equal values: -0 differs from +0, and a difference of one unit in the last place
// fails, unlike EXPECT_FLOAT_EQ.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// How many values a curve's estimate could not settle alone: proof that the exact path ran.
template <class Curve>
int Unsettled(const Curve& f, const std::vector<float>& xs) {
  int count = 0;
  // The lambda counts its own calls. Only positive x are passed, which is every value SpreadFloats
  // yields.
  for (float x : xs)
    if (x > 0) SettleToFloat(f.Estimate(x), [&] { return float(++count); });
  return count;
}

// Four global operators over 600000 inputs from 2^-40 to 2^12; wrong counts, per operator code 0
// to 3, the results whose bits differ from reference::Global.
TEST(ToneCurves, GlobalCurvesRoundExactlyLikeTheirDefinition) {
  const std::vector<float> xs = SpreadFloats(600000, -40, 12);
  const TGammaCurve gamma;
  const TReinhardCurve reinhard;
  int wrong[4] = {0, 0, 0, 0};
  for (float x : xs) {
    wrong[0] += !Same(TLinearCurve{}(x), reference::Global(0, x));
    wrong[1] += !Same(gamma(x), reference::Global(1, x));
    wrong[2] += !Same(reinhard(x), reference::Global(2, x));
    wrong[3] += !Same(TJimRichardCurve{}(x), reference::Global(3, x));
  }
  for (int op = 0; op < 4; ++op) EXPECT_EQ(wrong[op], 0) << "operator " << op;
  // Bitwise agreement could come from the estimate alone; a positive count shows the exact path
  // also ran on these inputs.
  EXPECT_GT(Unsettled(gamma, xs), 0);
  EXPECT_GT(Unsettled(reinhard, xs), 0);
}

TEST(ToneCurves, LocalCurvesRoundExactlyLikeTheirDefinition) {
  // bs repeats as and adds one more value, so bs[i + 1] exists even for the last i.
  const std::vector<float> as = SpreadFloats(300000, -20, 6), bs = SpreadFloats(300001, -20, 6);
  const TLocalGammaCurve gamma;
  const TLocalReinhardCurve reinhard;
  int wrong[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < as.size(); ++i) {
    // Means mostly close to the value, as on real pictures, and some anywhere.
    const float a = as[i], b = i % 4 ? a * (1 + (bs[i] - 1) / 64) : bs[i + 1];
    wrong[0] += !Same(TLocalLinearCurve{}(a, b), reference::Local(0, a, b));
    wrong[1] += !Same(gamma(a, b), reference::Local(1, a, b));
    wrong[2] += !Same(reinhard(a, b), reference::Local(2, a, b));
    wrong[3] += !Same(TLocalJimRichardCurve{}(a, b), reference::Local(3, a, b));
  }
  for (int op = 0; op < 4; ++op) EXPECT_EQ(wrong[op], 0) << "operator " << op;
}

TEST(ToneCurves, ValuesAtChosenPoints) {
  const TGammaCurve gamma;
  const TReinhardCurve reinhard;
  struct Case {
    const char* name;
    float got, expected;
  };
  // Linear clamps only from above, so -0.2 passes through. A local curve whose value equals its
  // mean reproduces the global result, e.g. 0.25 in 0.25 gives gamma's 0.53255410. A mean of 0.003
  // is at or below the 0.004 black point, so Jim & Richard gives 0.
  const Case cases[] = {
      {"linear 0.5", TLinearCurve{}(0.5f), 0.5f},
      {"linear 3", TLinearCurve{}(3), 1},
      {"linear -0.2 stays", TLinearCurve{}(-0.2f), -0.2f},
      {"gamma 0.25", gamma(0.25f), 0.53255410f},
      {"gamma 1", gamma(1), 1},
      {"gamma 4 is limited", gamma(4), 1},
      {"gamma 0", gamma(0), 0},
      {"gamma -1", gamma(-1), 0},
      {"reinhard 0", reinhard(0), 0},
      {"reinhard 0.53", reinhard(0.53f), 0.72976304f},
      {"jim & richard 1", TJimRichardCurve{}(1), 0.87248552f},
      {"jim & richard 0.5", TJimRichardCurve{}(0.5f), 0.77670626f},
      {"local linear ignores the mean", TLocalLinearCurve{}(2, 0.1f), 1},
      {"local gamma 0.2 in 0.8", TLocalGammaCurve{}(0.2f, 0.8f), 0.22588865f},
      {"local gamma of a uniform area", TLocalGammaCurve{}(0.25f, 0.25f), 0.53255410f},
      {"local reinhard is limited", TLocalReinhardCurve{}(0.5f, 0.25f), 1},
      {"local jim & richard with a dark mean", TLocalJimRichardCurve{}(0.5f, 0.003f), 0},
      {"local jim & richard of a uniform area", TLocalJimRichardCurve{}(0.5f, 0.5f), 0.77670626f},
  };
  // Tolerance of four units in the last place; the bitwise checks are in the tests above.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.name;
}

TEST(ToneCurves, ReinhardStaysBelowOne) {
  const TReinhardCurve reinhard;
  // x / (0.53 + x) approaches 1 as x grows, but even at 2^18 the curve must not round up to 1.
  for (float x : SpreadFloats(20000, -30, 18)) EXPECT_LT(reinhard(x), 1) << x;
}

TEST(ToneCurves, JimAndRichardIsZeroUpToItsBlackPoint) {
  const float below = std::nextafter(0.004f, 0.0f);  // 0.004f itself lies just above 0.004
  for (float x : {-1.0f, 0.0f, 0.001f, below}) EXPECT_EQ(TJimRichardCurve{}(x), 0) << x;
  EXPECT_GT(TJimRichardCurve{}(0.004f), 0);
  EXPECT_LT(TJimRichardCurve{}(0.004f), 1e-8f);
}

TEST(ToneCurves, RunsMapLikeSingleValues) {
  const std::vector<float> xs = SpreadFloats(200, -10, 4), means = SpreadFloats(200, -10, 4);
  const TGammaCurve gamma;
  const TLocalReinhardCurve reinhard;
  // Lengths 0, 1, either side of 64 and 199; every count is below 200, so index count is still
  // inside the vectors.
  for (int count : {0, 1, 63, 64, 65, 199}) {
    std::vector<float> mapped(xs), pairs(xs), cheap(xs);
    MapValues(gamma, mapped.data(), count);
    MapValuePairs(reinhard, pairs.data(), means.data(), count);
    MapValues(TJimRichardCurve{}, cheap.data(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(Same(mapped[i], gamma(xs[i]))) << count << ", " << i;
      EXPECT_TRUE(Same(pairs[i], reinhard(xs[i], means[i]))) << count << ", " << i;
      EXPECT_TRUE(Same(cheap[i], TJimRichardCurve{}(xs[i]))) << count << ", " << i;
    }
    // The element just past the run must keep its input bits; cheap is checked only inside the
    // run.
    EXPECT_TRUE(Same(mapped[count], xs[count]) && Same(pairs[count], xs[count])) << "beyond the run of " << count;
  }
}

TEST(ToneCurves, NonFiniteValuesGiveDefinedResults) {
  constexpr float Inf = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(TGammaCurve{}(Inf), 1);
  EXPECT_TRUE(std::isnan(TGammaCurve{}(NaN)));
  // Infinity in x / (0.53 + x) gives inf / inf in the definition, hence NaN, while gamma clamps
  // infinity to 1.
  EXPECT_TRUE(std::isnan(TReinhardCurve{}(Inf)));
  EXPECT_TRUE(std::isnan(TLocalGammaCurve{}(0.5f, NaN)));
  EXPECT_TRUE(std::isnan(TLocalGammaCurve{}(0.5f, 0)));  // ln 0 in the definition
}

}  // namespace
