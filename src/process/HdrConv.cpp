/*
 * Applies the convolution filters in place to a clipped rectangle. Each filter turns its matrix
 * into a list of non-zero taps. ConvolveInPlace hands ForEachWindowBand a factory that gives each
 * band of rows its own TKernelSums and TRowWindow, and ConvolveBand fills those rows. For every
 * row it advances the window, takes the kernel's sums, divides them by the matrix total and stores
 * the result limited to 0..1. The column pass reuses this band code with transposed taps on
 * vertical strips. Fast forms run a row pass and then a column pass with one one-row matrix; full
 * forms run a single two-dimensional pass.
 */
#include "process/HdrConv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "process/KernelSums.h"
#include "process/PowerCurve.h"
#include "process/Progress.h"
#include "process/RowWindow.h"
#include "process/SharedProgress.h"

namespace {

// Non-zero weights only: a zero weight adds nothing to the sum of finite values.
std::vector<TTap> MatrixTaps(const TFilterMatrix& m) {
  // Offsets are measured from the matrix centre, so a matrix whose HalfWidth is 2 turns column 0
  // into dx = -2 and column 4 into dx = 2.
  std::vector<TTap> taps;
  for (int row = 0; row < m.Height(); ++row)
    for (int col = 0; col < m.Width(); ++col) {
      const float weight = m.GetWeight(col, row);
      if (weight != 0) taps.push_back({col - m.HalfWidth(), row - m.HalfHeight(), weight});
    }
  return taps;
}

// Swapping dx and dy turns a one-row kernel (every dy = 0) into a one-column kernel, so the row
// machinery reads neighbours above and below instead. The taps are taken by value, so the caller's
// list keeps its orientation.
std::vector<TTap> Transposed(std::vector<TTap> taps) {
  for (TTap& t : taps) std::swap(t.dx, t.dy);
  return taps;
}

// A band's sums and rows.
struct TConvolutionBand {
  TKernelSums kernel;
  TRowWindow window;
};

// The kernel is built first because its vertical reach tells the row window how many rows beyond
// top..bottom it must keep.
std::unique_ptr<TConvolutionBand> MakeBand(THdrImage& image, const TRect& rect, const std::vector<TTap>& taps, int top,
                                           int bottom) {
  TKernelSums kernel(taps, rect.Width());
  const int radius = kernel.RadiusY();
  return std::make_unique<TConvolutionBand>(
      TConvolutionBand{std::move(kernel), TRowWindow(image, rect, radius, top, bottom)});
}

// Convolves rows top..bottom-1 of the clipped rect in place, counting each row done.
void ConvolveBand(THdrImage& image, const TRect& rect, TConvolutionBand& band, int top, int bottom, float total,
                  TSharedProgress& progress) {
  // Advance must come before Sum, which reads the window's current rows. Dividing by the matrix
  // total scales the weights to sum to 1; Clamp01 then keeps overshooting kernels, such as the
  // unsharp one, inside 0..1.
  for (int y = top; y < bottom; ++y) {
    band.window.Advance(y);
    const TVec4* sums = band.kernel.Sum(band.window);
    THdrPixel* target = image.Row(y) + rect.left;
    for (int x = 0; x < rect.Width(); ++x) StoreColour(target[x], Clamp01(sums[x] / total));
    progress.Done();
  }
}

// Convolves the clipped rect in place, in bands of rows on the worker threads.
void ConvolveInPlace(THdrImage& image, const TRect& rect, const std::vector<TTap>& taps, float total,
                     TSharedProgress& progress) {
  ForEachWindowBand(
      rect.top, rect.bottom, rect.Width(),
      [&](int top, int bottom) { return MakeBand(image, rect, taps, top, bottom); },
      [&](TConvolutionBand& band, int top, int bottom) {
        ConvolveBand(image, rect, band, top, bottom, total, progress);
      },
      progress);
}

// The row and column passes accept only this shape and return without changing anything for any
// other.
bool IsOneRow(const TFilterMatrix& m) { return m.Width() > 0 && m.Height() == 1; }

// At least one radius must be positive and neither negative: (0, 3) passes, while (0, 0) and (-1,
// 5) do not. NaN fails every comparison and is rejected.
bool FullRadiiValid(float radiusX, float radiusY) {
  return radiusX >= 0 && radiusY >= 0 && (radiusX > 0 || radiusY > 0);
}

// The column pass reads what the row pass wrote, so this order gives the separable two-dimensional
// result. One extra stage is announced because each pass opens its own TProgressStage.
void RowsThenColumns(THdrImage& image, const TRect& rect, const TFilterMatrix& m) {
  Progress().AddStages(1);
  ConvolveRows(image, m, rect);
  ConvolveColumns(image, m, rect);
}

// Centre values are limited to 0..1.
float CentreFactor(float centre) { return 12 * Clamp01(centre) + 1; }

// amount 0 gives 1.23 and amount 1 gives 2.23.
float UnsharpFactor(float amount) { return 1.23f + amount; }

using TMatrixMaker = TFilterMatrix (*)(float radiusX, float radiusY, float exponent, float factor);

// The one-row matrix has radiusY 0. A NaN radius fails the test, like a radius <= 0.
void WeightedFast(THdrImage& image, TRect rect, float radius, TMatrixMaker make, float factor) {
  if (radius > 0) RowsThenColumns(image, rect, make(radius, 0, KernelExponent, factor));
}

void WeightedFull(THdrImage& image, TRect rect, float radiusX, float radiusY, TMatrixMaker make, float factor) {
  if (FullRadiiValid(radiusX, radiusY)) Convolve2D(image, make(radiusX, radiusY, KernelExponent, factor), rect);
}

}  // namespace

