#pragma once
// THdrAlpha: a float coverage mask, one value per pixel, 0 outside, 1 inside and fractions at
// antialiased edges. Selections and brush footprints are such masks.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"

class THdrAlpha {
 public:
  THdrAlpha() = default;
  THdrAlpha(std::uint16_t width, std::uint16_t height) { SetSize(width, height); }

  std::uint16_t Width() const { return width; }
  std::uint16_t Height() const { return height; }
  float* Row(int y) { return values.data() + std::size_t(y) * width; }
  const float* Row(int y) const { return values.data() + std::size_t(y) * width; }

  bool IsEmpty() const { return values.empty(); }
  void Clear();
  TRect BoundsRect() const { return IsEmpty() ? TRect{} : TRect{0, 0, width, height}; }
  // Nothing when the size is unchanged; otherwise new zero-filled values.
  void SetSize(std::uint16_t newWidth, std::uint16_t newHeight);
  void FillMaskRect(TRect rect, float value);

 private:
  std::uint16_t width = 0, height = 0;
  std::vector<float> values;
};
