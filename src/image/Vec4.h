#pragma once
// A pixel as four float lanes (blue, green, red, alpha), so that per-pixel arithmetic is one
// vector operation on any x86-64. Loops compute the alpha lane too and drop it on storing.

#include <bit>
#include <cstdint>

#include "image/Pixel.h"

using TVec4 = float __attribute__((vector_size(16)));

static_assert(sizeof(THdrPixel) == sizeof(TVec4), "a pixel is four packed floats");

inline TVec4 Load(const THdrPixel& p) { return std::bit_cast<TVec4>(p); }

// Writes blue, green and red; alpha stays. Merged by masks: SSE2 has no lane insert, and a
// lane written through memory stalls the store that follows.
inline void StoreColour(THdrPixel& p, TVec4 v) {
  using TBits = std::int32_t __attribute__((vector_size(16)));
  const TBits colour{-1, -1, -1, 0};
  const TBits merged = (std::bit_cast<TBits>(v) & colour) | (std::bit_cast<TBits>(Load(p)) & ~colour);
  p = std::bit_cast<THdrPixel>(merged);
}

// Colours weighted by alpha, alpha kept: what means of transparent pixels add up.
inline TVec4 Premultiplied(TVec4 p) {
  const float a = p[3];
  TVec4 w = p * a;
  w[3] = a;
  return w;
}

// Lane by lane like Clamp01: NaN passes through.
inline TVec4 Clamp01(TVec4 v) {
  const TVec4 zero{}, one = zero + 1;
  v = v <= 0 ? zero : v;
  return v >= 1 ? one : v;
}
