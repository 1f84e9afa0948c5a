#include "process/ColorSpace.h"

#include <algorithm>

THsl RgbToHsl(float red, float green, float blue) {
  const float max = std::max({red, green, blue}), min = std::min({red, green, blue});
  THsl hsl;
  hsl.l = (max + min) * 0.5f;
  if (max == min) return hsl;
  const float range = max - min;
  hsl.s = hsl.l >= 0.5f ? range / (2 - max - min) : range / (max + min);
  float h;
  if (red == max) h = (green - blue) / range;
  else if (green == max) h = (blue - red) / range + 2;
  else h = (red - green) / range + 4;
  h /= 6;
  if (h < 0) h += 1;
  hsl.h = h;
  return hsl;
}

namespace {

constexpr double OneThird = 1.0 / 3, TwoThirds = 2.0 / 3;

float HueToChannel(double p, double q, double x) {
  x -= std::floor(x);
  if (6 * x < 1) return float(p + (q - p) * 6 * x);
  if (2 * x < 1) return float(q);
  if (3 * x < 2) return float(p + (q - p) * (TwoThirds - x) * 6);
  return float(p);
}

}  // namespace

TRgb HslToRgb(const THsl& hsl) {
  if (hsl.s == 0) return {hsl.l, hsl.l, hsl.l};
  const float q = hsl.l <= 0.5f ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
  const float p = 2 * hsl.l - q;
  return {HueToChannel(p, q, hsl.h + OneThird), HueToChannel(p, q, hsl.h), HueToChannel(p, q, hsl.h - OneThird)};
}

float LuminosityGray(float red, float green, float blue) {
  // A double sum lies within 2^-50 of the extended one (constants included); only when a float
  // boundary falls inside that band does the extended sum decide.
  const double sum = 0.3 * red + 0.59 * green + 0.11 * blue;
  const double band = 0x1p-50 * (0.3 * std::fabs(red) + 0.59 * std::fabs(green) + 0.11 * std::fabs(blue));
  const float low = float(sum - band), high = float(sum + band);
  if (low == high) return low;
  return float(0.3L * red + 0.59L * green + 0.11L * blue);
}
