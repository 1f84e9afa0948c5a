#include "process/RowWindow.h"

#include <algorithm>

TRowWindow::TRowWindow(THdrImage& image, const TRect& rect, int radius)
    : TRowWindow(image, rect, radius, rect.top, rect.bottom) {}

TRowWindow::TRowWindow(THdrImage& image, const TRect& rect, int radius, int bandTop, int bandBottom)
    // Rows more than the rectangle's height above all repeat its top row: no need to hold them.
    : image(image), rect(rect), radius(radius), held(std::min(radius, rect.Height() - 1)), y(bandTop),
      bandBottom(bandBottom), buffers(rect.Width()) {
  buffers.Fill(image.Row(rect.top) + rect.left, held + 1);
  // The rows above the band, as the first Push will find them.
  for (int i = 1; i <= held; ++i) {
    const int row = bandTop - 1 - held + i;
    if (row > rect.top) buffers.Put(i, image.Row(row) + rect.left);
  }
  const int lastBelow = std::min(bandBottom + radius, rect.bottom);
  for (int row = bandBottom; row < lastBelow; ++row)
    below.insert(below.end(), image.Row(row) + rect.left, image.Row(row) + rect.right);
}

void TRowWindow::Advance(int row) {
  y = row;
  buffers.Push(image.Row(y) + rect.left);
}

const THdrPixel* TRowWindow::Row(int dy) const {
  if (dy <= 0) return buffers.Row(held + std::max(dy, -held));
  if (y == rect.bottom - 1) return buffers.Row(held);
  const int row = std::min(y + dy, rect.bottom - 1);
  if (row >= bandBottom) return below.data() + std::size_t(row - bandBottom) * rect.Width();
  return image.Row(row) + rect.left;
}
