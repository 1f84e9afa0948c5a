#pragma once
// Power(x, y) for one exponent over many values: a fast double evaluation, settled to the
// float the extended-precision formula gives.

#include <vector>

#include "image/HdrImg.h"
#include "process/ParallelRows.h"
#include "process/PowerCurve.h"

class TFixedPower {
 public:
  explicit TFixedPower(float exponent) : exponent(exponent), curve(exponent) {}

  float operator()(float x) const { return Settle(x, Estimate(x)); }
  bool IsIdentity() const { return exponent == 1; }
  double Estimate(float x) const { return curve(x); }
  float Settle(float x, double estimate) const {
    if (x <= 0) return 0;
    if (exponent == 1) return x;
    return SettleToFloat(estimate, [this, x] { return Power(x, exponent); });
  }

 private:
  float exponent;
  TPowerCurve curve;
};

// Each colour channel v (channel 0 blue, 1 green, 2 red) of a row of n pixels becomes
// post(c, v, P(pre(c, v))) with P the channel's power. The row's values go through P together
// (in values, n floats), so that many evaluations are in flight at once.
template <class Pre, class Post>
void MapRowThroughPowers(THdrPixel* p, int n, const TFixedPower (&powers)[3], Pre pre, Post post, float* values) {
  for (int c = 0; c < 3; ++c) {
    float* channel = &p->b + c;
    if (powers[c].IsIdentity()) {
      for (int i = 0; i < n; ++i) channel[4 * i] = post(c, channel[4 * i], pre(c, channel[4 * i]));
      continue;
    }
    for (int i = 0; i < n; ++i) values[i] = pre(c, channel[4 * i]);
    MapValues(powers[c], values, n);
    for (int i = 0; i < n; ++i) channel[4 * i] = post(c, channel[4 * i], values[i]);
  }
}

// MapRowThroughPowers over every row of rect, on the worker threads.
template <class Pre, class Post>
void MapThroughPowers(THdrImage& image, TRect rect, const TFixedPower (&powers)[3], Pre pre, Post post) {
  if (!image.ClipToBounds(rect)) return;
  ForEachBand(rect.top, rect.bottom, rect.Width(), [&](int top, int bottom) {
    std::vector<float> values(std::size_t(rect.Width()));
    ForEachRowSpan(image, TRect{rect.left, top, rect.right, bottom},
                   [&](THdrPixel* p, int n, int) { MapRowThroughPowers(p, n, powers, pre, post, values.data()); });
  });
}
