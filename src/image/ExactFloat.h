#pragma once
// Exact single-precision results from fast double evaluations of formulas that are defined in
// extended precision: both lie far closer to the true value than a float step, so unless the
// double value sits right at a boundary between two floats, they round alike.

// The float that exact() gives by an extended-precision evaluation, taken from approx when no
// float boundary lies near it; otherwise, and for NaN, exact() decides. approx must lie within
// 2^-44 (relative) of the true value; the extended evaluations lie within 2^-50.
// Wide above both evaluations' errors.
inline constexpr double SettleBand = 0x1p-40;

template <class Exact>
float SettleToFloat(double approx, Exact exact) {
  const double slack = approx * SettleBand;
  const float low = static_cast<float>(approx - slack), high = static_cast<float>(approx + slack);
  return low == high ? low : exact();
}
