/*
 * Builds convolution kernels as TFilterMatrix values, a row-major grid of float weights with a
 * divisor. Each builder converts its radii with KernelRadius and fills the weights, every cell for
 * the box and by distance from the centre through DiscMatrix for the rest. Some builders then
 * rescale the centre cell, and every builder finishes with WithSumAsTotal so that the divisor
 * equals the final weight sum.
 */
#include "process/FilterMatrix.h"

#include <algorithm>
#include <cmath>

#include "image/Pixel.h"

TFilterMatrix::TFilterMatrix(std::uint16_t width, std::uint16_t height)
    : width(width), height(height), weights(std::size_t(width) * height) {}

float TFilterMatrix::SumOfWeights() const {
  float sum = 0;
  for (float w : weights) sum += w;
  return sum;
}

int KernelRadius(float radius) {
  // 32767 is the largest radius whose 2r + 1 = 65535 columns still fit a uint16_t.
  constexpr int largest = (UINT16_MAX - 1) / 2;
  if (!(radius > 0)) return 0;
  // For example, a radius of 2.3 gives 3 and a 7-cell side.
  return radius >= largest ? largest : int(std::ceil(radius));
}

namespace {

// A matrix for the radii whose cells within the disc get weightOf(R - d).
template <class WeightOf>
TFilterMatrix DiscMatrix(float radiusX, float radiusY, WeightOf weightOf) {
  // The disc uses the larger radius, so for rx 1 and ry 3 a circle of radius 3 is cut by the 3 x 7
  // matrix.
  const int rx = KernelRadius(radiusX), ry = KernelRadius(radiusY), outer = std::max(rx, ry);
  TFilterMatrix m(2 * rx + 1, 2 * ry + 1);
  for (int row = 0; row < m.Height(); ++row)
    for (int col = 0; col < m.Width(); ++col) {
      const long double d = std::hypot(static_cast<long double>(col - rx), static_cast<long double>(row - ry));
      // The weight runs from R at the centre down to 0 at the rim. Cells beyond R keep the
      // constructor's 0.
      if (d <= outer) m.SetWeight(col, row, weightOf(static_cast<float>(outer - d)));
    }
  return m;
}

void SetCentre(TFilterMatrix& m, float value) { m.SetWeight(m.HalfWidth(), m.HalfHeight(), value); }

float Centre(const TFilterMatrix& m) { return m.GetWeight(m.HalfWidth(), m.HalfHeight()); }

TFilterMatrix WithSumAsTotal(TFilterMatrix m) {
  m.SetTotal(m.SumOfWeights());
  return m;
}

}  // namespace

TFilterMatrix CreateBoxMatrix(float radiusX, float radiusY) {
  const int rx = KernelRadius(radiusX), ry = KernelRadius(radiusY);
  TFilterMatrix m(2 * rx + 1, 2 * ry + 1);
  for (int row = 0; row < m.Height(); ++row)
    for (int col = 0; col < m.Width(); ++col) m.SetWeight(col, row, 1);
  return WithSumAsTotal(std::move(m));
}

TFilterMatrix CreateSoftenMatrix(float radiusX, float radiusY, float exponent, float centreFactor) {
  TFilterMatrix m = DiscMatrix(radiusX, radiusY, [&](float span) { return Power(span, exponent); });
  SetCentre(m, Centre(m) * centreFactor);
  return WithSumAsTotal(std::move(m));
}

TFilterMatrix CreateGaussianMatrix(float radiusX, float radiusY, float exponent, float centreFactor) {
  TFilterMatrix m = DiscMatrix(radiusX, radiusY, [&](float span) { return Power(span, exponent) + 1; });
  SetCentre(m, Centre(m) * centreFactor);
  return WithSumAsTotal(std::move(m));
}

TFilterMatrix CreateUnsharpMatrix(float radiusX, float radiusY, float exponent, float factor) {
  TFilterMatrix m = DiscMatrix(radiusX, radiusY, [&](float span) { return -(Power(span, exponent) + 1); });
  // S includes the old centre weight, which is overwritten here.
  SetCentre(m, -(m.SumOfWeights() + 1) * factor);
  return WithSumAsTotal(std::move(m));
}
