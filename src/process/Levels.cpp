/*
 * Level adjustments to blue, green and red. LevelsRGB maps each channel's input range to its
 * output range through a 1/gamma power, using MapThroughPowers. LevelsLinear and LevelsExponential
 * stretch only the values inside low..high, on either side of middle. AutoEqualize and
 * AutoWhiteBalance first measure a shrunken inner area of the clipped rect, then apply the range
 * they find through Levels or LevelsRGB.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "process/Adjust.h"
#include "process/FixedPower.h"
#include "process/ParallelRows.h"

bool IsNeutral(const TLevelsChannel& c) {
  // LevelsRGB does no work when all three channels pass this test.
  return c.gamma == 1 && c.inLow <= 0 && c.inHigh >= 1 && c.outLow <= 0 && c.outHigh >= 1;
}

namespace {

// Rejects a zero gamma and empty or reversed ranges; NaN fields fail the comparisons too.
bool IsUsable(const TLevelsChannel& c) { return c.gamma != 0 && c.inLow < c.inHigh && c.outLow < c.outHigh; }

// gamma 2 gives the exponent 0.5.
TFixedPower LevelsPower(const TLevelsChannel& c) { return TFixedPower(float(1.0L / c.gamma)); }

// Changes only values inside low..high.
template <class F>
void MapInside(THdrImage& image, TRect rect, float low, float high, F f) {
  // Values equal to low or high are changed too; alpha is never touched.
  ParallelPixels(image, rect, [&](THdrPixel& p) {
    for (float* v : {&p.b, &p.g, &p.r})
      if (*v >= low && *v <= high) *v = f(*v);
  });
}

bool IsStretchRange(float low, float high, float middle) {
  return low >= 0 && low <= 1 && high >= 0 && high <= 1 && low < high && low <= middle && middle <= high;
}

// The rectangle, clipped, less margin (limited to 0..0.3) of its size on each side.
bool MeasuredArea(const THdrImage& image, TRect& rect, float margin, TRect& measured) {
  if (!image.ClipToBounds(rect)) return false;
  margin = std::clamp(margin, 0.0f, 0.3f);
  // A 200 x 100 rect with margin 0.1 gives dx = 20 and dy = 10, so measured is 160 x 80. The
  // clipped rect also goes back to the caller.
  const int dx = int(std::nearbyint(float(rect.Width()) * margin));
  const int dy = int(std::nearbyint(float(rect.Height()) * margin));
  measured = InflateRect(rect, -dx, -dy);
  return true;
}

}  // namespace

void Levels(THdrImage& image, TRect rect, const TLevelsChannel& all) { LevelsRGB(image, rect, all, all, all); }

void LevelsRGB(THdrImage& image, TRect rect, const TLevelsChannel& blue, const TLevelsChannel& green,
               const TLevelsChannel& red) {
  // One unusable channel cancels the whole call, not only that channel.
  if (!IsUsable(blue) || !IsUsable(green) || !IsUsable(red)) return;
  if (IsNeutral(blue) && IsNeutral(green) && IsNeutral(red)) return;
  const TLevelsChannel channels[3] = {blue, green, red};
  const TFixedPower powers[3] = {LevelsPower(blue), LevelsPower(green), LevelsPower(red)};
  // Values outside the open input range send 1 through the power, and the post step then replaces
  // them with outLow or outHigh. Example: in 0.2..0.6, gamma 2, out 0..1; v = 0.4 gives 0.5, then
  // about 0.707.
  auto inside = [&](int c, float v) { return v > channels[c].inLow && v < channels[c].inHigh; };
  MapThroughPowers(
      image, rect, powers,
      [&](int c, float v) { return inside(c, v) ? (v - channels[c].inLow) / (channels[c].inHigh - channels[c].inLow) : 1; },
      [&](int c, float v, float p) {
        const TLevelsChannel& l = channels[c];
        if (v <= l.inLow) return l.outLow;
        if (v >= l.inHigh) return l.outHigh;
        return p * (l.outHigh - l.outLow) + l.outLow;
      });
}

void LevelsLinear(THdrImage& image, TRect rect, float low, float high, float middle, float amount) {
  if (amount == 0 || !IsStretchRange(low, high, middle)) return;
  MapInside(image, rect, low, high, [=](float v) {
    // With low 0, middle 0.5, high 1 and amount 0.2: v = 0.3 becomes 0.36, and v = 0.8 becomes 1 -
    // 0.8 * 0.2 = 0.84.
    if (v <= middle && middle > low) return Clamp01((1 + amount) * (v - low) + low);
    return Clamp01(high - (1 - amount) * (high - v));
  });
}

void LevelsExponential(THdrImage& image, TRect rect, float low, float high, float middle, float amount) {
  // amount 0 would give an infinite exponent and amount 1 the identity. The exponent is 1 /
  // amount: amount 0.5 with low 0, middle 0.5 and v = 0.25 gives 0.5 * 0.5^2 = 0.125.
  if (amount == 0 || amount == 1 || !IsStretchRange(low, high, middle)) return;
  const float a = middle - low, b = high - middle;
  const TFixedPower power(float(1.0L / amount));
  MapInside(image, rect, low, high, [&](float v) {
    // The a > 0 test avoids dividing by zero when middle equals low. IsStretchRange ensures that a
    // and b are never both 0.
    if (v <= middle && a > 0) return low + a * power((v - low) / a);
    return high - b * power((high - v) / b);
  });
}

void AutoEqualize(THdrImage& image, TRect rect, float margin) {
  TRect measured;
  if (!MeasuredArea(image, rect, margin, measured)) return;
  // If nothing is measured, lo stays 1 and hi 0. Levels then finds inLow >= inHigh and changes
  // nothing.
  float lo = 1, hi = 0;
  ForEachRowSpan(std::as_const(image), measured, [&](const THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) {
      const float mean = (p[i].b + p[i].g + p[i].r) / 3;
      lo = std::min(lo, mean);
      hi = std::max(hi, mean);
    }
  });
  Levels(image, rect, {1, lo, hi, 0, 1});
}

void AutoWhiteBalance(THdrImage& image, TRect rect, float margin) {
  TRect measured;
  if (!MeasuredArea(image, rect, margin, measured)) return;
  float minB = 99999, maxB = -99999, minG = 99999, maxG = -99999, minR = 99999, maxR = -99999;
  image.GetChannelMinMax(measured, minB, maxB, minG, maxG, minR, maxR);
  // Each channel's own range is stretched to 0..1. A channel whose minimum equals its maximum
  // fails IsUsable, and then no channel changes.
  LevelsRGB(image, rect, {1, minB, maxB, 0, 1}, {1, minG, maxG, 0, 1}, {1, minR, maxR, 0, 1});
}
