/*
 * Checks TDrawTarget on three kinds of surface: a 32-bit raster given as bytes, width, height,
 * stride and row order, a THdrImage, and a THdrAlpha mask, each with a clip rectangle. Blend moves
 * one pixel towards a TInk by an amount, FillRow and BlendRow write runs of pixels, and ReadColour
 * packs a pixel back into a 32-bit colour whose low byte is red. Clip reports the rectangle that
 * is left after the surface's bounds cut it. The raster tests watch a 0x55 sentinel in every byte
 * that should not change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "process/DrawTarget.h"
#include "support/TestImages.h"

namespace {

// A raster of 3 x 2 pixels, rows padded to 16 bytes with a sentinel.
struct TRasterFixture {
  // 32 bytes make two rows of stride 16. Each row holds 3 pixels of 4 bytes, so bytes 12 to 15 of
  // each row are padding.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(32, 0x55);
  TRaster32 Raster(bool bottomUp) { return {bytes.data(), 3, 2, 16, bottomUp}; }
  // Addresses pixels by their row in memory, not by drawing row; in a bottom-up raster, drawing
  // row 0 is memory row 1.
  const std::uint8_t* Pixel(int memoryRow, int x) const { return bytes.data() + 16 * memoryRow + 4 * x; }
};

// c + round((colour - c) * t), halves to even; at 0.998 and above the colour replaces the pixel.
TEST(DrawTarget, RasterMovesEachByteTowardsTheColour) {
  // Red 0xFF from 0 by 0.5 is 127.5, which rounds to the even 128; 0xC9 is 201, and 100 +
  // round(50.5) keeps the even 50 for 150. Amount 0.99 gives 252.45, so 252. Alpha 0 or amount 0
  // leaves the byte as it was.
  const struct {
    std::uint8_t before;
    std::uint32_t colour;
    float amount;
    std::uint8_t after;
  } cases[] = {
      {0, 0xFF0000FF, 0.5f, 128},    // 127.5
      {100, 0xFF0000C9, 0.5f, 150},  // 100 + 50.5
      {0, 0xFF0000FF, 0.99f, 252},
      {0, 0xFF0000FF, 0.998f, 255},
      {200, 0xFF000000, 0.999f, 0},
      {0, 0x800000FF, 1, 128},  // amount 1 times alpha 128 / 255
      {77, 0xFF0000FF, 0, 77},
      {77, 0x000000FF, 1, 77},
  };
  for (const auto& c : cases) {
    TRasterFixture f;
    // Pixels are stored blue, green, red, alpha, so byte 2 is red, which is the colour's low byte.
    f.bytes[2] = c.before;  // red of pixel (0, 0)
    TDrawTarget target(f.Raster(false), UnboundedRect);
    target.Blend(TInk(c.colour), 0, 0, c.amount);
    EXPECT_EQ(f.bytes[2], c.after) << int(c.before) << " by " << c.amount;
  }
}

TEST(DrawTarget, RasterRowsChannelsAndStride) {
  for (bool bottomUp : {false, true}) {
    TRasterFixture f;
    TDrawTarget target(f.Raster(bottomUp), UnboundedRect);
    const std::uint32_t colour = 0xFF332211;  // blue 0x33, green 0x22, red 0x11
    target.FillRow(TInk(colour), 0, 3, 0);
    // A bottom-up raster keeps drawing row 0 in its last memory row.
    const int memoryRow = bottomUp ? 1 : 0;
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = f.Pixel(memoryRow, x);
      EXPECT_EQ(p[0], 0x33);
      EXPECT_EQ(p[1], 0x22);
      EXPECT_EQ(p[2], 0x11);
      // The fill writes full alpha into the fourth byte.
      EXPECT_EQ(p[3], 255);
      EXPECT_EQ(target.ReadColour(x, 0), colour);
    }
    for (int i = 12; i < 16; ++i) EXPECT_EQ(f.bytes[16 * memoryRow + i], 0x55) << "row padding";
    EXPECT_EQ(f.Pixel(1 - memoryRow, 0)[0], 0x55) << "the other row";
    // The untouched row has 0x55 in all four bytes, yet ReadColour reports alpha 0xFF for it.
    EXPECT_EQ(target.ReadColour(0, 1), 0xFF555555u);
  }
}

TEST(DrawTarget, UnusableRasterIsNoTarget) {
  TRasterFixture f;
  // Each raster fails for one reason: it has no bytes, its stride of 11 is below the 12 bytes that
  // three pixels need, or its width is 0.
  for (TRaster32 raster : {TRaster32{nullptr, 3, 2, 16, false}, TRaster32{f.bytes.data(), 3, 2, 11, false},
                           TRaster32{f.bytes.data(), 0, 2, 16, false}}) {
    TDrawTarget target(raster, UnboundedRect);
    EXPECT_TRUE(IsRectEmpty(target.Clip()));
    target.FillRow(TInk(0xFFFFFFFF), 0, 3, 0);
  }
  // The whole buffer, padding included, must still hold the sentinel.
  EXPECT_EQ(f.bytes, std::vector<std::uint8_t>(32, 0x55));
}

// An image takes the colour over its pixel by BlendOver with the amount as opacity.
TEST(DrawTarget, ImageBlendsTheColourOver) {
  THdrImage image;
  Fill(image, 2, 1, Px(0.2f, 0.4f, 0.6f, 0.5f));
  TDrawTarget target(image, UnboundedRect);
  // Alpha 0x80 makes the colour itself half transparent before the 0.25 opacity applies. The
  // expected pixel goes through the same BlendOver and ColorToHdr.
  const std::uint32_t colour = 0x80FF8000;
  target.Blend(TInk(colour), 1, 0, 0.25f);
  THdrPixel expected = Px(0.2f, 0.4f, 0.6f, 0.5f);
  BlendOver(expected, ColorToHdr(colour), 0.25f);
  EXPECT_TRUE(SameColor(image.Row(0)[1], expected));
  EXPECT_TRUE(SameColor(image.Row(0)[0], Px(0.2f, 0.4f, 0.6f, 0.5f)));
  image.Row(0)[0] = Px(1, 0.5f, 0, 1);
  // Blue 1 packs to 0xFF and red 0 to 0x00. Green 0.5 is 127.5, which rounds to the even 0x80.
  EXPECT_EQ(target.ReadColour(0, 0), 0xFFFF8000u);
}

// The low 16 bits are the value; alpha only decides whether anything is drawn.
TEST(DrawTarget, MaskMovesTowardsTheColoursValue) {
  // Amount 2 gives exactly the value 0x8000 / 65535, so any amount above 1 acts as 1. A negative
  // amount or alpha 0 leaves the mask alone. Alpha 1 out of 255 still draws the full value.
  const struct {
    float before;
    std::uint32_t colour;
    float amount;
    float after;
  } cases[] = {
      {0, 0xFF00FFFF, 1, 1},       {0, 0xFF00FFFF, 0.5f, 0.5f},       {0.2f, 0xFF00FFFF, 0.5f, 0.6f},
      {0.7f, 0xFF000000, 1, 0},    {0, 0x0100FFFF, 1, 1},             {0, 0xFF008000, 2, 32768 / 65535.0f},
      {0.3f, 0x0000FFFF, 1, 0.3f}, {0.3f, 0xFF00FFFF, -1, 0.3f},
  };
  for (const auto& c : cases) {
    THdrAlpha mask(1, 1);
    mask.Row(0)[0] = c.before;
    TDrawTarget target(mask, UnboundedRect);
    target.Blend(TInk(c.colour), 0, 0, c.amount);
    EXPECT_FLOAT_EQ(mask.Row(0)[0], c.after) << std::hex << c.colour << " by " << c.amount;
  }
  THdrAlpha mask(1, 1);
  mask.Row(0)[0] = 0.5f;
  EXPECT_EQ(TDrawTarget(mask, UnboundedRect).ReadColour(0, 0), 0xFF008000u);  // 32767.5 to even
}

TEST(DrawTarget, NothingOutsideTheClipRectangle) {
  THdrAlpha mask(6, 4);
  // The rectangle {1, 1, 4, 3} covers columns 1 to 3 and rows 1 and 2; its right and bottom edges
  // lie outside it.
  TDrawTarget target(mask, {1, 1, 4, 3});
  EXPECT_EQ(target.Clip(), (TRect{1, 1, 4, 3}));
  const TInk ink(0xFF00FFFF);
  const float amounts[] = {1, 1, 1, 1, 1, 1, 1, 1};
  // Rows -1 and 4 and columns down to -5 lie outside the 6 x 4 mask, so writes there must be
  // dropped and must not land on other pixels.
  for (int y = -1; y < 5; ++y) {
    target.FillRow(ink, -5, 10, y);
    target.BlendRow(ink, -2, y, amounts, 8);
    for (int x = -1; x < 7; ++x) target.Blend(ink, x, y, 1);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(mask.Row(y)[x], PtInRect(target.Clip(), TPoint{x, y}) ? 1 : 0);
  // A clip rectangle larger than the mask is cut to the mask's bounds.
  EXPECT_EQ(TDrawTarget(mask, {-9, -9, 99, 2}).Clip(), (TRect{0, 0, 6, 2}));
}

}  // namespace
