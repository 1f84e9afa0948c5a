#pragma once
// Colour spaces of the adjustments, blend modes and denoise filters: hue, saturation and
// lightness (all 0..1), luma with chroma (YCbCr, chroma centred on 0.5), and the luminosity
// gray of the adjustments.

#include <algorithm>
#include <cmath>

struct THsl {
  float h = 0, s = 0, l = 0;
};

struct TYCbCr {
  float y = 0, cb = 0, cr = 0;
};

struct TRgb {
  float r = 0, g = 0, b = 0;
};

// Inline: the hue and colour blend modes call them for every pixel.
inline THsl RgbToHsl(float red, float green, float blue) {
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

namespace color_space_detail {

constexpr double OneThird = 1.0 / 3, TwoThirds = 2.0 / 3;

inline float HueToChannel(double p, double q, double x) {
  x -= std::floor(x);
  if (6 * x < 1) return float(p + (q - p) * 6 * x);
  if (2 * x < 1) return float(q);
  if (3 * x < 2) return float(p + (q - p) * (TwoThirds - x) * 6);
  return float(p);
}

}  // namespace color_space_detail

inline TRgb HslToRgb(const THsl& hsl) {
  if (hsl.s == 0) return {hsl.l, hsl.l, hsl.l};
  const float q = hsl.l <= 0.5f ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
  const float p = 2 * hsl.l - q;
  using namespace color_space_detail;
  return {HueToChannel(p, q, hsl.h + OneThird), HueToChannel(p, q, hsl.h), HueToChannel(p, q, hsl.h - OneThird)};
}

inline TYCbCr RgbToYCbCr(float red, float green, float blue) {
  return {float(0.299 * red + 0.587 * green + 0.114 * blue), float(-0.1687 * red - 0.3313 * green + 0.5 * blue + 0.5),
          float(0.5 * red - 0.4187 * green - 0.0813 * blue + 0.5)};
}

// Not limited: values may leave 0..1.
inline TRgb YCbCrToRgb(const TYCbCr& c) {
  return {float(c.y + 1.402 * (c.cr - 0.5)), float(c.y - 0.34414 * (c.cb - 0.5) - 0.71414 * (c.cr - 0.5)),
          float(c.y + 1.772 * (c.cb - 0.5))};
}

// 0.3 red + 0.59 green + 0.11 blue in extended precision, stored as single.
float LuminosityGray(float red, float green, float blue);
// LuminosityGray of each of n pixels into grays, two at a time.
void LuminosityGrays(const struct THdrPixel* pixels, int n, float* grays);
