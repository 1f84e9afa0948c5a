#pragma once
// Convolution filters: soften, blur, Gaussian blur, unsharp mask and micro details.
//
// Shared rules: the rectangle is clipped to the image first; only blue, green and red of the
// pixels inside it change, alpha never; pixels outside it are neither read nor written; a
// neighbour beyond the rectangle's sides repeats the border pixel; every result is limited
// to 0..1. The filters work in place and report progress once per row of each pass.
//
// Fast forms convolve with a one-row kernel along the rows of the whole rectangle, then along
// its columns; full forms convolve with the two-dimensional kernel in one pass.

#include "image/HdrImg.h"
#include "process/CrossMean.h"
#include "process/FilterMatrix.h"

// Horizontal pass with a one-row matrix.
void ConvolveRows(THdrImage& image, const TFilterMatrix& matrix, TRect rect);
// Vertical pass with a one-row matrix used as a column; progress counts columns.
void ConvolveColumns(THdrImage& image, const TFilterMatrix& matrix, TRect rect);
void Convolve2D(THdrImage& image, const TFilterMatrix& matrix, TRect rect);

// Fast forms do nothing for a radius <= 0; full forms for a negative radius or both 0.
void BlurFast(THdrImage& image, TRect rect, float radius);
void BlurFull(THdrImage& image, TRect rect, float radiusX, float radiusY);
// centre 0..1 strengthens the centre weight (factor 12 * centre + 1).
void SoftenFast(THdrImage& image, TRect rect, float radius, float centre);
void SoftenFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float centre);
void GaussianBlurFast(THdrImage& image, TRect rect, float radius, float centre);
void GaussianBlurFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float centre);
// A larger amount sharpens less (the centre factor is 1.23 + amount).
void UnsharpMaskFast(THdrImage& image, TRect rect, float radius, float amount);
void UnsharpMaskFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float amount);

// The fast and the full form of one filter, for whoever offers the choice.
struct TConvolutionPair {
  void (*fast)(THdrImage& image, TRect rect, float radius, float centre);
  void (*full)(THdrImage& image, TRect rect, float radiusX, float radiusY, float centre);
};
inline constexpr TConvolutionPair SoftenPair{SoftenFast, SoftenFull};
inline constexpr TConvolutionPair GaussianBlurPair{GaussianBlurFast, GaussianBlurFull};
inline constexpr TConvolutionPair UnsharpMaskPair{UnsharpMaskFast, UnsharpMaskFull};

// Moves each value away from its cross-shaped mean m: v + (v - m) * amount, or in the
// logarithmic form exp(ln v + (ln v - ln m) * amount) (0 when v or m <= 0). Does nothing
// when amount = 0 or radius <= 0.
void MicroDetails(THdrImage& image, bool logarithmic, TRect rect, float radius, float amount);
