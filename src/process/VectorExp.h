#pragma once
// e^x for two doubles at once, within 2^-48 (relative) of the true value for x in -700..0,
// so that SettleToFloat can round it; 0 below, NaN for NaN. For weights that fall off
// with distance, where the library's one-at-a-time exponential dominates a filter.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

using TVec2d = double __attribute__((vector_size(16)));

// 2^(j / 64) for j = 0..63, each the double nearest to it.
inline const std::array<double, 64> TwoToSixtyFourths = [] {
  std::array<double, 64> powers{};
  for (int j = 0; j < 64; ++j) powers[j] = double(std::exp2(static_cast<long double>(j) / 64));
  return powers;
}();

inline TVec2d ExpOfNegative(TVec2d x) {
  using TBits = std::int64_t __attribute__((vector_size(16)));
  // x = (64 i + j) ln 2 / 64 + r, |r| <= ln 2 / 128. The high part of ln 2 / 64 ends in 32
  // zero bits, so its product with the integer is exact. Adding the shifter rounds
  // x 64 / ln 2 to that integer, which the low bits of the sum then hold.
  constexpr double ln2High = 0x1.62e42feep-7, ln2Low = 0x1.a39ef35793c76p-39, log2e = 0x1.71547652b82fep6;
  const TVec2d shifter = TVec2d{} + 0x1.8p52;
  const TVec2d shifted = x * log2e + shifter;
  const TVec2d n = shifted - shifter;
  const TVec2d r = (x - n * ln2High) - n * ln2Low;
  // e^r by Taylor terms to r^5 / 120, below 2^-54 of it so close to 0.
  const TVec2d p = 1 + r * (1 + r * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120)))));
  const TBits k = std::bit_cast<TBits>(shifted) - std::bit_cast<TBits>(shifter);
  const TBits j = k & 63;
  // 2^i from its exponent bits, i >= -1010 being a normal double.
  const TBits twoToI = ((k >> 6) + 1023) << 52;
  const TVec2d value = p * TVec2d{TwoToSixtyFourths[j[0]], TwoToSixtyFourths[j[1]]} * std::bit_cast<TVec2d>(twoToI);
  const TBits tooSmall = x < -700.0;
  return std::bit_cast<TVec2d>(std::bit_cast<TBits>(value) & ~tooSmall);
}
