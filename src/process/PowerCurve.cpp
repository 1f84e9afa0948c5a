#include "process/PowerCurve.h"

#include <cmath>
#include <limits>

// x = 2^e * m with m in [1, 2); m = (1 + t) / inverse for the segment of m's leading bits,
// |t| <= 2^-11, so x^y = 2^(e y) * inverse^-y * (1 + t)^y, the last by five series terms.
TPowerCurve::TPowerCurve(double exponent) {
  const long double y = exponent;
  const bool usable = std::fabs(y) <= 4;
  // Zero and subnormal x (biased exponent 0), infinities and NaN (2047) and negative x
  // (sign bit set) keep NaN.
  scales.fill(std::numeric_limits<double>::quiet_NaN());
  for (int biased = 1; usable && biased < 2047; ++biased) {
    const double scale = double(std::exp2((biased - 1023) * y));
    if (std::isnormal(scale)) scales[biased] = scale;
  }
  for (int i = 0; i < Segments; ++i) {
    inverses[i] = double(1 / (1 + (i + 0.5L) / Segments));
    segmentPowers[i] = double(std::pow(static_cast<long double>(inverses[i]), -y));
  }
  long double coefficient = 1;
  for (std::size_t k = 0; k < series.size(); ++k) {
    series[k] = double(coefficient);
    coefficient *= (y - k) / (k + 1);
  }
}
