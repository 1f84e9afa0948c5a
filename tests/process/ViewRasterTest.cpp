#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "process/ViewRaster.h"
#include "support/TestImages.h"

namespace {

// A bitmap of 32-bit pixels filled with a marker, wrapped as a raster.
struct TBitmap {
  TBitmap(int width, int height) : width(width), height(height), bits(std::size_t(width) * height, Marker) {}
  TRaster32 Raster() { return {reinterpret_cast<std::uint8_t*>(bits.data()), width, height, width * 4}; }
  std::uint32_t At(int x, int y) const { return bits[std::size_t(y) * width + x]; }
  int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }
  static constexpr std::uint32_t Marker = 0x12345678;
  int width, height;
  std::vector<std::uint32_t> bits;
};

int ShownBlue(float value, float alpha, bool alphaShown, int checkerX = 0) {
  THdrImage image(16, 1);
  image.FillRect(image.BoundsRect(), Px(value, 0, 0, alpha));
  TBitmap bitmap(16, 1);
  RenderView(image, alphaShown, {}, bitmap.Raster(), {0, 0, 16, 1});
  return bitmap.Blue(checkerX, 0);
}

TEST(ViewRaster, ValuesBecomeBytesAndTransparencyShowsTheCheckerboard) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { float value, alpha; bool alphaShown; int checkerX, blue; };
  const Case cases[] = {
      {1.7f, 1, false, 0, 255},        {-0.2f, 1, false, 0, 0},     {nan, 1, false, 0, 0},
      {0.25f, 1, false, 0, 64},        {128 / 255.0f, 1, false, 0, 128},
      {0.2f, 0.999f, true, 0, 51},     // opaque from 0.998 up
      {0.2f, 0.1f, false, 0, 51},      // no alpha flag: every pixel opaque
      {0.3f, 0, true, 0, 255},         // nothing over the light square
      {0.3f, -1, true, 8, 195},        // nor over the dark one
      {0, 0.25f, true, 0, 191},        // 1 + (0 - 1) * 0.25 = 0.75
      {0, 0.25f, true, 8, 146},        // 195 / 255 * 0.75 = 0.5735
      {2, 0.5f, true, 8, 255},         // 0.7647 + (2 - 0.7647) * 0.5, then clipped
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownBlue(c.value, c.alpha, c.alphaShown, c.checkerX), c.blue)
        << c.value << " alpha " << c.alpha << " at " << c.checkerX;
}

TEST(ViewRaster, CheckerboardIsAnchoredAtTheImageCornerAndDoesNotZoom) {
  THdrImage image(40, 40);
  image.FillRect(image.BoundsRect(), Px(0, 0, 0, 0));
  TBitmap bitmap(20, 20);
  RenderView(image, true, {2, 3, 5}, bitmap.Raster(), {0, 0, 20, 20});
  // bitmap (x, y) is zoomed-image (x + 3, y + 5): squares of 8 zoomed pixels from the corner
  for (const auto& [x, y, blue] : {std::tuple{0, 0, 255}, {4, 0, 255}, {5, 0, 195}, {4, 3, 195}, {13, 11, 255}})
    EXPECT_EQ(bitmap.Blue(x, y), blue) << x << ", " << y;
}

TEST(ViewRaster, FromOneHundredPercentUpPixelsRepeat) {
  THdrImage image(3, 2);
  for (int x = 0; x < 3; ++x) image.Row(1)[x] = Px(x * 0.25f, 0, 0, 1);
  TBitmap bitmap(12, 1);
  RenderView(image, false, {4, 0, 4}, bitmap.Raster(), {0, 0, 12, 1});  // zoomed row 4 is image row 1
  for (int x = 0; x < 12; ++x) EXPECT_EQ(bitmap.Blue(x, 0), int(std::lrint(x / 4 * 0.25 * 255))) << x;
}

TEST(ViewRaster, BelowOneHundredPercentEachPixelShowsTheMeanItCovers) {
  THdrImage image(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.Row(y)[x] = Px(float(x + 8 * y) / 255, 0, 0, 1);
  TBitmap bitmap(2, 2);
  RenderView(image, false, {0.25f, 0, 0}, bitmap.Raster(), {0, 0, 2, 2});
  // the mean of x + 8y over a 4 x 4 block is its corner's value plus 1.5 + 12
  EXPECT_EQ(bitmap.Blue(0, 0), 14);
  EXPECT_EQ(bitmap.Blue(1, 0), 18);
  EXPECT_EQ(bitmap.Blue(0, 1), 46);
  EXPECT_EQ(bitmap.Blue(1, 1), 50);
}

TEST(ViewRaster, TheMeanWeighsColoursByTheirAlpha) {
  THdrImage image(4, 4);
  image.FillRect(image.BoundsRect(), Px(0.9f, 0, 0, 0));   // invisible colour must not bleed in
  image.FillRect({0, 0, 2, 1}, Px(0, 0, 0, 1));           // two opaque black pixels of sixteen
  TBitmap bitmap(1, 1);
  RenderView(image, true, {0.25f, 0, 0}, bitmap.Raster(), {0, 0, 1, 1});
  EXPECT_EQ(bitmap.Blue(0, 0), int(std::lrint(255 * (1 - 2 / 16.0))));  // black at alpha 1/8 over white
}

TEST(ViewRaster, UnevenZoomsCoverEveryPixelOnce) {
  THdrImage image(10, 3);
  for (int x = 0; x < 10; ++x) image.FillRect({x, 0, x + 1, 3}, Px(x < 3 ? 0.6f : 0.2f, 0, 0, 1));
  TBitmap bitmap(4, 1);
  RenderView(image, false, {0.333f, 0, 0}, bitmap.Raster(), {0, 0, 4, 1});
  EXPECT_EQ(ZoomedSize(10, 0.333f), 3);
  EXPECT_EQ(bitmap.Blue(0, 0), 153);                // pixels 0..3 ([0, 3.003)): 0.6
  EXPECT_EQ(bitmap.Blue(1, 0), 51);                 // pixels 3..6
  EXPECT_EQ(bitmap.At(3, 0), TBitmap::Marker);      // beyond the zoomed image: untouched
}

TEST(ViewRaster, OnlyTheAreaIsPainted) {
  THdrImage image(10, 10);
  image.FillRect(image.BoundsRect(), Px(1, 1, 1, 1));
  TBitmap bitmap(10, 10);
  RenderView(image, false, {}, bitmap.Raster(), {2, 3, 5, 4});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(bitmap.At(x, y), x >= 2 && x < 5 && y == 3 ? 0xFFFFFFFFu : TBitmap::Marker) << x << ", " << y;
}

}  // namespace
