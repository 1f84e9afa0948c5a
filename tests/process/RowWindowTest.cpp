#include <gtest/gtest.h>

#include <algorithm>

#include "process/BufferList.h"
#include "process/RowWindow.h"
#include "support/TestImages.h"

namespace {

TEST(BufferList, PushRotatesTheOldestCopyToTheEnd) {
  const THdrPixel top[2] = {Px(1, 1, 1), Px(1, 1, 1)}, a[2] = {Px(2, 2, 2), Px(2, 2, 2)},
                  b[2] = {Px(3, 3, 3), Px(3, 3, 3)};
  TBufferList list(2);
  list.Fill(top, 3);
  list.Push(a);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Row(0)[1].b, 1);
  EXPECT_EQ(list.Row(1)[1].b, 1);
  EXPECT_EQ(list.Row(2)[1].b, 2);
  list.Push(b);
  EXPECT_EQ(list.Row(0)[0].b, 1);
  EXPECT_EQ(list.Row(1)[0].b, 2);
  EXPECT_EQ(list.Row(2)[0].b, 3);
}

// A filter overwrites each row as soon as the window has taken it; the window must still hand
// out the values every row had before, repeating the rectangle's first and last rows beyond it.
void CheckWindowOverInPlaceWork(int radius) {
  THdrImage image(3, 8);
  for (int y = 0; y < 8; ++y) std::fill_n(image.Row(y), 3, Px(float(y), 0, 0));
  const TRect rect{1, 2, 3, 7};
  TRowWindow window(image, rect, radius);
  for (int y = rect.top; y < rect.bottom; ++y) {
    window.Advance(y);
    std::fill_n(image.Row(y) + rect.left, rect.Width(), Px(-1, 0, 0));
    for (int dy = -radius; dy <= radius; ++dy) {
      const float expected = float(std::clamp(y + dy, rect.top, rect.bottom - 1));
      EXPECT_EQ(window.Row(dy)[0].b, expected) << "row " << y << " offset " << dy;
      EXPECT_EQ(window.Row(dy)[1].b, expected) << "row " << y << " offset " << dy;
    }
  }
  EXPECT_EQ(image.Row(4)[0].b, 4);  // columns outside the rectangle are not written
}

TEST(RowWindow, HandsOutUnprocessedRowsClampedToTheRectangle) {
  CheckWindowOverInPlaceWork(1);
  CheckWindowOverInPlaceWork(2);
}

TEST(RowWindow, RadiusBeyondTheRectangleHeightRepeatsItsEdges) { CheckWindowOverInPlaceWork(9); }

}  // namespace
