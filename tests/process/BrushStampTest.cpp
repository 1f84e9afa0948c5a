/*
 * Checks the brush machinery: the coverage masks for round and square tips, how stamps are spaced
 * along a stroke, colour and clone stamps painted through a clip area, and PaintSegment.
 * PaintSegment reports the rectangle to save before it stamps and returns the changed area. The
 * StampTest fixture fills a 20 by 16 patterned image and keeps an untouched copy, so each test can
 * compare exactly what a stamp changed. Footprints are built fresh for each use here, except where
 * SharedFootprint itself is under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawPictures.h"
#include "process/BrushStamp.h"
#include "process/Footprint.h"
#include "support/TestImages.h"

namespace {

// Builds the mask into a local, so each caller owns its own footprint instead of the single mask
// that SharedFootprint hands out by reference.
THdrAlpha Footprint(int size, int tip) {
  THdrAlpha mask;
  BuildFootprint(mask, size, tip);
  return mask;
}

TEST(Footprint, SmallTipsAndTheSquareTipCoverTheirWholeSquare) {
  EXPECT_EQ(Picture(Footprint(1, btRound)), "#\n");
  EXPECT_EQ(Picture(Footprint(2, btRound)), Rows({"##", "##"}));
  EXPECT_EQ(Picture(Footprint(4, btSquare)), Rows({"####", "####", "####", "####"}));
}

// A disc centred in its square: symmetric both ways, full inside, empty in the corners, and
// soft only over the half pixel of its edge.
TEST(Footprint, TheRoundTipIsASoftEdgedDisc) {
  for (int size : {5, 12, 25}) {
    const THdrAlpha mask = Footprint(size, btRound);
    ASSERT_EQ(mask.Width(), size);
    // The centre is the middle of the pixel grid, 2 for size 5 and 5.5 for size 12. Pixels nearer
    // than radius - 1 must be full and those beyond radius + 0.5 empty. The soft band in between
    // is left unchecked.
    const float centre = (size - 1) / 2.0f, radius = size / 2.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float v = mask.Row(y)[x];
        // A transposed pixel and the pixel rotated 180 degrees must both match, so the disc is
        // symmetric about the diagonal and about its centre.
        EXPECT_EQ(v, mask.Row(x)[y]) << size << ": " << x << ", " << y;
        EXPECT_EQ(v, mask.Row(size - 1 - y)[size - 1 - x]) << size << ": " << x << ", " << y;
        const float d = std::hypot(x - centre, y - centre);
        if (d < radius - 1) {
          EXPECT_EQ(v, 1) << size << ": " << x << ", " << y;
        } else if (d > radius + 0.5f) {
          EXPECT_EQ(v, 0) << size << ": " << x << ", " << y;
        }
      }
  }
}

TEST(Footprint, TheSharedMaskFollowsTheLastSizeAndTip) {
  // Each result is read before the next call, because the one shared mask is expected to reflect
  // only the latest size and tip.
  const THdrAlpha& round = SharedFootprint(12, btRound);
  EXPECT_EQ(round.Width(), 12);
  EXPECT_EQ(round.Row(0)[0], 0);
  const THdrAlpha& square = SharedFootprint(12, btSquare);
  EXPECT_EQ(square.Row(0)[0], 1);
  EXPECT_EQ(SharedFootprint(7, btSquare).Width(), 7);
}

// A walk of 10 pixels visits 11 positions.
TEST(StampAlong, StampsEveryPositionBelowTenAndEvery_SizeDivTenPlusOne_th) {
  // These are the expected x positions for a walk from x 0 to 10. Size 9 stamps every pixel. Size
  // 25 stamps every third pixel (25 div 10 + 1). Size 100 stamps every eleventh, so only the start
  // fits.
  const struct { int size; std::vector<float> at; } cases[] = {
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {25, {0, 3, 6, 9}},
      {100, {0}},
  };
  for (const auto& c : cases) {
    std::vector<float> at;
    StampAlong({0, 5}, {10, 5}, c.size, [&](TPointF p) { at.push_back(p.x); });
    EXPECT_EQ(at, c.at) << c.size;
  }
  int stamps = 0;
  // A start equal to the end still gives exactly one stamp.
  StampAlong({4, 4}, {4, 4}, 12, [&](TPointF) { ++stamps; });
  EXPECT_EQ(stamps, 1);  // a click
}

// The fixture holds the patterned image, its original, a stamp area over the whole image and an
// opaque colour.
class StampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillPattern(image, 20, 16);
    original.Assign(&image);
  }
  // The pixels that differ from the original, as a picture.
  std::string Changed() const {
    std::string text;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x)
        text += FirstDifference(image, original, {x, y, x + 1, y + 1}) == "" ? '.' : '#';
      text += '\n';
    }
    return text;
  }
  THdrImage image, original;
  // Only the clip rectangle is set. The area can also carry a mask pointer, as in
  // OnlyTheClipAndTheMasksInsideArePainted.
  TStampArea all{{0, 0, 20, 16}};
  const THdrPixel red = Px(0, 0, 1);
};

TEST_F(StampTest, ASizeTwoRoundStampPaintsTwoByTwoPixels) {
  StampColour(image, all, Footprint(2, btRound), {5, 3}, red);
  // For size 2, the box starts at the position itself: (5, 3) spans 5..7 by 3..5.
  EXPECT_EQ(StampBox({5, 3}, 2), (TRect{5, 3, 7, 5}));
  for (int y = 3; y < 5; ++y)
    for (int x = 5; x < 7; ++x) EXPECT_TRUE(SameColor(image.Row(y)[x], red)) << x << ", " << y;
  // Passing false compares only outside the box, so this proves nothing else was touched.
  EXPECT_EQ(FirstDifference(image, original, {5, 3, 7, 5}, false), "");
}

TEST_F(StampTest, TheColoursAlphaMovesAPixelPartWay) {
  StampColour(image, all, Footprint(1, btSquare), {4, 4}, Px(0, 0, 1, 0.5f));
  const THdrPixel &p = image.Row(4)[4], &q = original.Row(4)[4];
  // Alpha 0.5 moves the pixel halfway: r goes from q.r halfway towards 1, g halves towards 0, and
  // the pixel's own alpha stays 1.
  EXPECT_FLOAT_EQ(p.r, q.r + (1 - q.r) * 0.5f);
  EXPECT_FLOAT_EQ(p.g, q.g * 0.5f);
  EXPECT_EQ(p.a, 1);
}

// Half a pixel to the right: the single pixel's coverage is shared by two columns.
TEST_F(StampTest, ASubPixelPositionSharesTheFootprintBilinearly) {
  // On black, the spread coverage reads directly as a value. At x 4.5, columns 4 and 5 each get
  // 0.5 and column 6 gets nothing.
  Fill(image, 20, 16, Px(0, 0, 0));
  StampColour(image, all, Footprint(1, btSquare), {4.5f, 4}, Px(1, 1, 1));
  EXPECT_FLOAT_EQ(image.Row(4)[4].g, 0.5f);
  EXPECT_FLOAT_EQ(image.Row(4)[5].g, 0.5f);
  EXPECT_EQ(image.Row(4)[6].g, 0);
  EXPECT_EQ(image.Row(5)[4].g, 0);
}

TEST_F(StampTest, OnlyTheClipAndTheMasksInsideArePainted) {
  // The mask lies over the clip starting at (2, 2). Its filled columns 0..2 mark outside, so the
  // 9-pixel square paints only image columns 5..7, on clip rows 2..7.
  THdrAlpha outside(6, 6);  // placed on the clip: its left half is outside
  outside.FillMaskRect({0, 0, 3, 6}, 1);
  const TStampArea area{{2, 2, 8, 8}, &outside};
  StampColour(image, area, Footprint(9, btSquare), {4, 4}, red);
  EXPECT_EQ(Changed(), Rows({"....................", "....................", ".....###............",
                             ".....###............", ".....###............", ".....###............",
                             ".....###............", ".....###............", "....................",
                             "....................", "....................", "....................",
                             "....................", "....................", "....................",
                             "...................."}));
}

TEST_F(StampTest, ACloneStampCopiesFromTheShiftedBoxCutToTheImage) {
  // The offset (-15, -9) makes destination pixels 16..18 by 9..11 copy source pixels 1..3 by 0..2.
  StampClone(image, all, Footprint(3, btSquare), {17, 10}, {-15, -9}, 1);
  for (int y = 9; y < 12; ++y)
    for (int x = 16; x < 19; ++x) EXPECT_TRUE(SameColor(image.Row(y)[x], original.Row(y - 9)[x - 15])) << x << ", " << y;
  image.Assign(&original);
  // With offset -10 the source box would start at column -1. That destination column, 9, stays
  // unchanged, and only columns 10 and 11 are painted.
  StampClone(image, all, Footprint(3, btSquare), {10, 10}, {-10, 0}, 1);  // the source's left column is beyond the image
  // This takes rows 9 to 11 of Changed, at 21 characters per row.
  EXPECT_EQ(Changed().substr(9 * 21, 3 * 21), Rows({"..........##........", "..........##........",
                                                    "..........##........"}));
}

// Source and destination overlap: every pixel takes the source as it was before the stamp.
TEST_F(StampTest, AnOverlappingCloneReadsTheSourceBeforePainting) {
  StampClone(image, all, Footprint(5, btSquare), {8, 8}, {1, 0}, 1);
  // Offset +1 makes each pixel of the 5-wide box take the original value of its right-hand
  // neighbour.
  for (int x = 6; x < 11; ++x) EXPECT_TRUE(SameColor(image.Row(8)[x], original.Row(8)[x + 1])) << x;
}

// Coverage is the footprint times the pressure times the source's alpha.
TEST_F(StampTest, ACloneStampPaintsByPressureAndTheSourcesAlpha) {
  Fill(image, 20, 16, Px(0, 0, 0));
  image.Row(2)[2] = Px(1, 1, 1, 0.5f);
  // The source alpha of 0.5 times a pressure of 0.5 gives a coverage of 0.25. Black therefore
  // rises to 0.25 while alpha stays 1.
  StampClone(image, all, Footprint(1, btSquare), {8, 2}, {-6, 0}, 0.5f);
  EXPECT_FLOAT_EQ(image.Row(2)[8].g, 0.25f);
  EXPECT_EQ(image.Row(2)[8].a, 1);
}

TEST(PaintSegment, SavesTheClippedAreaBeforeTheFirstStampAndNothingOutside) {
  THdrImage image;
  Fill(image, 30, 20, Px(0, 0, 0));
  const TStampArea area{{0, 0, 30, 10}};
  const THdrAlpha& footprint = Footprint(4, btSquare);
  std::vector<TRect> saved;
  int stampsBeforeSave = 0, stamps = 0;
  // The save callback records the stamp count at the moment of saving. A count of 0 shows the save
  // came before every stamp.
  const TRect changed = PaintSegment(
      area, {3, 5}, {20, 12}, 4, [&](const TRect& rect) { saved.push_back(rect), stampsBeforeSave = stamps; },
      [&](TPointF at) { ++stamps, StampColour(image, area, footprint, at, Px(1, 1, 1)); });
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(stampsBeforeSave, 0);
  // Across the segment the stamp boxes span x 2..23 and y 4..15. Clipping to the area's bottom
  // edge at 10 gives {2, 4, 23, 10}.
  EXPECT_EQ(changed, (TRect{2, 4, 23, 10}));
  EXPECT_EQ(saved[0], changed);
  EXPECT_GT(stamps, 0);
  bool inside = true;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      if (image.Row(y)[x].g > 0 && !PtInRect(changed, TPoint{x, y})) inside = false;
  EXPECT_TRUE(inside);
  // A segment lying wholly below the clip returns an empty rectangle and never calls save.
  EXPECT_EQ(PaintSegment(area, {3, 15}, {20, 18}, 4, [&](const TRect&) { saved.push_back({}); }, [](TPointF) {}),
            TRect{});
  EXPECT_EQ(saved.size(), 1u);
}

}  // namespace
