#pragma once
// The cross-shaped weighted mean around each pixel: a horizontal and a vertical arm weighted
// by a one-row matrix, the centre counted in both, m = (horizontal + vertical) / (2 * total).

#include <memory>
#include <vector>

#include "image/HdrImg.h"
#include "process/FilterMatrix.h"
#include "process/KernelSums.h"
#include "process/Progress.h"
#include "process/RowWindow.h"
#include "process/SharedProgress.h"

class TCrossMean {
 public:
  // rect is clipped to the image and not empty; the weights are the matrix's first row. The
  // means are asked for rows bandTop..bandBottom - 1.
  TCrossMean(THdrImage& image, const TFilterMatrix& matrix, const TRect& rect, int bandTop, int bandBottom);

  // The means (all four lanes) of row y's pixels, from unprocessed values. Rows go from the
  // band's top, one call each, before the caller changes row y.
  const TVec4* Means(int y);

 private:
  TKernelSums horizontal, vertical;
  TRowWindow window;
  std::vector<TVec4> means;
  float divisor;
};

// Each colour channel of every pixel in rect becomes Clamp01(c(value, mean)), mean being
// the channel's cross-shaped mean. Reports progress per row; bands of rows run on the
// worker threads.
template <class Combine>
void CombineWithCrossMean(THdrImage& image, const TFilterMatrix& matrix, TRect rect, Combine c) {
  if (matrix.Width() == 0 || !image.ClipToBounds(rect)) return;
  TProgressStage stage(rect.Height());
  TSharedProgress progress(stage, rect.Height());
  ForEachWindowBand(
      rect.top, rect.bottom, rect.Width(),
      [&](int top, int bottom) { return std::make_unique<TCrossMean>(image, matrix, rect, top, bottom); },
      [&](TCrossMean& cross, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
          const TVec4* m = cross.Means(y);
          THdrPixel* p = image.Row(y) + rect.left;
          for (int x = 0; x < rect.Width(); ++x) {
            p[x].b = Clamp01(c(p[x].b, m[x][0]));
            p[x].g = Clamp01(c(p[x].g, m[x][1]));
            p[x].r = Clamp01(c(p[x].r, m[x][2]));
          }
          progress.Done();
        }
      },
      progress);
}
