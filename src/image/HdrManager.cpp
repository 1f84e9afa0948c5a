/*
 * Samples an image's rows at non-integer positions. The constructor fixes an inclusive clip, and
 * SetInterpolation points a member-function pointer at one sampler, which GetPixel then calls.
 * Float positions become integer indices only through LimitedIndex. The kernel samplers read a
 * whole window straight from the shared rows when it fits inside the clip, and otherwise read each
 * pixel through PixelAt.
 */
#include "image/HdrManager.h"

#include <bit>
#include <cmath>

#include "image/Kernels.h"
#include "image/Vec4.h"

namespace {

// Far outside any image, yet near enough to zero that a kernel window around it stays in
// int range. NaN lands here too, so no float-to-int conversion is ever undefined.
constexpr int FarIndex = 1 << 24;

// NaN fails the first test and maps to -FarIndex. A value inside the range is truncated toward
// zero, so callers pass values already rounded or floored.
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
    // The exclusive right and bottom of the intersection become inclusive limits; when nothing
    // intersects, the defaults of right and bottom at -1 and empty stay.
    right = rect.right - 1;
    bottom = rect.bottom - 1;
    empty = false;
  }
  // This must follow the clip, because SetInterpolation reads empty to choose the background
  // sampler.
  SetInterpolation(SamplerMode(ipNearest));
}

void THdrManager::SetInterpolation(int newMode) {
  mode = newMode;
  if (empty) {
    sample = &THdrManager::SampleBackground;
    return;
  }
  switch (mode) {
    case SamplerMode(ipBilinear): sample = &THdrManager::SampleKernel<BilinearKernel, 1>; break;
    case SamplerMode(ipHermite): sample = &THdrManager::SampleKernel<HermiteKernel, 1>; break;
    case SamplerMode(ipBell): sample = &THdrManager::SampleKernel<BellKernel, 2>; break;
    case SamplerMode(ipBicubic): sample = &THdrManager::SampleKernel<BicubicKernel, 2>; break;
    case SamplerMode(ipSpline): sample = &THdrManager::SampleKernel<SplineKernel, 2>; break;
    case SamplerMode(ipLagrange): sample = &THdrManager::SampleKernel<LagrangeKernel, 2>; break;
    case SamplerMode(ipMitchell): sample = &THdrManager::SampleKernel<MitchellKernel, 2>; break;
    case SamplerMode(ipLanczos): sample = &THdrManager::SampleKernel<LanczosKernel, 3>; break;
    default: sample = &THdrManager::SampleNearest; break;
  }
}

void THdrManager::SampleBackground(float, float, THdrPixel& out) const { out = Background; }

void THdrManager::SampleNearest(float x, float y, THdrPixel& out) const {
  out = PixelAt(LimitedIndex(std::nearbyint(x)), LimitedIndex(std::nearbyint(y)));
}

bool THdrManager::WindowInside(int col, int row, int size) const {
  return col >= left && col + size - 1 <= right && row >= top && row + size - 1 <= bottom;
}

template <float (*Kernel)(float), int Radius>
void THdrManager::SampleKernel(float x, float y, THdrPixel& out) const {
  constexpr int Size = 2 * Radius;
  // The window starts Radius - 1 columns left of floor(x). With Radius 2 and x = 3.25 it covers
  // columns 2..5, at distances 1.25, 0.25, -0.75 and -1.75.
  const int col = LimitedIndex(std::floor(x)) - Radius + 1, row = LimitedIndex(std::floor(y)) - Radius + 1;
  float wx[Size];
  // The horizontal weights depend only on x, so they are computed once and reused for every row of
  // the window.
  for (int j = 0; j < Size; ++j) wx[j] = Kernel(x - float(col + j));

  TVec4 sum{};
  auto addRow = [&](int i, auto pixelOf) {
    const float wy = Kernel(y - float(row + i));
    for (int j = 0; j < Size; ++j) sum += wx[j] * wy * Load(pixelOf(j));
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
  out = std::bit_cast<THdrPixel>(Clamp01(sum));
}
