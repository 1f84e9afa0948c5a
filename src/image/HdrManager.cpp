#include "image/HdrManager.h"

#include <algorithm>
#include <cmath>

#include "image/Kernels.h"

namespace {

// Far outside any image, yet near enough to zero that a kernel window around it stays in
// int range. NaN lands here too, so no float-to-int conversion is ever undefined.
constexpr int FarIndex = 1 << 24;

int LimitedIndex(float whole) {
  if (!(whole > -FarIndex)) return -FarIndex;
  if (whole > FarIndex) return FarIndex;
  return static_cast<int>(whole);
}

}  // namespace

THdrManager::THdrManager(const THdrImage& image, TRect rect) : rows(image.SharedRows()) {
  if (IntersectRect(rect, rect, image.BoundsRect())) {
    left = rect.left;
    top = rect.top;
    right = rect.right - 1;
    bottom = rect.bottom - 1;
    empty = false;
  }
  SetInterpolation(1);
}

void THdrManager::SetInterpolation(int newMode) {
  mode = newMode;
  if (empty) {
    sample = &THdrManager::SampleBackground;
    return;
  }
  switch (mode) {
    case 2: sample = &THdrManager::SampleKernel<BilinearKernel, 1>; break;
    case 3: sample = &THdrManager::SampleKernel<HermiteKernel, 1>; break;
    case 4: sample = &THdrManager::SampleKernel<BellKernel, 2>; break;
    case 5: sample = &THdrManager::SampleKernel<BicubicKernel, 2>; break;
    case 6: sample = &THdrManager::SampleKernel<SplineKernel, 2>; break;
    case 7: sample = &THdrManager::SampleKernel<LagrangeKernel, 2>; break;
    case 8: sample = &THdrManager::SampleKernel<MitchellKernel, 2>; break;
    case 9: sample = &THdrManager::SampleKernel<LanczosKernel, 3>; break;
    default: sample = &THdrManager::SampleNearest; break;
  }
}

THdrPixel THdrManager::PixelAt(int col, int row) const {
  if (empty) return Background;
  if (ClampToEdge) {
    col = std::clamp(col, left, right);
    row = std::clamp(row, top, bottom);
  } else if (col < left || col > right || row < top || row > bottom) {
    return Background;
  }
  return rows->Row(row)[col];
}

THdrPixel THdrManager::SampleBackground(float, float) const { return Background; }

THdrPixel THdrManager::SampleNearest(float x, float y) const {
  return PixelAt(LimitedIndex(std::nearbyint(x)), LimitedIndex(std::nearbyint(y)));
}

bool THdrManager::WindowInside(int col, int row, int size) const {
  return col >= left && col + size - 1 <= right && row >= top && row + size - 1 <= bottom;
}

template <float (*Kernel)(float), int Radius>
THdrPixel THdrManager::SampleKernel(float x, float y) const {
  constexpr int Size = 2 * Radius;
  const int col = LimitedIndex(std::floor(x)) - Radius + 1, row = LimitedIndex(std::floor(y)) - Radius + 1;
  float wx[Size];
  for (int j = 0; j < Size; ++j) wx[j] = Kernel(x - float(col + j));

  float b = 0, g = 0, r = 0, a = 0;
  auto addRow = [&](int i, auto pixelOf) {
    const float wy = Kernel(y - float(row + i));
    for (int j = 0; j < Size; ++j) {
      const float w = wx[j] * wy;
      const THdrPixel p = pixelOf(j);
      b += w * p.b;
      g += w * p.g;
      r += w * p.r;
      a += w * p.a;
    }
  };
  // Inside the clip the window is read straight from the rows; the sums are the same.
  if (WindowInside(col, row, Size)) {
    for (int i = 0; i < Size; ++i) {
      const THdrPixel* p = rows->Row(row + i) + col;
      addRow(i, [p](int j) { return p[j]; });
    }
  } else {
    for (int i = 0; i < Size; ++i) addRow(i, [&](int j) { return PixelAt(col + j, row + i); });
  }
  return {Clamp01(b), Clamp01(g), Clamp01(r), Clamp01(a)};
}
