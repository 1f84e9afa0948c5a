/*
 * Checks that a THdrAlpha mask starts at zero and fills rectangles clipped to its size. The mask
 * keeps its values when set to the same size and loses them on a new size.
 */
#include <gtest/gtest.h>

#include "image/HdrAlpha.h"

namespace {

TEST(HdrAlpha, SizeFillAndClear) {
  THdrAlpha mask(4, 3);
  EXPECT_EQ(mask.BoundsRect(), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(mask.Row(2)[3], 0);
  // Clipped to columns 0–1 of rows 1–2.
  mask.FillMaskRect({-1, 1, 2, 9}, 0.5f);
  EXPECT_EQ(mask.Row(1)[1], 0.5f);
  EXPECT_EQ(mask.Row(1)[2], 0);
  mask.SetSize(4, 3);  // unchanged: values stay
  EXPECT_EQ(mask.Row(2)[0], 0.5f);
  mask.SetSize(2, 2);
  EXPECT_EQ(mask.Row(1)[1], 0);
  mask.Clear();
  EXPECT_TRUE(mask.IsEmpty());
  EXPECT_EQ(mask.BoundsRect(), TRect{});
  EXPECT_TRUE(THdrAlpha(0, 5).IsEmpty());
}

}  // namespace
