/*
 * Checks EraseThroughMask and FillThroughMask, which lay a THdrAlpha mask on a THdrImage with the
 * mask's top-left corner at the given position. Erasing lowers alpha by the mask value and keeps
 * the colour. Filling paints a 32-bit colour over each pixel by the mask value times the colour's
 * alpha. Pixels outside the placed mask must keep their values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "process/MaskFill.h"
#include "support/TestImages.h"

namespace {

class MaskFillTest : public ::testing::Test {
 protected:
  // Every test starts from an opaque 6 x 4 image and a 3 x 2 mask holding 1, 0.5, 0 over 0.25, 1,
  // 0.75.
  void SetUp() override {
    Fill(image, 6, 4, Px(0.2f, 0.4f, 0.6f, 1));
    original.Assign(&image);
    const float values[2][3] = {{1, 0.5f, 0}, {0.25f, 1, 0.75f}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) mask.Row(y)[x] = values[y][x];
  }

  THdrImage image, original;
  THdrAlpha mask{3, 2};
};

TEST_F(MaskFillTest, EraseTakesTheMaskFromAlpha) {
  EraseThroughMask(mask, image, 2, 1);
  // The image starts opaque, so each alpha ends as 1 minus its mask value.
  const float alphas[2][3] = {{0, 0.5f, 1}, {0.75f, 0, 0.25f}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const THdrPixel& p = image.Row(1 + y)[2 + x];
      EXPECT_EQ(p.a, alphas[y][x]) << x << ", " << y;
      EXPECT_TRUE(SameColor(p, Px(0.2f, 0.4f, 0.6f, p.a)));
    }
  EXPECT_EQ(FirstDifference(image, original, {2, 1, 5, 3}, false), "");
}

// colour 128 / 255 opaque, and half that where the mask is 0.5.
TEST_F(MaskFillTest, FillPaintsOverByTheMaskValue) {
  Fill(image, 6, 4, Px(0, 0, 0, 1));
  original.Assign(&image);
  FillThroughMask(mask, image, 2, 1, 0x80FFFFFF);
  const float full = 128 / 255.0f;
  EXPECT_FLOAT_EQ(image.Row(1)[2].r, full);
  EXPECT_FLOAT_EQ(image.Row(1)[3].g, full * 0.5f);
  EXPECT_EQ(image.Row(1)[4].b, 0);
  EXPECT_EQ(image.Row(1)[2].a, 1);
  EXPECT_EQ(FirstDifference(image, original, {2, 1, 5, 3}, false), "");
}

TEST_F(MaskFillTest, PlacementsPartlyOrFarOutside) {
  EraseThroughMask(mask, image, 4, -1);  // only the mask's bottom row, two columns of it
  // The mask's bottom row is 0.25, 1, 0.75. Its first two values land on columns 4 and 5, leaving
  // alphas 0.75 and 0.
  EXPECT_EQ(image.Row(0)[4].a, 0.75f);
  EXPECT_EQ(image.Row(0)[5].a, 0);
  EXPECT_EQ(FirstDifference(image, original, {4, 0, 6, 1}, false), "");
  image.Assign(&original);
  // At INT_MAX - 1, x plus the mask width overflows int. At -3 the mask ends at column 0, and at 6
  // it starts at the right edge. None of these placements may touch a pixel.
  for (TPoint at : {TPoint{INT_MAX - 1, 0}, TPoint{0, INT_MIN}, TPoint{-3, 0}, TPoint{6, 0}}) {
    EraseThroughMask(mask, image, at.x, at.y);
    FillThroughMask(mask, image, at.x, at.y, 0xFFFFFFFF);
  }
  EXPECT_EQ(FirstDifference(image, original), "");
}

}  // namespace
