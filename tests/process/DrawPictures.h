#pragma once
// Drawings as text, so that a test shows the expected raster: one line per row.

#include <initializer_list>
#include <string>
#include <string_view>

#include "image/HdrAlpha.h"
#include "image/HdrImg.h"

// '#' for 1, '.' for 0, '+' for anything between.
inline std::string Picture(const THdrAlpha& mask) {
  std::string text;
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const float v = mask.Row(y)[x];
      text += v == 1 ? '#' : v == 0 ? '.' : '+';
    }
    text += '\n';
  }
  return text;
}

// Each pixel as the character symbol(pixel) returns.
template <class Symbol>
std::string Picture(const THdrImage& image, Symbol symbol) {
  std::string text;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) text += symbol(image.Row(y)[x]);
    text += '\n';
  }
  return text;
}

inline std::string Rows(std::initializer_list<std::string_view> rows) {
  std::string text;
  for (std::string_view row : rows) (text += row) += '\n';
  return text;
}
