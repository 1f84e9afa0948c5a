#pragma once
// Power(x, y) for one exponent over many values: a fast double evaluation, settled to the
// float the extended-precision formula gives.

#include "image/Pixel.h"
#include "process/PowerCurve.h"

class TFixedPower {
 public:
  explicit TFixedPower(float exponent) : exponent(exponent), curve(exponent) {}

  float operator()(float x) const {
    if (x <= 0) return 0;
    if (exponent == 1) return x;
    return SettleToFloat(curve(x), [this, x] { return Power(x, exponent); });
  }

 private:
  float exponent;
  TPowerCurve curve;
};
