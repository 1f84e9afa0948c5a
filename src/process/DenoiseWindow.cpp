#include "process/DenoiseWindow.h"

#include <algorithm>
#include <cmath>

bool PrepareRun(TDenoiseRun& run) {
  run.luminance = std::max(0.0f, run.luminance);
  run.chrominance = std::max(0.0f, run.chrominance);
  return run.halfSize >= 1 && (run.luminance > 0 || run.chrominance > 0);
}

bool CopyFits(const THdrImage& copy, const THdrImage& image, TRect& rect) {
  return image.ClipToBounds(rect) && !copy.IsEmpty() && copy.Width() == rect.Width() &&
         copy.Height() == rect.Height();
}

TYCbCrRows::TYCbCrRows(const THdrImage& image, int span)
    : image(image), span(span), values(std::size_t(span) * image.Width()), rowInSlot(span, -1) {}

const TYCbCr* TYCbCrRows::Row(int y) {
  const int slot = y % span;
  TYCbCr* converted = values.data() + std::size_t(slot) * image.Width();
  if (rowInSlot[slot] != y) {
    const THdrPixel* pixels = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) converted[x] = PixelToYCbCr(pixels[x]);
    rowInSlot[slot] = y;
  }
  return converted;
}

TWindowDistances::TWindowDistances(const TDenoiseRun& run, int reachX, int reachY)
    : reachX(reachX), reachY(reachY), width(2 * reachX + 1), values(std::size_t(2 * reachY + 1) * width, 0.0f) {
  if (!run.progressive) return;
  const long double scale = 1.5L * run.halfSize;
  for (int dy = -reachY; dy <= reachY; ++dy)
    for (int dx = -reachX; dx <= reachX; ++dx)
      values[std::size_t(dy + reachY) * width + dx + reachX] =
          float(std::hypot(static_cast<long double>(dx), static_cast<long double>(dy)) / scale);
}
