#include <gtest/gtest.h>

#include "editor/ViewMapping.h"

namespace {

const double Ratios[] = {1, 1.25, 1.5, 1.75, 2};

// A device pixel taken to logical pixels, as Qt reports the mouse over it, comes back to itself.
TEST(ViewMapping, DevicePixelsSurviveTheTripThroughLogicalPixels) {
  for (const double ratio : Ratios) {
    TViewMapping mapping;
    mapping.ratio = ratio;
    for (int d = -20; d < 400; ++d) {
      const QPoint device(d, 399 - d);
      ASSERT_EQ(mapping.LogicalToDevice(mapping.DeviceToLogical(device)), device) << d << " at " << ratio;
      const QPointF middle = mapping.DeviceToLogical(QPointF(device) + QPointF(0.5, 0.5));
      ASSERT_EQ(mapping.LogicalToDevice(middle), device) << d << " at " << ratio;
    }
  }
}

// The logical area repainted for a device area covers all of it and at most a logical pixel more.
TEST(ViewMapping, TheLogicalRectangleCoversTheDeviceRectangle) {
  for (const double ratio : Ratios) {
    TViewMapping mapping;
    mapping.ratio = ratio;
    for (const QRect device : {QRect(0, 0, 1, 1), QRect(3, 7, 5, 2), QRect(101, 33, 64, 48)}) {
      const QRect logical = mapping.CoveringLogical(device);
      EXPECT_LE(logical.left() * ratio, device.left()) << ratio;
      EXPECT_LE(logical.top() * ratio, device.top()) << ratio;
      EXPECT_GE((logical.right() + 1) * ratio, device.right() + 1) << ratio;
      EXPECT_GE((logical.bottom() + 1) * ratio, device.bottom() + 1) << ratio;
      EXPECT_LE(logical.width(), device.width() / ratio + 2) << ratio;
    }
  }
}

// Image to device rounds, device to image rounds down: each image pixel's corner maps back to
// the pixel at every zoom of one or more, whatever the origin.
TEST(ViewMapping, ImagePixelsSurviveTheTripThroughDevicePixels) {
  for (const double zoom : {1.0, 2.0, 3.0, 6.0, 16.0}) {
    TViewMapping mapping;
    mapping.zoom = zoom;
    mapping.origin = QPoint(-37, 12);
    for (int x = -5; x < 70; ++x) {
      const TPoint image{x, 70 - x};
      ASSERT_EQ(mapping.DeviceToImage(mapping.ImageToDevice(image)), image) << x << " at " << zoom;
    }
  }
}

}  // namespace