// The rect is a local copy; clipping narrows it before the progress stage is sized to its row
// count.
void ConvolveRows(THdrImage& image, const TFilterMatrix& matrix, TRect rect) {
  if (!IsOneRow(matrix) || !image.ClipToBounds(rect)) return;
  TProgressStage stage(rect.Height());
  TSharedProgress progress(stage, rect.Height());
  ConvolveInPlace(image, rect, MatrixTaps(matrix), matrix.Total(), progress);
}

void ConvolveColumns(THdrImage& image, const TFilterMatrix& matrix, TRect rect) {
  if (!IsOneRow(matrix) || !image.ClipToBounds(rect)) return;
  // Columns are independent; strips of them keep the rows a pass reads in the cache, and
  // each strip is walked row by row, one strip per thread at a time. Progress counts columns.
  constexpr int stripWidth = 256;
  // The taps are transposed once and only read by every strip.
  const std::vector<TTap> taps = Transposed(MatrixTaps(matrix));
  TProgressStage stage(rect.Width());
  TSharedProgress progress(stage, rect.Width());
  // Runs ceil(width / 256) strips: a width of 600 gives strips of 256, 256 and 88 columns.
  ParallelFor(
      (rect.Width() + stripWidth - 1) / stripWidth,
      [&](int i) {
        const int left = rect.left + i * stripWidth;
        const TRect strip{left, rect.top, std::min(left + stripWidth, rect.right), rect.bottom};
        // A separate counter takes ConvolveBand's per-row Done calls, so the stage counts columns:
        // strip.Width() is added once per finished strip.
        TSharedProgress rows;
        // Each strip gets its own band, so no kernel sums or row window are shared between
        // threads.
        ConvolveBand(image, strip, *MakeBand(image, strip, taps, strip.top, strip.bottom), strip.top, strip.bottom,
                     matrix.Total(), rows);
        progress.Done(strip.Width());
      },
      [&] { progress.Report(); });
  // Reports once more after every strip is done, so the last columns are shown.
  progress.Report();
}

void Convolve2D(THdrImage& image, const TFilterMatrix& matrix, TRect rect) {
  // An empty matrix has no taps and nothing to divide by, so the call returns.
  if (matrix.Width() == 0 || matrix.Height() == 0 || !image.ClipToBounds(rect)) return;
  TProgressStage stage(rect.Height());
  TSharedProgress progress(stage, rect.Height());
  ConvolveInPlace(image, rect, MatrixTaps(matrix), matrix.Total(), progress);
}

void BlurFast(THdrImage& image, TRect rect, float radius) {
  if (radius > 0) RowsThenColumns(image, rect, CreateBoxMatrix(radius, 0));
}

void BlurFull(THdrImage& image, TRect rect, float radiusX, float radiusY) {
  if (FullRadiiValid(radiusX, radiusY)) Convolve2D(image, CreateBoxMatrix(radiusX, radiusY), rect);
}

void SoftenFast(THdrImage& image, TRect rect, float radius, float centre) {
  WeightedFast(image, rect, radius, CreateSoftenMatrix, CentreFactor(centre));
}

void SoftenFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float centre) {
  WeightedFull(image, rect, radiusX, radiusY, CreateSoftenMatrix, CentreFactor(centre));
}

void GaussianBlurFast(THdrImage& image, TRect rect, float radius, float centre) {
  WeightedFast(image, rect, radius, CreateGaussianMatrix, CentreFactor(centre));
}

void GaussianBlurFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float centre) {
  WeightedFull(image, rect, radiusX, radiusY, CreateGaussianMatrix, CentreFactor(centre));
}

void UnsharpMaskFast(THdrImage& image, TRect rect, float radius, float amount) {
  WeightedFast(image, rect, radius, CreateUnsharpMatrix, UnsharpFactor(amount));
}

void UnsharpMaskFull(THdrImage& image, TRect rect, float radiusX, float radiusY, float amount) {
  WeightedFull(image, rect, radiusX, radiusY, CreateUnsharpMatrix, UnsharpFactor(amount));
}

void MicroDetails(THdrImage& image, bool logarithmic, TRect rect, float radius, float amount) {
  // A NaN radius also returns here. The Gaussian kernel is one row wide with factor 1 and serves
  // as CombineWithCrossMean's mean.
  if (amount == 0 || !(radius > 0)) return;
  const TFilterMatrix matrix = CreateGaussianMatrix(radius, 0, KernelExponent, 1);
  if (!logarithmic) {
    // With v = 0.6, m = 0.5 and amount 2 the result is 0.6 + 0.1 * 2 = 0.8.
    CombineWithCrossMean(image, matrix, rect, [amount](float v, float m) { return v + (v - m) * amount; });
    return;
  }
  // exp(ln v + (ln v - ln m) * amount) = v * (v / m)^amount
  const TPowerCurve power(amount);
  CombineWithCrossMean(image, matrix, rect, [&](float v, float m) {
    // Logarithms need positive values, so these give 0. Example: v = 0.5, m = 0.25, amount 1 gives
    // 0.5 * 2 = 1.0.
    if (v <= 0 || m <= 0) return 0.0f;
    return SettleToFloat(v * power(double(v) / m), [=] {
      const long double lv = std::log(static_cast<long double>(v));
      return static_cast<float>(std::exp(lv + (lv - std::log(static_cast<long double>(m))) * amount));
    });
  });
}
