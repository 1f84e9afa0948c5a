#pragma once
// THdrManager reads an image at non-integer positions with one of ten interpolation modes.
//
// Modes 0 and 1 take the nearest pixel (halves round to even) and return it unchanged; modes
// 2..9 ("Bilinear", "Hermite", "Bell", "Bicubic", "Spline", "Lagrange", "Mitchell", "Lanczos")
// sum the window of kernel weights without normalising it and limit every channel, alpha
// included, to 0..1. Any other mode samples like mode 1.
//
// Positions outside the clip read Background, or with ClampToEdge the nearest edge pixel.
// The sampler keeps the image's rows alive, so it stays valid when the image is resized.

#include <memory>

#include "image/HdrImg.h"

class THdrManager {
 public:
  // The clip is rect intersected with the image bounds; an empty one makes every read give
  // Background, whatever ClampToEdge says.
  THdrManager(const THdrImage& image, TRect rect);

  void SetInterpolation(int mode);
  int Interpolation() const { return mode; }

  THdrPixel GetPixel(float x, float y) const { return (this->*sample)(x, y); }
  THdrPixel PixelAt(int col, int row) const;

  THdrPixel Background{1, 1, 1, 1};
  bool ClampToEdge = false;

 private:
  using TSample = THdrPixel (THdrManager::*)(float, float) const;

  THdrPixel SampleBackground(float x, float y) const;
  THdrPixel SampleNearest(float x, float y) const;
  template <float (*Kernel)(float), int Radius>
  THdrPixel SampleKernel(float x, float y) const;
  bool WindowInside(int col, int row, int size) const;

  std::shared_ptr<const TRowStorage> rows;
  // Inclusive limits.
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty = true;
  int mode = 1;
  TSample sample = &THdrManager::SampleNearest;
};
