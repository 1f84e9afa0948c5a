/*
 * Tests the drawing engine's shared pen state and its drawing operations. Each test calls
 * SetDrawTarget first, which picks the raster and clip rectangle and resets the pen to the
 * defaults checked in ApplyPenAndTheTargetsDefaults. Tests then change the pen through its setters
 * and read it back with CurrentPen, or compare pixels through Picture, Rows and At. Operations
 * gathers the drawing calls into a named list, so the last two tests can run all of them on
 * images, masks and padded rasters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "DrawPictures.h"
#include "process/Bezier.h"
#include "process/DrawEngine.h"
#include "process/MaskFill.h"
#include "process/Shapes.h"
#include "support/TestImages.h"

namespace {

// Widths of zero or below become 1, and widths above 1000 become 1000.
TEST(DrawPen, WidthIsLimitedTo1Through1000) {
  THdrAlpha mask(4, 4);
  SetDrawTarget(mask, UnboundedRect);
  const struct {
    int width, expected;
  } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {2, 2}, {1000, 1000}, {1001, 1000}, {5000, 1000}};
  for (const auto& c : cases) {
    SetPenWidth(c.width);
    EXPECT_EQ(CurrentPen().width, c.expected) << c.width;
  }
}

// Each preset style selects a fixed 8-bit mask, and SetDashMask leaves the mask unchanged unless
// the style is lsCustom. Style 9 and dot kind 7 leave the pen at lsCustom and dkSmooth.
TEST(DrawPen, LineStylesSelectTheirDashMasks) {
  THdrAlpha mask(4, 4);
  SetDrawTarget(mask, UnboundedRect);
  const struct {
    int style, mask;
  } cases[] = {{lsDash, 31}, {lsDot, 85}, {lsDashDot, 95}, {lsDashDotDot, 87}, {lsNone, 0}, {lsSolid, 255}};
  for (const auto& c : cases) {
    SetLineStyle(c.style);
    EXPECT_EQ(CurrentPen().dashMask, c.mask) << c.style;
    SetDashMask(0x0F);  // only a custom style takes a mask
    EXPECT_EQ(CurrentPen().dashMask, c.mask) << c.style;
  }
  SetLineStyle(lsCustom);
  SetDashMask(192);
  EXPECT_EQ(CurrentPen().dashMask, 192);
  SetLineStyle(9);
  SetDotKind(7);
  EXPECT_EQ(CurrentPen().lineStyle, lsCustom);
  EXPECT_EQ(CurrentPen().dotKind, dkSmooth);
}

TEST(DrawPen, SoftnessDefaultsByWidth) {
  const struct {
    int width;
    float softness;
  } cases[] = {{1, 0.9f}, {3, 0.9f}, {4, 0.7f}, {5, 0.7f}, {6, 0.5f},
               {7, 0.5f}, {8, 0.4f}, {9, 0.4f}, {10, 0.3f}, {1000, 0.3f}};
  for (const auto& c : cases) EXPECT_EQ(DefaultSoftness(c.width), c.softness) << c.width;
  THdrAlpha mask(4, 4);
  SetDrawTarget(mask, UnboundedRect);
  SetPenSoftness(0.25f);
  EXPECT_EQ(CurrentPen().softness, 0.25f);
  // Softness above 1 is clamped to 1. A negative or NaN value leaves the pen with a negative
  // softness.
  SetPenSoftness(3);
  EXPECT_EQ(CurrentPen().softness, 1);
  for (float restoring : {-0.5f, std::nanf("")}) {
    SetPenSoftness(restoring);
    EXPECT_LT(CurrentPen().softness, 0);
  }
}

TEST(DrawPen, ApplyPenAndTheTargetsDefaults) {
  THdrAlpha mask(4, 4);
  SetDrawTarget(mask, UnboundedRect);
  // A width above 1 selects dkWidePen, and lsDash brings its mask of 31.
  ApplyPen(lsDash, 7, false);
  EXPECT_EQ(CurrentPen().dotKind, dkWidePen);
  EXPECT_EQ(CurrentPen().width, 7);
  EXPECT_FALSE(CurrentPen().round);
  EXPECT_EQ(CurrentPen().dashMask, 31);
  ApplyPen(lsSolid, 0, true);  // a width of 0 is a one-pixel pen
  EXPECT_EQ(CurrentPen().dotKind, dkSmooth);
  EXPECT_EQ(CurrentPen().width, 1);
  SetDashPhase(13);
  // The phase is kept modulo the 8 bits of the mask, so 13 becomes 13 % 8 = 5.
  EXPECT_EQ(GetDashPhase(), 5);
  SetPenSoftness(0.1f);
  // Setting the target again throws away everything set above, including the softness.
  SetDrawTarget(mask, UnboundedRect);
  const TPen& pen = CurrentPen();
  EXPECT_EQ(pen.dotKind, dkSmooth);
  EXPECT_EQ(pen.width, 3);
  EXPECT_TRUE(pen.round);
  EXPECT_EQ(pen.lineStyle, lsSolid);
  EXPECT_EQ(pen.dashMask, 255);
  EXPECT_EQ(pen.dashPhase, 0);
  EXPECT_LT(pen.softness, 0);
}

// Dots on a mask show their amounts directly.
class DotTest : public ::testing::Test {
 protected:
  // Each test draws on a fresh 12 by 12 mask with no clip, so a pixel's value is the amount the
  // dot put there.
  void SetUp() override { SetDrawTarget(mask, UnboundedRect); }
  void Plot(int kind, float x, float y) {
    SetDotKind(kind);
    // With FullMaskColor, each pixel gets exactly the dot's coverage.
    PlotDot(FullMaskColor, x, y);
  }
  float At(int x, int y) const { return mask.Row(y)[x]; }

  THdrAlpha mask{12, 12};
};

// Half-way coordinates round to even: 2.5 and 1.5 both become 2, 5.5 becomes 6, and 6.49 becomes
// 6.
TEST_F(DotTest, AliasedRoundsHalvesToEven) {
  Plot(dkAliased, 2.5f, 1.5f);
  Plot(dkAliased, 5.5f, 6.49f);
  EXPECT_EQ(Picture(mask), Rows({"............", "............", "..#.........", "............",
                                 "............", "............", "......#.....", "............",
                                 "............", "............", "............", "............"}));
}

TEST_F(DotTest, SmoothSplatsOverFourPixels) {
  // The weights are bilinear. x = 1.25 gives 0.75 to column 1 and 0.25 to column 2, and y = 2.5
  // gives 0.5 to rows 2 and 3, so pixel (1, 2) gets 0.75 * 0.5 = 0.375.
  Plot(dkSmooth, 1.25f, 2.5f);
  EXPECT_EQ(At(1, 2), 0.375f);
  EXPECT_EQ(At(2, 2), 0.125f);
  EXPECT_EQ(At(1, 3), 0.375f);
  EXPECT_EQ(At(2, 3), 0.125f);
  Plot(dkSmooth, 6, 6);
  EXPECT_EQ(At(6, 6), 1);
  EXPECT_EQ(At(7, 6) + At(6, 7) + At(7, 7), 0);
}

TEST_F(DotTest, DoubleLineIsAFourByFourBlock) {
  Plot(dkDoubleLine, 2.25f, 2.5f);
  // Each pixel's value is its column weight times its row weight. x = 2.25 spreads over columns 1
  // to 4, and y = 2.5 over rows 1 to 4.
  const float columns[] = {0.75f, 1, 1, 0.25f}, rows[] = {0.5f, 1, 1, 0.5f};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(1 + i, 1 + j), columns[i] * rows[j]) << i << ", " << j;
  EXPECT_EQ(At(0, 2) + At(5, 2) + At(2, 0) + At(2, 5), 0);
}

TEST_F(DotTest, SoftIsATentTwoPixelsWide) {
  Plot(dkSoft, 2.5f, 6);
  // The tent centred on 2.5 weights columns 1 to 4 by 0.25, 0.75, 0.75 and 0.25. Whole y = 6 gives
  // rows 5 to 7 the weights 0.5, 1 and 0.5.
  const float columns[] = {0.25f, 0.75f, 0.75f, 0.25f}, rows[] = {0.5f, 1, 0.5f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(1 + i, 5 + j), columns[i] * rows[j]) << i << ", " << j;
  EXPECT_EQ(At(2, 4) + At(2, 8) + At(0, 6) + At(5, 6), 0);
}

// Full within (1 - softness) of the radius (width + 1) / 2, then falling to nothing at it.
TEST_F(DotTest, RoundWidePen) {
  ApplyPen(lsSolid, 3, true);
  Plot(dkWidePen, 5, 5);
  // Width 3 gives radius (3 + 1) / 2 = 2 and default softness 0.9, so the disc is full within 0.2.
  // Pixel (6, 5) at distance 1 then gets (2 - 1) / 1.8, about 0.556.
  const float r = 2, inner = 0.1f * r;
  EXPECT_EQ(At(5, 5), 1);
  EXPECT_FLOAT_EQ(At(6, 5), (r - 1) / (r - inner));
  EXPECT_FLOAT_EQ(At(4, 4), (r - std::sqrt(2.0f)) / (r - inner));
  EXPECT_EQ(At(7, 5) + At(5, 3), 0);

  mask.FillMaskRect(mask.BoundsRect(), 0);
  SetPenSoftness(0);  // a hard disc
  Plot(dkWidePen, 5, 5);
  // Each text row is 12 characters plus a newline. This takes rows 3 to 7, where the hard disc
  // covers columns 4 to 6.
  EXPECT_EQ(Picture(mask).substr(3 * 13, 5 * 13), Rows({"............", "....###.....", "....###.....",
                                                        "....###.....", "............"}));
}

// An even width has its centre half a pixel right and down of the dot.
TEST_F(DotTest, EvenWidthsCentreBetweenPixels) {
  ApplyPen(lsSolid, 4, true);
  Plot(dkWidePen, 5, 5);
  for (int k = 0; k < 3; ++k) {
    // The centre lies at 5.5, so pixels equally far either side of it hold equal amounts.
    EXPECT_EQ(At(5 - k, 5), At(6 + k, 5)) << k;
    EXPECT_EQ(At(5, 5 - k), At(5, 6 + k)) << k;
  }
  EXPECT_EQ(At(5, 5), 1);
  EXPECT_GT(At(4, 5), 0);
  EXPECT_EQ(At(3, 5), 0);
}

TEST_F(DotTest, OnePixelWidePenIsASplat) {
  ApplyPen(lsSolid, 1, true);
  Plot(dkWidePen, 1.25f, 2.5f);
  EXPECT_EQ(At(1, 2), 0.375f);
  EXPECT_EQ(At(2, 3), 0.125f);
}

// The square pen (and the pen of width 2) is a smooth square of the width, its top-left
// (width - 1) / 2 (whole pixels) above and left of the dot.
TEST(Dots, SquareWidePenIsASmoothSquare) {
  THdrImage image(10, 10);
  SetDrawTarget(image, UnboundedRect);
  ApplyPen(lsSolid, 3, false);
  // Width 3 puts the square's left edge (3 - 1) / 2 = 1 left of 4.5, covering 3.5 to 6.5. Columns
  // 3 and 6 are half covered (the '+' cells), and rows 1 to 3 are full.
  PlotDot(0xFFFFFFFF, 4.5f, 2);
  ApplyPen(lsSolid, 2, true);
  // Width 2 has an offset of 0, so the square covers columns 5 and 6 and rows 7 and 8 exactly.
  PlotDot(0xFFFFFFFF, 5, 7);
  const float half = 128 / 255.0f;
  EXPECT_EQ(Picture(image,
                    [&](const THdrPixel& p) {
                      return p.a == 1 ? '#' : p.a == 0 ? '.' : p.a == half ? '+' : '?';
                    }),
            Rows({"..........", "...+##+...", "...+##+...", "...+##+...", "..........", "..........",
                  "..........", ".....##...", ".....##...", ".........."}));
}

TEST(Dots, InvertingPointXorsTheColourChannels) {
  THdrImage image(3, 1);
  image.Row(0)[1] = ColorToHdr(0x80203040);
  SetDrawTarget(image, UnboundedRect);
  SetDotKind(dkInvert);
  // x = 1.4 rounds to pixel 1 alone; its neighbours stay transparent.
  PlotDot(0x01FFFFFF, 1.4f, 0);
  // Each colour byte becomes 0xFF minus its old value (0x20 becomes 0xDF), and the pixel ends
  // fully opaque.
  EXPECT_EQ(HdrToColor(image.Row(0)[1]), 0xFFDFCFBFu);
  EXPECT_EQ(image.Row(0)[0].a + image.Row(0)[2].a, 0);

  THdrAlpha mask(1, 1);
  mask.Row(0)[0] = 0.5f;  // reads as 0x8000
  SetDrawTarget(mask, UnboundedRect);
  SetDotKind(dkInvert);
  PlotDot(FullMaskColor, 0, 0);
  // 0.5 reads as 0x8000, which inverts to 0x7FFF.
  EXPECT_EQ(mask.Row(0)[0], 0x7FFF / 65535.0f);
}

// Phases 0..3 draw the first 12-bit colour, 4..7 the second.
TEST(Dots, TwoColourPointFollowsTheDashPhase) {
  THdrImage image(3, 1);
  SetDrawTarget(image, UnboundedRect);
  SetDotKind(dkTwoColour);
  const std::uint32_t redThenBlue = 0xFFF0000F;
  SetDashPhase(3);
  PlotDot(redThenBlue, 0, 0);
  SetDashPhase(4);
  PlotDot(redThenBlue, 2, 0);
  // At phase 3 the pixel takes one 12-bit colour, widened to 0xFF0000FF. At phase 4 it takes the
  // other, widened to 0xFFFF0000.
  EXPECT_EQ(HdrToColor(image.Row(0)[0]), 0xFF0000FFu);
  EXPECT_EQ(HdrToColor(image.Row(0)[2]), 0xFFFF0000u);
}

// Every drawing operation, each given the colour and drawing through the current pen.
std::vector<std::pair<const char*, std::function<void(std::uint32_t)>>> Operations() {
  // Some of these points lie outside the 20 by 20 targets the tests use, so the clipped paths are
  // exercised too.
  static const std::vector<TPointF> star{{2, 1}, {17, 12}, {1, 16}, {18, 3}, {9, 19}};
  static const std::vector<TPointF> curve{{-3, 5}, {5, -8}, {25, 8}, {14, 23}};
  static const std::vector<TPointF> pairs{{2, 1}, {17, 12}, {1, 16}, {18, 3}};
  // withPen sets the dot kind and width, then sets the dot back to dkSmooth after drawing, so the
  // next operation starts from the smooth dot.
  const auto withPen = [](int kind, int width, auto draw) {
    return [=](std::uint32_t c) {
      SetDotKind(kind);
      SetPenWidth(width);
      draw(c);
      SetDotKind(dkSmooth);
    };
  };
  const auto line = [](std::uint32_t c) { DrawLine(true, c, -4.5f, 3.25f, 24, 17); };
  std::vector<std::pair<const char*, std::function<void(std::uint32_t)>>> ops;
  // This adds one PlotDot entry for each kind value from dkAliased through dkWidePen, each with
  // width 9.
  for (int kind = dkAliased; kind <= dkWidePen; ++kind)
    ops.emplace_back("PlotDot", withPen(kind, 9, [](std::uint32_t c) { PlotDot(c, 5.5f, 12.25f); }));
  ops.emplace_back("DrawLine", line);
  ops.emplace_back("DrawLine aliased dashed", [=](std::uint32_t c) {
    SetLineStyle(lsDash);
    withPen(dkAliased, 1, line)(c);
    SetLineStyle(lsSolid);
  });
  ops.emplace_back("DrawLine double", withPen(dkDoubleLine, 1, line));
  ops.emplace_back("DrawLine soft", withPen(dkSoft, 1, line));
  ops.emplace_back("DrawLine wide", withPen(dkWidePen, 12, line));
  // The style is set back to solid afterwards, so later entries draw solid lines.
  ops.emplace_back("DrawLine wide dashed", [=](std::uint32_t c) {
    SetLineStyle(lsDashDot);
    SetPenRound(false);
    withPen(dkWidePen, 6, line)(c);
    SetLineStyle(lsSolid);
  });
  ops.emplace_back("StrokeWith", withPen(dkDoubleLine, 1, [=](std::uint32_t c) { StrokeWith(line, c); }));
  ops.emplace_back("DrawPolyline", [](std::uint32_t c) { DrawPolyline(star, c, true); });
  ops.emplace_back("DrawSegments", [](std::uint32_t c) { DrawSegments(pairs, c); });
  ops.emplace_back("DrawCross", [](std::uint32_t c) { DrawCross(c, 3, 4, 6); });
  ops.emplace_back("PaintRect", [](std::uint32_t c) { PaintRect({-3, 2, 9, 30}, c); });
  ops.emplace_back("FillRectSmooth", [](std::uint32_t c) { FillRectSmooth(c, {-3.5f, 2.25f, 9.75f, 30}); });
  ops.emplace_back("FillPolygon", [](std::uint32_t c) { FillPolygon(star, c); });
  ops.emplace_back("FillPolygonSmooth", [](std::uint32_t c) { FillPolygonSmooth(star, c); });
  ops.emplace_back("DrawShape", [](std::uint32_t c) {
    TShapeData shape;
    shape.kind = skEllipse;
    shape.penColor = shape.fillColor = c;
    DrawShape(shape, {-2, 3, 21, 25});
  });
  ops.emplace_back("DrawThickSegment", [](std::uint32_t c) {
    TShapeData shape;
    shape.penColor = shape.fillColor = c;
    shape.smooth = true;
    DrawThickSegment(shape, 7, 0, 0, 22, 12);
  });
  ops.emplace_back("StrokeBezier", [](std::uint32_t c) { StrokeBezier(curve, c); });
  ops.emplace_back("FillBezier", [](std::uint32_t c) { FillBezier(curve, c, true); });
  return ops;
}

// Zero alpha must leave a grey image and an empty mask unchanged for every operation, and for
// FillThroughMask with a full footprint.
TEST(DrawEngine, AlphaZeroDrawsNothing) {
  THdrImage grey, image;
  Fill(grey, 20, 20, Px(0.5f, 0.5f, 0.5f, 0.5f));
  image.Assign(&grey);
  THdrAlpha mask(20, 20);
  for (const auto& [name, op] : Operations()) {
    SetDrawTarget(image, UnboundedRect);
    // The top byte is alpha, and here it is zero.
    op(0x00FFFFFF);
    EXPECT_EQ(FirstDifference(image, grey), "") << name;
    SetDrawTarget(mask, UnboundedRect);
    op(0x0000FFFF);
    EXPECT_EQ(Picture(mask), Picture(THdrAlpha(20, 20))) << name;
  }
  THdrAlpha footprint(20, 20);
  footprint.FillMaskRect(footprint.BoundsRect(), 1);
  FillThroughMask(footprint, image, 0, 0, 0x00FFFFFF);
  EXPECT_EQ(FirstDifference(image, grey), "");
}

// Each operation draws something inside the clip rectangle and nothing outside it, on every
// kind of target.
TEST(DrawEngine, NothingOutsideTheClipRectangle) {
  // Clipped pixels are those with x in 5 to 14 and y in 4 to 12.
  const TRect clip{5, 4, 15, 13};
  const THdrPixel sentinel = Px(0.25f, 0.5f, 0.75f, 1);
  for (const auto& [name, op] : Operations()) {
    THdrImage image, original;
    Fill(image, 20, 20, sentinel);
    original.Assign(&image);
    SetDrawTarget(image, clip);
    op(0xFF0000FF);
    EXPECT_EQ(FirstDifference(image, original, clip, false), "") << name;

    THdrAlpha mask(20, 20);
    // The mask starts at 0.5, so a pixel counts as changed if the operation either raised or
    // lowered it.
    mask.FillMaskRect(mask.BoundsRect(), 0.5f);
    SetDrawTarget(mask, clip);
    op(FullMaskColor);
    // The drawn check shows that every operation reaches into the clip; without it, an operation
    // that drew nothing would pass the clip test.
    bool drawn = false;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = PtInRect(clip, TPoint{x, y});
        if (!inside) {
          ASSERT_EQ(mask.Row(y)[x], 0.5f) << name << " at " << x << ", " << y;
        }
        drawn |= inside && mask.Row(y)[x] != 0.5f;
      }
    EXPECT_TRUE(drawn) << name;

    // The raster's rows are padded; the padding is outside too.
    std::vector<std::uint8_t> bytes(20 * 84, 0x5A);
    // 20 pixels of 4 bytes take 80 bytes, so a stride of 84 leaves 4 padding bytes per row. The
    // memoryRow = 19 - y mapping below shows the rows are stored bottom-up.
    SetDrawTarget(TRaster32{bytes.data(), 20, 20, 84, true}, clip);
    op(0xFF00FF00);
    for (int y = 0; y < 20; ++y)
      for (int i = 0; i < 84; ++i) {
        const int x = i / 4, memoryRow = 19 - y;
        // Bytes 80 to 83 of each row are padding and must keep 0x5A, like every pixel outside the
        // clip.
        if (i >= 80 || !PtInRect(clip, TPoint{x, y})) {
          ASSERT_EQ(bytes[84 * memoryRow + i], 0x5A) << name << " at " << x << ", " << y;
        }
      }
  }
}

}  // namespace
