#pragma once
// Convolution weights and the builders of the filter kernels.
//
// Builders take the radii as floats and round them up to whole numbers rx and ry; the matrix
// has 2rx + 1 columns and 2ry + 1 rows. Disc-shaped kernels weigh each cell by its distance d
// from the centre, with R = max(rx, ry); cells beyond R stay 0. Every builder sets the total
// to the sum of the weights.

#include <cstdint>
#include <vector>

// The exponent of every disc-shaped kernel.
inline constexpr float KernelExponent = 1.69f;

class TFilterMatrix {
 public:
  // Weights start at 0, the total at 1.
  TFilterMatrix(std::uint16_t width, std::uint16_t height);

  std::uint16_t Width() const { return width; }
  std::uint16_t Height() const { return height; }
  int HalfWidth() const { return (width - 1) / 2; }
  int HalfHeight() const { return (height - 1) / 2; }

  float GetWeight(int col, int row) const { return weights[row * width + col]; }
  void SetWeight(int col, int row, float value) { weights[row * width + col] = value; }
  float SumOfWeights() const;

  // The divisor of the convolution.
  float Total() const { return total; }
  void SetTotal(float value) { total = value; }

 private:
  std::uint16_t width, height;
  std::vector<float> weights;
  float total = 1;
};

// Ceiling of a kernel radius; NaN and negative radii give 0, and the result is limited so
// that 2r + 1 columns still fit the matrix.
int KernelRadius(float radius);

// Every cell 1.
TFilterMatrix CreateBoxMatrix(float radiusX, float radiusY);
// Power(R - d, exponent); the centre is multiplied by centreFactor.
TFilterMatrix CreateSoftenMatrix(float radiusX, float radiusY, float exponent, float centreFactor);
// Power(R - d, exponent) + 1; the centre is multiplied by centreFactor.
TFilterMatrix CreateGaussianMatrix(float radiusX, float radiusY, float exponent, float centreFactor);
// -(Power(R - d, exponent) + 1); the centre becomes -(S + 1) * factor, S the sum before.
TFilterMatrix CreateUnsharpMatrix(float radiusX, float radiusY, float exponent, float factor);
