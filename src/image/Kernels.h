#pragma once
// The interpolation kernels K(t): the weight of a pixel at distance t from the sampled
// position. The sampler and the resampler share these formulas.

#include <cmath>

#include "image/ExactFloat.h"

using TKernel = float (*)(float);

// The interpolations in the order of the interface lists. The resampler numbers them so; the
// sampler's modes are one higher, its mode 0 being a second "nearest".
enum TInterpolation : int {
  ipNearest = 0,
  ipBilinear,
  ipHermite,
  ipBell,
  ipBicubic,
  ipSpline,
  ipLagrange,
  ipMitchell,
  ipLanczos,
};
constexpr int SamplerMode(TInterpolation interpolation) { return int(interpolation) + 1; }

// Not the float nearest to pi: the Lanczos window is built on this value in both factors.
inline constexpr float LanczosPi = 3.1416f;

inline float BoxKernel(float t) { return t > -0.5f && t <= 0.5f ? 1.0f : 0.0f; }

inline float BilinearKernel(float t) {
  const float u = std::abs(t);
  return u < 1 ? 1 - u : 0;
}

inline float HermiteKernel(float t) {
  const float u = std::abs(t);
  return u < 1 ? (2 * u - 3) * u * u + 1 : 0;
}

inline float BellKernel(float t) {
  const float u = std::abs(t);
  if (u < 0.5f) return 0.75f - u * u;
  if (u < 1.5f) return 0.5f * (u - 1.5f) * (u - 1.5f);
  return 0;
}

inline float BicubicKernel(float t) {
  const float u = std::abs(t);
  if (u < 1) return (u * u - u - 1) * (u - 1);
  if (u < 2) return -(u - 2) * (u - 2) * (u - 1);
  return 0;
}

inline float SplineKernel(float t) {
  const float u = std::abs(t);
  if (u < 1) return 0.5f * u * u * u - u * u + 2.0f / 3;
  if (u < 2) return (2 - u) * (2 - u) * (2 - u) / 6;
  return 0;
}

inline float LagrangeKernel(float t) {
  const float u = std::abs(t);
  if (u < 1) return (u - 1) * (u + 1) * (u - 2) / 2;
  if (u < 2) return -(u - 1) * (u - 2) * (u - 3) / 6;
  return 0;
}

inline float MitchellKernel(float t) {
  const float u = std::abs(t);
  if (u < 1) return 7 * u * u * u / 6 - 2 * u * u + 8.0f / 9;
  if (u < 2) return 2 * u * u - 10 * u / 3 - 7 * u * u * u / 18 + 16.0f / 9;
  return 0;
}

// s(u) s(u / p) with s(v) = sin(p v) / (p v); in the second factor p cancels to sin(u) / u.
// The products of two floats are exact in double as in extended precision, so both evaluate
// the sines of the same arguments.
inline float LanczosKernel(float t) {
  const float u = std::abs(t);
  if (u == 0) return 1;
  if (!(u < 3)) return 0;
  const double pu = double(LanczosPi) * u;
  const double estimate = std::sin(pu) / pu * (std::sin(double(u)) / u);
  return SettleToFloat(estimate, [u] {
    const long double x = static_cast<long double>(LanczosPi) * u;
    return static_cast<float>(std::sin(x) / x * (std::sin(static_cast<long double>(u)) / u));
  });
}
