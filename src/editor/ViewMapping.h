#pragma once
// Where an image pixel lands in a view. The zoom takes image pixels to the view's device pixels,
// so that at 100 % one image pixel is one pixel of the screen; the ratio takes the widget's
// logical pixels (mouse positions, widget sizes) to device pixels. The view, its mouse tools
// and its overlays all map through one of these, so they agree at any scale factor.

#include <QPointF>
#include <QRect>

#include "image/Geometry.h"

struct TViewMapping {
  double zoom = 1;   // device pixels per image pixel
  double ratio = 1;  // device pixels per logical pixel
  QPoint origin;     // the zoomed image's top-left, in device pixels

  // Device to image: divided by the zoom and rounded down; image to device: multiplied and
  // rounded.
  TPoint DeviceToImage(QPoint device) const;
  QPoint ImageToDevice(TPoint image) const;
  // The device pixel under a logical position, and a device position in logical pixels.
  QPoint LogicalToDevice(QPointF logical) const;
  QPointF DeviceToLogical(QPointF device) const;
  // The smallest logical rectangle that covers a device rectangle.
  QRect CoveringLogical(const QRect& device) const;
  // A logical length in whole device pixels.
  int DeviceLength(int logical) const;
};
