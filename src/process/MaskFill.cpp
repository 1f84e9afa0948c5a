#include "process/MaskFill.h"

#include <algorithm>

namespace {

// Calls f(pixels, values, count) for each row where the placed mask meets the image.
template <class F>
void ForEachMaskedRow(const THdrAlpha& mask, THdrImage& image, int x, int y, F f) {
  if (mask.IsEmpty() || image.IsEmpty()) return;
  // In 64 bits, so that a placement far away cannot overflow.
  const long long left = std::max<long long>(x, 0), top = std::max<long long>(y, 0);
  const long long right = std::min<long long>(x + (long long)mask.Width(), image.Width());
  const long long bottom = std::min<long long>(y + (long long)mask.Height(), image.Height());
  for (long long row = top; row < bottom; ++row)
    if (left < right) f(image.Row(int(row)) + left, mask.Row(int(row - y)) + (left - x), int(right - left));
}

}  // namespace

void FillThroughMask(const THdrAlpha& mask, THdrImage& image, int x, int y, std::uint32_t colour) {
  if (!(colour >> 24)) return;
  const THdrPixel paint = ColorToHdr(colour);
  ForEachMaskedRow(mask, image, x, y, [&](THdrPixel* pixels, const float* values, int count) {
    for (int i = 0; i < count; ++i) BlendOver(pixels[i], paint, values[i]);
  });
}

void EraseThroughMask(const THdrAlpha& mask, THdrImage& image, int x, int y) {
  ForEachMaskedRow(mask, image, x, y, [](THdrPixel* pixels, const float* values, int count) {
    for (int i = 0; i < count; ++i) pixels[i].a *= 1 - values[i];
  });
}
