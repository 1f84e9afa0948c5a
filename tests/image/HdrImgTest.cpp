/*
 * Checks THdrImage, a picture with four float channels per pixel. The tests cover its size rules
 * and change notifications, shared row storage, copying, the transparency and range tests, minimum
 * and maximum, and the static rectangle copy, blend and exchange between two images. Pictures are
 * built with Px, Fill and FillPattern, and Px takes blue, green and red, then alpha.
 */
#include <gtest/gtest.h>

#include <limits>

#include "image/HdrImg.h"
#include "support/TestImages.h"

namespace {

TEST(HdrImg, ZeroDimensionLeavesTheImageEmpty) {
  // A zero width alone empties the picture, though Height still reports 100.
  THdrImage image(0, 100);
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Height(), 100);
  EXPECT_EQ(image.BoundsRect(), TRect{});
  EXPECT_EQ(image.MemorySize(), 0);
}

TEST(HdrImg, NewStorageIsTransparentBlack) {
  THdrImage image(3, 2);
  // 16 bytes per pixel: 3 × 2 × 16 = 96.
  EXPECT_EQ(image.MemorySize(), 3 * 2 * 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(SameColor(image.Row(y)[x], THdrPixel{0, 0, 0, 0}));
}

TEST(HdrImg, SetSizeKeepsOrFillsPixels) {
  THdrImage image;
  image.SetSize(4, 4, Px(0.5f, 0.5f, 0.5f));
  image.Row(1)[1] = Px(1, 0, 0);
  // With no colour and the same size, the pixels stay. With a colour, the next call refills every
  // pixel even though the size does not change.
  image.SetSize(4, 4);
  EXPECT_TRUE(SameColor(image.Row(1)[1], Px(1, 0, 0)));
  image.SetSize(4, 4, Px(0, 1, 0));
  EXPECT_TRUE(SameColor(image.Row(1)[1], Px(0, 1, 0)));
}

TEST(HdrImg, SetWidthAndHeightBuildAnImageInTwoSteps) {
  THdrImage image;
  int changes = 0;
  image.OnChange = [&](THdrImage&) { ++changes; };
  // A width without a height leaves the picture empty; the picture has pixels once both are set.
  image.SetWidth(5);
  EXPECT_TRUE(image.IsEmpty());
  image.SetHeight(6);
  EXPECT_FALSE(image.IsEmpty());
  image.SetHeight(6);
  // Three calls give only two notifications.
  EXPECT_EQ(changes, 2);
  // Setting the width to 0 also brings the height to 0.
  image.SetWidth(0);
  EXPECT_EQ(image.Height(), 0);
}

TEST(HdrImg, ExchangeSwapsStorageAndNotifiesOnlyTheCaller) {
  THdrImage a(10, 10), b(20, 5);
  a.Row(0)[0] = Px(1, 1, 1);
  const THdrPixel* aRow = a.Row(0);
  int changesA = 0, changesB = 0;
  a.OnChange = [&](THdrImage&) { ++changesA; };
  b.OnChange = [&](THdrImage&) { ++changesB; };
  // The storage is swapped, so a's old first row now belongs to b, and only a's OnChange fires.
  a.Exchange(b);
  EXPECT_EQ(a.Width(), 20);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Row(0), aRow);  // no pixel copied
  EXPECT_EQ(changesA, 1);
  EXPECT_EQ(changesB, 0);
}

TEST(HdrImg, SharedRowsOutliveTheImageStorage) {
  THdrImage image(2, 2);
  image.Row(1)[1] = Px(0.25f, 0.5f, 0.75f);
  // The rows handed out here stay readable after SetSize gives the image new storage.
  const auto rows = image.SharedRows();
  image.SetSize(8, 8);
  EXPECT_FLOAT_EQ(rows->Row(1)[1].r, 0.75f);
}

