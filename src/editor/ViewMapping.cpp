/*
 * Converts positions between image pixels, the view's device pixels and the widget's logical
 * pixels, using the zoom, the ratio and the device-pixel origin.
 */
#include "editor/ViewMapping.h"

#include <cmath>

TPoint TViewMapping::DeviceToImage(QPoint d) const {
  // Rounding down rather than truncating keeps positions left of the origin on the right pixel: at
  // zoom 2, device x = origin - 1 gives floor(-0.5) = -1, not 0.
  return {int(std::floor((d.x() - origin.x()) / zoom)), int(std::floor((d.y() - origin.y()) / zoom))};
}

QPoint TViewMapping::ImageToDevice(TPoint p) const {
  return {origin.x() + int(std::lrint(p.x * zoom)), origin.y() + int(std::lrint(p.y * zoom))};
}

// The tolerance keeps a device position that went to logical pixels and back on its pixel.
QPoint TViewMapping::LogicalToDevice(QPointF p) const {
  constexpr double tolerance = 1e-6;
  // For example, at ratio 1.5 the device x 3 becomes logical 2, and 2 × 1.5 may come out as
  // 2.9999999. The tolerance lifts it so the floor gives 3 again.
  return {int(std::floor(p.x() * ratio + tolerance)), int(std::floor(p.y() * ratio + tolerance))};
}

QPointF TViewMapping::DeviceToLogical(QPointF p) const { return p / ratio; }

QRect TViewMapping::CoveringLogical(const QRect& d) const {
  const int left = int(std::floor(d.left() / ratio)), top = int(std::floor(d.top() / ratio));
  const int right = int(std::ceil((d.right() + 1) / ratio)), bottom = int(std::ceil((d.bottom() + 1) / ratio));
  return QRect(left, top, right - left, bottom - top);
}

int TViewMapping::DeviceLength(int logical) const { return int(std::lrint(logical * ratio)); }
