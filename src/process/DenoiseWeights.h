#pragma once
// The weights of the denoise filters. A neighbour counts by how close its value is to the
// centre's (the range weight: Gaussian for luma, triangular for chroma) times how close it
// lies (the triangle of its normalised distance, 0 without "Progressive").

#include <cmath>

#include "image/Pixel.h"
#include "process/PowerCurve.h"
#include "process/VectorExp.h"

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
    return Settle(square, std::exp(-k * square));
  }

  // out[i] = (*this)(d[i]) for count differences, two exponentials at a time; a pair whose
  // estimates both round clear of a float boundary is stored without a branch per value.
  void Weigh(const float* d, float* out, int count) const {
    using TVec2f = float __attribute__((vector_size(8)));
    int i = 0;
    for (; i + 1 < count; i += 2) {
      const TVec2d difference{d[i], d[i + 1]}, square = difference * difference;
      const TVec2d estimate = ExpOfNegative(square * -k), slack = estimate * SettleBand;
      const TVec2f low = __builtin_convertvector(estimate - slack, TVec2f);
      const TVec2f high = __builtin_convertvector(estimate + slack, TVec2f);
      if (low[0] == high[0] && low[1] == high[1]) {
        out[i] = low[0];
        out[i + 1] = low[1];
      } else {
        out[i] = Settle(square[0], estimate[0]);
        out[i + 1] = Settle(square[1], estimate[1]);
      }
    }
    if (i < count) out[i] = (*this)(d[i]);
  }

 private:
  // e^(-k square) rounded to float from an estimate; exactly 1 for square 0.
  float Settle(double square, double estimate) const {
    return SettleToFloat(estimate,
                         [&] { return static_cast<float>(std::exp(-k * static_cast<long double>(square))); });
  }

  double k;
};
