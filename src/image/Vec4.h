#pragma once
// A pixel as four float lanes (blue, green, red, alpha), so that per-pixel arithmetic is one
// vector operation on any x86-64. Loops compute the alpha lane too and drop it on storing.

#include <bit>

#include "image/Pixel.h"

using TVec4 = float __attribute__((vector_size(16)));

static_assert(sizeof(THdrPixel) == sizeof(TVec4), "a pixel is four packed floats");

inline TVec4 Load(const THdrPixel& p) { return std::bit_cast<TVec4>(p); }

// Writes blue, green and red; alpha stays.
inline void StoreColour(THdrPixel& p, TVec4 v) {
  v[3] = p.a;
  p = std::bit_cast<THdrPixel>(v);
}

// Lane by lane like Clamp01: NaN passes through.
inline TVec4 Clamp01(TVec4 v) {
  const TVec4 zero{}, one = zero + 1;
  v = v <= 0 ? zero : v;
  return v >= 1 ? one : v;
}
