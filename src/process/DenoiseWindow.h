#pragma once
// What the denoise passes share: pixels in YCbCr, the check of the unchanged copy, the
// rows of that copy converted once each, and the distance weight of each window offset.

#include <algorithm>
#include <type_traits>
#include <vector>

#include "image/HdrImg.h"
#include "process/ColorSpace.h"
#include "process/Denoise.h"
#include "process/ParallelRows.h"
#include "process/Progress.h"
#include "process/SharedProgress.h"

inline TYCbCr PixelToYCbCr(const THdrPixel& p) { return RgbToYCbCr(p.r, p.g, p.b); }

// Colour channels only; alpha stays.
inline void StoreYCbCr(THdrPixel& p, const TYCbCr& c) {
  const TRgb rgb = YCbCrToRgb(c);
  p.r = rgb.r;
  p.g = rgb.g;
  p.b = rgb.b;
}

// Strengths raised to 0 (NaN too); false when nothing would move or no window is left.
bool PrepareRun(TDenoiseRun& run);

// Clips rect to image; false when it is empty or copy is not exactly its size.
bool CopyFits(const THdrImage& copy, const THdrImage& image, TRect& rect);

// The rows of an image, each pixel converted once by convert(pixel) -> T. A row stays valid
// until a row span rows away from it is asked for.
template <class T, class Convert>
class TConvertedRows {
 public:
  TConvertedRows(const THdrImage& image, int span, Convert convert)
      : image(image), span(span), convert(convert), values(std::size_t(span) * image.Width()), rowInSlot(span, -1) {}

  const T* Row(int y) {
    const int slot = y % span;
    T* converted = values.data() + std::size_t(slot) * image.Width();
    if (rowInSlot[slot] != y) {
      const THdrPixel* pixels = image.Row(y);
      for (int x = 0; x < image.Width(); ++x) converted[x] = convert(pixels[x]);
      rowInSlot[slot] = y;
    }
    return converted;
  }

 private:
  const THdrImage& image;
  int span;
  Convert convert;
  std::vector<T> values;
  std::vector<int> rowInSlot;
};

template <class Convert>
TConvertedRows(const THdrImage&, int, Convert)
    -> TConvertedRows<std::invoke_result_t<Convert, const THdrPixel&>, Convert>;

// The distance weight t(r) of every offset of a window reaching reachX and reachY pixels each
// way, r = hypot(dx, dy) / (1.5 m) with progressive; 1 everywhere without.
class TDistanceWeights {
 public:
  TDistanceWeights(const TDenoiseRun& run, int reachX, int reachY);
  // Indexed by dx from -reachX to reachX.
  const float* Row(int dy) const { return values.data() + std::size_t(dy + reachY) * width + reachX; }

 private:
  int reachX, reachY, width;
  std::vector<float> values;
};

// The window of half size m around a pixel, clipped to the rectangle: rows top..bottom of the
// converted copy and columns left..right (all relative to the rectangle).
template <class T>
struct TSquareWindow {
  const std::vector<const T*>& rows;
  int top, bottom, left, right;
  const T* Row(int y) const { return rows[y - top]; }
};

// Visits every pixel of rect in image with its window over the copy's rows, each converted
// once by convert, reporting progress per row: visit(pixel, x, y, window). Bands of rows run
// on the worker threads, each with its own state made by makeState() and handed to visit
// first: visit(state, pixel, x, y, window).
template <class Convert, class MakeState, class Visit>
void ForEachSquareWindow(const THdrImage& copy, THdrImage& image, TRect rect, int m, Convert convert,
                         MakeState makeState, Visit visit) {
  const int width = rect.Width(), height = rect.Height(), reachY = std::min(m, height - 1);
  using T = std::invoke_result_t<Convert, const THdrPixel&>;
  TProgressStage stage(height);
  TSharedProgress progress(stage, height);
  ForEachBand(
      0, height, width,
      [&](int first, int last) {
        auto state = makeState();
        TConvertedRows samples(copy, std::min(2 * reachY + 1, height), convert);
        std::vector<const T*> rows(std::size_t(2 * reachY + 1));
        for (int y = first; y < last; ++y) {
          THdrPixel* row = image.Row(rect.top + y) + rect.left;
          const int top = std::max(y - m, 0), bottom = std::min(y + m, height - 1);
          for (int wy = top; wy <= bottom; ++wy) rows[wy - top] = samples.Row(wy);
          for (int x = 0; x < width; ++x)
            visit(state, row[x], x, y, TSquareWindow<T>{rows, top, bottom, std::max(x - m, 0), std::min(x + m, width - 1)});
          progress.Done();
        }
      },
      progress);
}
