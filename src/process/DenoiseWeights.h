#pragma once
// The weights of the denoise filters. A neighbour counts by how close its value is to the
// centre's (the range weight: Gaussian for luma, triangular for chroma) times how close it
// lies (the triangle of its normalised distance, 0 without "Progressive").

#include <cmath>

#include "image/Pixel.h"
#include "process/PowerCurve.h"

// K = round((2 * details + 5)^2): a higher "Details" narrows the luma range weight.
inline int RangeConstant(int details) { return int(std::lrint(Power(float(2 * details + 5), 2))); }

// (1 - |d|)^2
inline float TriangleWeight(float d) {
  const float u = 1 - std::fabs(d);
  return u * u;
}

// exp(-K d^2), 1 for d = 0: the extended-precision exponential, through a double
// evaluation that SettleToFloat rounds alike.
class TGaussWeight {
 public:
  explicit TGaussWeight(int rangeConstant) : k(rangeConstant) {}

  float operator()(float d) const {
    if (d == 0) return 1;
    // d * d is exact in double and -k d^2 within 2^-53 of the extended value; the result
    // underflows to 0 long before that error could reach 2^-44.
    const double square = double(d) * d;
    return SettleToFloat(std::exp(-k * square),
                         [&] { return static_cast<float>(std::exp(-k * static_cast<long double>(square))); });
  }

 private:
  double k;
};