TEST(HdrImg, AssignCopiesEveryPixelAndClearsFromEmpty) {
  THdrImage source, copy;
  FillPattern(source, 7, 5);
  copy.Assign(&source);
  ASSERT_EQ(copy.Width(), 7);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_TRUE(SameColor(copy.Row(y)[x], source.Row(y)[x]));
  THdrImage empty;
  copy.Assign(&empty);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.Width(), 0);
}

TEST(HdrImg, TransparencyAndRangeTestsUseStrictLimits) {
  THdrImage image;
  Fill(image, 3, 3, Px(1, 0, 0.5f, 1));
  EXPECT_FALSE(image.HasTransparency());
  EXPECT_FALSE(image.HasOutOfRange());
  // Any alpha below 1 counts as transparency, 0.999 included.
  image.Row(2)[2].a = 0.999f;
  EXPECT_TRUE(image.HasTransparency());
  image.Row(2)[2].a = 5;  // alpha is not a colour
  EXPECT_FALSE(image.HasOutOfRange());
  // A colour channel just above 1 or just below 0 counts as out of range.
  for (float v : {1.0001f, -0.0001f}) {
    image.Row(1)[0].g = v;
    EXPECT_TRUE(image.HasOutOfRange()) << v;
  }
  EXPECT_FALSE(THdrImage().HasTransparency());
}

TEST(HdrImg, MinMaxKeepsStartValuesForAnEmptyClip) {
  THdrImage image;
  FillPattern(image, 10, 10, 2);
  image.Row(3)[4] = Px(-1, 0.5f, 3, -7);
  float lo = 42, hi = 43;
  // A clip outside the 10 × 10 picture covers no pixel, so lo and hi keep their start values 42
  // and 43.
  image.GetMinMax({20, 20, 30, 30}, lo, hi);
  EXPECT_EQ(lo, 42);
  EXPECT_EQ(hi, 43);
  image.Row(7)[7].r = std::numeric_limits<float>::quiet_NaN();  // never a limit
  image.GetMinMax(UnboundedRect, lo, hi);
  EXPECT_EQ(lo, -1);  // alpha -7 is ignored
  EXPECT_EQ(hi, 3);
  float minB, maxB, minG, maxG, minR, maxR;
  // The clip {4, 3, 5, 4} holds the single pixel at column 4, row 3, which was set above to blue
  // −1, green 0.5 and red 3.
  image.GetChannelMinMax({4, 3, 5, 4}, minB, maxB, minG, maxG, minR, maxR);
  EXPECT_EQ(minB, -1);
  EXPECT_EQ(maxG, 0.5f);
  EXPECT_EQ(maxR, 3);
}

TEST(HdrImg, RectangleOperationsStayInsideTheClip) {
  THdrImage image;
  Fill(image, 6, 6, Px(0, 0, 0));
  // Both rectangles are clipped to the picture: FillRect covers columns and rows 0–1, AddValue
  // covers 4–5, and 0.5 added to 0 gives 0.5.
  image.FillRect({-3, -3, 2, 2}, Px(1, 1, 1));
  image.AddValue({4, 4, 99, 99}, 0.5f);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const float expected = (x < 2 && y < 2) ? 1 : (x >= 4 && y >= 4) ? 0.5f : 0;
      EXPECT_EQ(image.Row(y)[x].g, expected) << x << "," << y;
      // Neither call changes alpha here, which stays 1.
      EXPECT_EQ(image.Row(y)[x].a, 1);
    }
}

TEST(HdrImg, CopyRectAnchorsTheClippedSource) {
  THdrImage source, target;
  FillPattern(source, 10, 10);
  Fill(target, 10, 10, Px(0, 0, 0, 0));
  THdrImage::CopyRect(&source, {-5, -5, 3, 3}, &target, 2, 2, UnboundedRect);
  // the clipped source (0, 0, 3, 3) lands with its top-left at (2, 2)
  EXPECT_TRUE(SameColor(target.Row(2)[2], source.Row(0)[0]));
  EXPECT_TRUE(SameColor(target.Row(4)[4], source.Row(2)[2]));
  // Pixels past the three-pixel block, and the pixel above it, keep their transparent zero.
  EXPECT_EQ(target.Row(5)[5].a, 0);
  EXPECT_EQ(target.Row(1)[2].a, 0);
}

