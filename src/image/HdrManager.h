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

#include <algorithm>
#include <memory>

#include "image/HdrImg.h"

class THdrManager {
 public:
  // The clip is rect intersected with the image bounds; an empty one makes every read give
  // Background, whatever ClampToEdge says.
  THdrManager(const THdrImage& image, TRect rect);

  void SetInterpolation(int mode);
  int Interpolation() const { return mode; }

  THdrPixel GetPixel(float x, float y) const {
    THdrPixel p;
    (this->*sample)(x, y, p);
    return p;
  }
  THdrPixel PixelAt(int col, int row) const {
    if (empty) return Background;
    if (ClampToEdge) {
      col = std::clamp(col, left, right);
      row = std::clamp(row, top, bottom);
    } else if (col < left || col > right || row < top || row > bottom) {
      return Background;
    }
    return rows->Row(row)[col];
  }

  THdrPixel Background{1, 1, 1, 1};
  bool ClampToEdge = false;

 private:
  // The sampling functions store their result: a returned pixel would travel in two halves.
  using TSample = void (THdrManager::*)(float, float, THdrPixel&) const;

  void SampleBackground(float x, float y, THdrPixel& out) const;
  void SampleNearest(float x, float y, THdrPixel& out) const;
  template <float (*Kernel)(float), int Radius>
  void SampleKernel(float x, float y, THdrPixel& out) const;
  bool WindowInside(int col, int row, int size) const;

  std::shared_ptr<const TRowStorage> rows;
  // Inclusive limits.
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty = true;
  int mode = 1;
  TSample sample = &THdrManager::SampleNearest;
};
