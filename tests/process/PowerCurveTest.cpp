/*
 * Checks TPowerCurve against long double std::pow and checks SettleToFloat's choice between a
 * cheap double estimate and an exact fallback. SpreadValue gives many reproducible inputs across a
 * wide exponent range. The curve must stay within a relative error of 2^-47 there. It must return
 * NaN for any input or exponent outside what it serves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "process/PowerCurve.h"

namespace {

// A deterministic spread of positive doubles over many binary orders of magnitude.
double SpreadValue(std::uint64_t i, int lowExponent, int highExponent) {
  // Multiplying by an odd constant and folding the high bits back in spreads consecutive indices
  // over unrelated bit patterns, so both the exponent and the mantissa vary from one index to the
  // next.
  std::uint64_t h = i * 0x9E37'79B9'7F4A'7C15ull;
  h ^= h >> 29;
  const int e = lowExponent + int(h % std::uint64_t(highExponent - lowExponent + 1));
  // The masked 52 bits divided by 2^52 give a fraction in [0, 1), so the mantissa lies in [1, 2)
  // and the value lies in [2^e, 2^(e+1)).
  return std::ldexp(1 + double(h >> 11 & 0xF'FFFF'FFFF'FFFF) / 0x10'0000'0000'0000, e);
}

TEST(PowerCurve, StaysWithinItsErrorBound) {
  for (double y : {double(0.4545f), double(0.4545f) - 1, 0.5, 1.0, -1.0, 2.5, 4.0, -4.0}) {
    const TPowerCurve power(y);
    double worst = 0;
    for (std::uint64_t i = 0; i < 100000; ++i) {
      const double x = SpreadValue(i, -150, 150);
      const long double truth = std::pow(static_cast<long double>(x), static_cast<long double>(y));
      worst = std::max(worst, double(std::fabs(power(x) / truth - 1)));
    }
    // 2^-47 leaves a margin below double precision, so a later rounding to float can rely on the
    // estimate away from float rounding boundaries.
    EXPECT_LT(worst, 0x1p-47) << "exponent " << y;
  }
}

TEST(PowerCurve, IsNaNWhereItCannotVouch) {
  const TPowerCurve power(0.5);
  // Zero of either sign, negatives, a subnormal, infinity and NaN are all refused, not
  // approximated.
  for (double x : {0.0, -0.0, -4.0, 1e-310, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_TRUE(std::isnan(power(x))) << x;
  EXPECT_TRUE(std::isnan(TPowerCurve(4.5)(2.0)));  // beyond the exponents the series serves
  EXPECT_TRUE(std::isnan(TPowerCurve(std::numeric_limits<double>::quiet_NaN())(2.0)));
  // 1e200 to the 4th is about 1e800, which is past the largest double.
  EXPECT_TRUE(std::isnan(TPowerCurve(4)(1e200)));  // the result would leave the double range
}

TEST(PowerCurve, SettleUsesTheEstimateOnlyFarFromRoundingBoundaries) {
  int exactCalls = 0;
  // Returning -1, which no input here would round to, shows whether a result came from the exact
  // path; the counter shows how often that path ran.
  auto exact = [&] {
    ++exactCalls;
    return -1.0f;
  };
  EXPECT_EQ(SettleToFloat(0.3, exact), 0.3f);
  EXPECT_EQ(SettleToFloat(1 + 0x1p-30, exact), 1.0f);
  EXPECT_EQ(exactCalls, 0);
  // Exactly between the floats 1 and 1 + 2^-23, and just beside it.
  EXPECT_EQ(SettleToFloat(1 + 0x1p-24, exact), -1.0f);
  EXPECT_EQ(SettleToFloat(1 + 0x1p-24 + 0x1p-45, exact), -1.0f);
  EXPECT_EQ(SettleToFloat(std::numeric_limits<double>::quiet_NaN(), exact), -1.0f);
  // The three exact calls are for the midpoint, its near neighbour and NaN.
  EXPECT_EQ(exactCalls, 3);
}

}  // namespace
