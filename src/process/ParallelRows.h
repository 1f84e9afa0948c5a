#pragma once
// Rows of an operation spread over the worker threads, in bands of neighbouring rows.

#include <functional>

#include "image/HdrImg.h"
#include "process/SharedProgress.h"
#include "process/WorkerPool.h"

// The number of bands rows first..last-1 of width pixels are cut into: a few per thread, so
// that one slow band does not hold the others up, none of them tiny.
int BandCount(int first, int last, int width);

// The rows of band index of count bands over first..last-1.
int BandTop(int first, int last, int count, int index);

// Calls band(top, bottom) for bands of rows first..last-1 (each row in one band) on the
// worker threads; the bands call progress.Done() per row finished, which the calling
// thread reports.
void ForEachBand(int first, int last, int width, const std::function<void(int top, int bottom)>& band,
                 TSharedProgress& progress);
void ForEachBand(int first, int last, int width, const std::function<void(int top, int bottom)>& band);

// ForEachRowSpan on the worker threads: rowFn(pixels, count, y) for each row of rect clipped
// to the image, in no particular order.
template <class F>
void ParallelRowSpans(THdrImage& image, TRect rect, F rowFn) {
  if (!image.ClipToBounds(rect)) return;
  ForEachBand(rect.top, rect.bottom, rect.Width(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) rowFn(image.Row(y) + rect.left, rect.right - rect.left, y);
  });
}

// ForEachPixel on the worker threads.
template <class F>
void ParallelPixels(THdrImage& image, TRect rect, F pixelFn) {
  ParallelRowSpans(image, rect, [&](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) pixelFn(p[i]);
  });
}
