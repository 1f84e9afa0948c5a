/*
 * Checks that DrawFrame paints a frame whose edges sit on whole device pixels at several device
 * pixel ratios, with no pixel blended between frame and background. Each case paints a white frame
 * on a black high-DPI image, then asks OnDevicePixels, with the same ratio and box, where the
 * frame's left and right device edges should fall and scans the middle row between them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "widgets/ControlPaint.h"

namespace {

// One scale factor and the frame width expected at it, in device pixels: one up to 1.75, two at 2.
struct TFrameCase {
  double ratio;
  int thickness;  // device pixels
};

// The frame's left edge along the middle row: how many device pixels carry the colour, and
// whether any pixel is a blend of frame and background.
TEST(DrawFrame, LiesOnWholeDevicePixelsAtEveryScaleFactor) {
  const TFrameCase cases[] = {{1, 1}, {1.25, 1}, {1.5, 1}, {1.75, 1}, {2, 2}};
  for (const TFrameCase& c : cases) {
    for (const QRect box : {QRect(0, 0, 30, 20), QRect(3, 5, 21, 11)}) {
      // Forty logical units at the ratio, rounded up, e.g. 50 device pixels at 1.25, which holds
      // both boxes.
      const int side = int(std::ceil(40 * c.ratio));
      QImage canvas(side, side, QImage::Format_RGB32);
      canvas.setDevicePixelRatio(c.ratio);
      canvas.fill(Qt::black);
      {
        // The painter ends at the block's close, so the image is complete before its pixels are
        // read.
        QPainter painter(&canvas);
        DrawFrame(painter, box, Qt::white);
      }
      const QRectF edges = OnDevicePixels(box, c.ratio);
      // right is one past the frame's last device column, so right - 1 is white and right is
      // black.
      const int left = int(std::lrint(edges.left() * c.ratio)), right = int(std::lrint(edges.right() * c.ratio));
      const int row = int(std::lrint(edges.center().y() * c.ratio));
      int covered = 0;
      for (int x = 0; x < side; ++x) {
        const QRgb pixel = canvas.pixel(x, row);
        ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << "blended at " << x << ", ratio " << c.ratio;
        covered += pixel == qRgb(255, 255, 255);
      }
      // The row crosses both the left and the right side, so twice the thickness is white.
      EXPECT_EQ(covered, 2 * c.thickness) << "ratio " << c.ratio;
      EXPECT_EQ(canvas.pixel(left, row), qRgb(255, 255, 255)) << "ratio " << c.ratio;
      EXPECT_EQ(canvas.pixel(left + c.thickness, row), qRgb(0, 0, 0)) << "ratio " << c.ratio;
      EXPECT_EQ(canvas.pixel(right - 1, row), qRgb(255, 255, 255)) << "ratio " << c.ratio;
      EXPECT_EQ(canvas.pixel(right, row), qRgb(0, 0, 0)) << "ratio " << c.ratio;
    }
  }
}

}  // namespace
