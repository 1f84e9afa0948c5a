/*
 * Prepares the run and the copy that the denoise passes share, and fills the table of distance
 * weights for a square window.
 */
#include "process/DenoiseWindow.h"

#include <algorithm>
#include <cmath>

#include "process/DenoiseWeights.h"

bool PrepareRun(TDenoiseRun& run) {
  run.luminance = std::max(0.0f, run.luminance);
  run.chrominance = std::max(0.0f, run.chrominance);
  // A half size below 1 leaves no window.
  return run.halfSize >= 1 && (run.luminance > 0 || run.chrominance > 0);
}

bool CopyFits(const THdrImage& copy, const THdrImage& image, TRect& rect) {
  return image.ClipToBounds(rect) && !copy.IsEmpty() && copy.Width() == rect.Width() &&
         copy.Height() == rect.Height();
}

TDistanceWeights::TDistanceWeights(const TDenoiseRun& run, int reachX, int reachY)
    : reachX(reachX), reachY(reachY), width(2 * reachX + 1), values(std::size_t(2 * reachY + 1) * width, 1.0f) {
  if (!run.progressive) return;
  const long double scale = 1.5L * run.halfSize;
  for (int dy = -reachY; dy <= reachY; ++dy)
    for (int dx = -reachX; dx <= reachX; ++dx) {
      // With m = 3, the offset (3, 0) gives r = 3 / 4.5 ≈ 0.667, which weighs (1 - 0.667)^2 ≈
      // 0.111.
      const float r = float(std::hypot(static_cast<long double>(dx), static_cast<long double>(dy)) / scale);
      values[std::size_t(dy + reachY) * width + dx + reachX] = TriangleWeight(r);
    }
}