TEST(HdrImg, CopyRectRespectsTheClipAndTargetBounds) {
  THdrImage source, target;
  FillPattern(source, 10, 10);
  Fill(target, 5, 5, Px(0, 0, 0, 0));
  // The source lands at offset (1, 1), but only target columns 0–2 are inside the clip. So target
  // (2, 4) holds source (1, 3), and column 3 stays untouched.
  THdrImage::CopyRect(&source, {0, 0, 10, 10}, &target, 1, 1, {0, 0, 3, 99});
  EXPECT_TRUE(SameColor(target.Row(4)[2], source.Row(3)[1]));
  EXPECT_EQ(target.Row(4)[3].a, 0);
}

TEST(HdrImg, BlendRectMovesEveryChannel) {
  THdrImage source, target;
  Fill(source, 2, 2, Px(1, 1, 1, 1));
  Fill(target, 2, 2, Px(0, 0, 0, 0));
  // A factor of 0.25 moves each channel, alpha included, a quarter of the way from 0 to 1.
  THdrImage::BlendRect(&source, source.BoundsRect(), &target, 0, 0, 0.25f, UnboundedRect);
  EXPECT_FLOAT_EQ(target.Row(1)[1].r, 0.25f);
  EXPECT_FLOAT_EQ(target.Row(1)[1].a, 0.25f);
}

TEST(HdrImg, ExchangeRectIsItsOwnInverseAndRefusesOutsideAreas) {
  THdrImage a, b, original;
  FillPattern(a, 8, 8);
  original.Assign(&a);
  Fill(b, 4, 4, Px(0.1f, 0.2f, 0.3f));
  // Rectangle {2, 2, 6, 6} of a swaps with the 4 × 4 b placed at (0, 0), so a (3, 3) gets b (1,
  // 1), whose red is 0.3.
  THdrImage::ExchangeRect(&a, {2, 2, 6, 6}, &b, 0, 0);
  EXPECT_FLOAT_EQ(a.Row(3)[3].r, 0.3f);
  EXPECT_TRUE(SameColor(b.Row(1)[1], original.Row(3)[3]));
  THdrImage::ExchangeRect(&a, {2, 2, 6, 6}, &b, 0, 0);
  EXPECT_TRUE(SameColor(a.Row(3)[3], original.Row(3)[3]));
  // At x −1 or 1 the 4-wide area no longer fits inside b, and both calls are expected to leave a
  // unchanged.
  THdrImage::ExchangeRect(&a, {2, 2, 6, 6}, &b, -1, 0);
  THdrImage::ExchangeRect(&a, {2, 2, 6, 6}, &b, 1, 0);
  EXPECT_TRUE(SameColor(a.Row(3)[3], original.Row(3)[3]));
}

TEST(HdrImg, FillRectColorAndOverNeedVisibleColour) {
  THdrImage image;
  Fill(image, 2, 1, Px(0, 0, 0, 0.5f));
  // A colour with alpha 0 changes nothing, even at full strength.
  image.FillRectColor(image.BoundsRect(), Px(1, 1, 1, 0), 1);
  EXPECT_EQ(image.Row(0)[0].r, 0);
  image.FillRectColor(image.BoundsRect(), Px(1, 1, 1, 1), 0.5f);
  EXPECT_FLOAT_EQ(image.Row(0)[0].r, 0.5f);
  EXPECT_FLOAT_EQ(image.Row(0)[0].a, 0.5f);
  image.FillRectOver(image.BoundsRect(), Px(1, 1, 1, 1), 0.5f);
  // The expected alpha equals 0.5 + 0.5 × (1 − 0.5) = 0.75.
  EXPECT_FLOAT_EQ(image.Row(0)[1].a, 0.75f);
  image.SetOpaque();
  EXPECT_EQ(image.Row(0)[1].a, 1);
}

}  // namespace
