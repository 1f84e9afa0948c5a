#pragma once
// Fast powers that still round exactly like the extended-precision formulas.
//
// The tone operators and the logarithmic details are defined as exp/ln evaluated in long
// double and rounded to float. That costs about a hundred nanoseconds per value; a double
// evaluation costs a few. Both lie far closer to the true value than a float step, so
// unless the double value sits right at a boundary between two floats, they round alike.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "image/ExactFloat.h"

// x^y for one fixed exponent y (|y| <= 4), relative error below 2^-47 for positive normal x
// where the result is a normal double too; NaN for every other x, and for other exponents.
class TPowerCurve {
 public:
  explicit TPowerCurve(double exponent);

  double operator()(double x) const {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t segment = bits >> (52 - SegmentBits) & (Segments - 1);
    const double m = std::bit_cast<double>((bits & 0x000F'FFFF'FFFF'FFFF) | 0x3FF0'0000'0000'0000);
    const double t = m * inverses[segment] - 1;
    // Estrin's order keeps the chain of dependent operations short.
    const double t2 = t * t;
    const double p = (series[0] + series[1] * t) + t2 * ((series[2] + series[3] * t) + t2 * series[4]);
    return scales[bits >> 52] * segmentPowers[segment] * p;
  }

 private:
  static constexpr int SegmentBits = 10, Segments = 1 << SegmentBits;

  std::array<double, 4096> scales;             // 2^(e y) by sign and biased exponent; NaN where unusable
  std::array<double, Segments> inverses;       // 1 / the middle of each mantissa segment
  std::array<double, Segments> segmentPowers;  // inverse^-y
  std::array<double, 5> series;                // binomial coefficients of (1 + t)^y
};

// Curves with a fast path split their work into a branch-free Estimate and a Settle that
// rounds it, or falls back to the exact formula. MapValues estimates a run of values before
// settling any, which keeps many evaluations in flight at once.
template <class Curve>
concept EstimatingCurve = requires(const Curve& f, float x) { f.Settle(x, f.Estimate(x)); };
template <class Curve>
concept EstimatingPairCurve = requires(const Curve& g, float a) { g.Settle(a, a, g.Estimate(a, a)); };

// Runs of this many values are estimated before any is settled.
inline constexpr int EstimateRun = 64;

// xs[i] = f(xs[i]) for count values.
template <class Curve>
void MapValues(const Curve& f, float* xs, int count) {
  if constexpr (EstimatingCurve<Curve>) {
    double estimates[EstimateRun];
    for (int start = 0; start < count; start += EstimateRun) {
      const int n = std::min(EstimateRun, count - start);
      for (int i = 0; i < n; ++i) estimates[i] = f.Estimate(xs[start + i]);
      for (int i = 0; i < n; ++i) xs[start + i] = f.Settle(xs[start + i], estimates[i]);
    }
  } else {
    for (int i = 0; i < count; ++i) xs[i] = f(xs[i]);
  }
}

// as[i] = g(as[i], bs[i]) for count pairs.
template <class Curve>
void MapValuePairs(const Curve& g, float* as, const float* bs, int count) {
  if constexpr (EstimatingPairCurve<Curve>) {
    double estimates[EstimateRun];
    for (int start = 0; start < count; start += EstimateRun) {
      const int n = std::min(EstimateRun, count - start);
      for (int i = 0; i < n; ++i) estimates[i] = g.Estimate(as[start + i], bs[start + i]);
      for (int i = 0; i < n; ++i) as[start + i] = g.Settle(as[start + i], bs[start + i], estimates[i]);
    }
  } else {
    for (int i = 0; i < count; ++i) as[i] = g(as[i], bs[i]);
  }
}
