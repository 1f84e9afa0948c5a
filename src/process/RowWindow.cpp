#include "process/RowWindow.h"

#include <algorithm>

TRowWindow::TRowWindow(THdrImage& image, const TRect& rect, int radius)
    // Rows more than the rectangle's height above all repeat its top row: no need to hold them.
    : image(image), rect(rect), radius(radius), held(std::min(radius, rect.Height() - 1)), y(rect.top),
      buffers(rect.Width()) {
  buffers.Fill(image.Row(rect.top) + rect.left, held + 1);
}

void TRowWindow::Advance(int row) {
  y = row;
  buffers.Push(image.Row(y) + rect.left);
}

const THdrPixel* TRowWindow::Row(int dy) const {
  if (dy <= 0) return buffers.Row(held + std::max(dy, -held));
  if (y == rect.bottom - 1) return buffers.Row(held);
  return image.Row(std::min(y + dy, rect.bottom - 1)) + rect.left;
}
