#pragma once
// What the library path and the toolkit path of image files share.

#include <array>
#include <cstdint>
#include <limits>

// The picture sizes a THdrImage holds; larger ones are refused, never cut.
inline bool FitsHdrImage(long long width, long long height) {
  constexpr long long maxSide = std::numeric_limits<std::uint16_t>::max();
  return width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}

// value / 255 for every byte, divided in double and stored as float.
inline const float* ByteScale() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = float(i / 255.0);
    return t;
  }();
  return table.data();
}
