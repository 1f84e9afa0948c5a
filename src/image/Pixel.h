#pragma once
// The float pixel and the value helpers every layer shares.
//
// Conversions to bytes and words round half to even and give NaN as 0 and
// infinities as the range ends, so values read from damaged files never reach
// an undefined float-to-integer conversion.

#include <cmath>
#include <cstdint>

struct THdrPixel {
  float b = 0, g = 0, r = 0, a = 0;
};

inline constexpr THdrPixel NoColor{-1, -1, -1, -1};

inline float Clamp01(float x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x;
}

inline std::uint8_t FloatToByte(float x) {
  if (!(x > 0)) return 0;
  if (x >= 1) return 255;
  return static_cast<std::uint8_t>(std::lrint(x * 255.0f));
}

inline std::uint8_t ScaleByte(std::uint8_t b, float x) {
  if (!(x > 0)) return 0;
  if (x >= 1) return b;
  return static_cast<std::uint8_t>(std::lrint(b * x));
}

inline std::uint16_t FloatToWord(float x) {
  if (!(x > 0)) return 0;
  if (x >= 1) return 65535;
  return static_cast<std::uint16_t>(std::lrint(x * 65535.0f));
}

// x^y through the extended-precision logarithm; 0 for a base <= 0.
inline float Power(float x, float y) {
  if (x <= 0) return 0;
  if (y == 1) return x;
  return static_cast<float>(std::exp(std::log(static_cast<long double>(x)) * y));
}

inline bool SameColor(const THdrPixel& a, const THdrPixel& b) {
  return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

// The colour with its alpha byte full.
constexpr std::uint32_t Opaque(std::uint32_t colour) { return colour | 0xFF000000u; }

// Packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
inline THdrPixel ColorToHdr(std::uint32_t c) {
  return {(c >> 16 & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24 & 0xFF) / 255.0f};
}

inline std::uint32_t HdrToColor(const THdrPixel& p) {
  return std::uint32_t(FloatToByte(p.r)) | std::uint32_t(FloatToByte(p.g)) << 8 |
         std::uint32_t(FloatToByte(p.b)) << 16 | std::uint32_t(FloatToByte(p.a)) << 24;
}

// Colour channels move towards color by t; alpha stays.
inline void LerpColor(THdrPixel& p, const THdrPixel& c, float t) {
  p.b += (c.b - p.b) * t;
  p.g += (c.g - p.g) * t;
  p.r += (c.r - p.r) * t;
}

inline void LerpPixel(THdrPixel& p, const THdrPixel& c, float t) {
  if (t <= 0) return;
  if (t >= 1) {
    p = c;
    return;
  }
  LerpColor(p, c, t);
  p.a += (c.a - p.a) * t;
}

inline void BlendColor(THdrPixel& p, const THdrPixel& c, float opacity) {
  const float t = c.a * opacity;
  if (t <= 0) return;
  if (t >= 1) {
    p.b = c.b;
    p.g = c.g;
    p.r = c.r;
    return;
  }
  LerpColor(p, c, t);
}

// Paints c over p: the result's alpha grows towards opaque.
inline void BlendOver(THdrPixel& p, const THdrPixel& c, float opacity) {
  const float t = c.a * opacity;
  if (t <= 0) return;
  if (t >= 1) {
    p = {c.b, c.g, c.r, 1};
  } else if (p.a >= 1) {
    LerpColor(p, c, t);
  } else if (p.a > 0) {
    float n = p.a + t - p.a * t;
    if (n > 1) n = 1;
    LerpColor(p, c, t / n);
    p.a = n;
  } else {
    p = {c.b, c.g, c.r, t};
  }
}
