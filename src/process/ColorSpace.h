#pragma once
// Colour spaces of the adjustments, blend modes and denoise filters: hue, saturation and
// lightness (all 0..1), luma with chroma (YCbCr, chroma centred on 0.5), and the luminosity
// gray of the adjustments.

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

THsl RgbToHsl(float red, float green, float blue);
TRgb HslToRgb(const THsl& hsl);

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
