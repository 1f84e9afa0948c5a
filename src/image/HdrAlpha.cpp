/*
 * Manages the mask's storage and fills rectangles of it, clipped to the mask.
 */
#include "image/HdrAlpha.h"

#include <algorithm>

void THdrAlpha::Clear() {
  values = {};
  width = height = 0;
}

void THdrAlpha::SetSize(std::uint16_t newWidth, std::uint16_t newHeight) {
  if (newWidth == width && newHeight == height) return;
  Clear();
  if (newWidth == 0 || newHeight == 0) return;
  // Widened before multiplying, so 65535 x 65535 cannot overflow int.
  values.assign(std::size_t(newWidth) * newHeight, 0.0f);
  width = newWidth;
  height = newHeight;
}

void THdrAlpha::FillMaskRect(TRect rect, float value) {
  if (!IntersectRect(rect, rect, BoundsRect())) return;
  for (int y = rect.top; y < rect.bottom; ++y) std::fill(Row(y) + rect.left, Row(y) + rect.right, value);
}
