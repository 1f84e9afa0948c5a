/*
 * Tests the geometric transforms of HDR images: in-place flips and half turns limited to a
 * rectangle, quarter turns into a second image, cropping, and canvas resizing by an anchor.
 * MovedAs builds the expected image by asking, for each target pixel, which source pixel should
 * land there, then compares it with FirstDifference. Each test therefore only has to state a
 * coordinate mapping.
 */
#include <gtest/gtest.h>

#include <functional>

#include "process/Transform.h"
#include "support/TestImages.h"

namespace {

// Fill colour for new canvas area, fully opaque.
constexpr THdrPixel Grey{0.5f, 0.5f, 0.5f, 1};

// The pixel of source that lands on each target pixel.
using TSourceOf = std::function<TPoint(int x, int y)>;

// sourceOf must return points inside source; expected takes target's size.
std::string MovedAs(const THdrImage& target, const THdrImage& source, const TSourceOf& sourceOf) {
  THdrImage expected(target.Width(), target.Height());
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      const TPoint p = sourceOf(x, y);
      expected.Row(y)[x] = source.Row(p.y)[p.x];
    }
  return FirstDifference(target, expected);
}

// Each in-place transform of an odd and an even rectangle, one rectangle partly outside:
// pixels inside move to their mirror positions, pixels outside stay, twice gives the original.
TEST(Transform, InPlaceTransformsMirrorWithinTheRectangle) {
  const struct {
    const char* name;
    void (*transform)(THdrImage&, TRect);
    bool mirrorsX, mirrorsY;
  } transforms[] = {{"FlipHorizontal", FlipHorizontal, true, false},
                    {"FlipVertical", FlipVertical, false, true},
                    {"Rotate180", Rotate180, true, true}};
  THdrImage source;
  FillPattern(source, 9, 8);
  for (const auto& t : transforms)
    for (TRect rect : {TRect{1, 1, 6, 4}, TRect{2, 1, 8, 7}, TRect{5, 3, 20, 20}}) {
      THdrImage image;
      image.Assign(&source);
      t.transform(image, rect);
      TRect r = rect;
      // The mirror is taken over the clipped rectangle: {5, 3, 20, 20} becomes {5, 3, 9, 8}, so
      // column 5 swaps with 8.
      ASSERT_TRUE(source.ClipToBounds(r));
      EXPECT_EQ(MovedAs(image, source,
                        [&](int x, int y) {
                          if (!PtInRect(r, TPoint{x, y})) return TPoint{x, y};
                          // left + right - 1 - x sends left to right - 1: in {1, 1, 6, 4} column 1
                          // swaps with 5, and the middle column 3 stays.
                          return TPoint{t.mirrorsX ? r.left + r.right - 1 - x : x,
                                        t.mirrorsY ? r.top + r.bottom - 1 - y : y};
                        }),
                "")
          << t.name << " of " << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom;
      // Each of these transforms is its own inverse, so a second call must restore the source.
      t.transform(image, rect);
      EXPECT_EQ(FirstDifference(image, source), "") << t.name << " twice";
    }
}

TEST(Transform, Rotate180ReversesAnOddMiddleRowInItself) {
  THdrImage image(5, 3);
  for (int x = 0; x < 5; ++x) image.Row(1)[x] = Px(float(x), 0, 0);
  Rotate180(image, {0, 0, 5, 3});
  // The middle of three rows maps onto itself, so it must come out reversed and not swapped back.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(image.Row(1)[x].b, float(4 - x));
}

TEST(Transform, QuarterTurns) {
  THdrImage source, clockwise, counterClockwise, back;
  FillPattern(source, 70, 3);  // wider than a tile
  Rotate90Clockwise(source, clockwise);
  Rotate90CounterClockwise(source, counterClockwise);
  ASSERT_EQ(clockwise.Width(), 3);
  ASSERT_EQ(clockwise.Height(), 70);
  ASSERT_EQ(counterClockwise.Width(), 3);
  // The left column of the source becomes the top row, read from the bottom up.
  EXPECT_EQ(MovedAs(clockwise, source, [](int x, int y) { return TPoint{y, 2 - x}; }), "");
  // Counter-clockwise, the target's top row is the source's right column, read from the top down.
  EXPECT_EQ(MovedAs(counterClockwise, source, [](int x, int y) { return TPoint{69 - y, x}; }), "");
  Rotate90CounterClockwise(clockwise, back);
  EXPECT_EQ(FirstDifference(back, source), "");
  THdrImage turned;
  turned.Assign(&source);
  // Four clockwise quarter turns must return the original; Exchange brings each result back into
  // turned for the next turn.
  for (int i = 0; i < 4; ++i) {
    Rotate90Clockwise(turned, back);
    turned.Exchange(back);
  }
  EXPECT_EQ(FirstDifference(turned, source), "");
}

TEST(Transform, QuarterTurnOfAnEmptyImageLeavesTheTarget) {
  THdrImage empty, target(2, 3);
  // An empty source leaves the target's size as it was rather than emptying it.
  Rotate90Clockwise(empty, target);
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Height(), 3);
}

TEST(Transform, CropKeepsThePartInsideTheImage) {
  THdrImage source, target;
  FillPattern(source, 8, 6);
  // The rectangle is clipped to the 8 by 6 image, leaving columns 5 to 7 and rows 0 to 2.
  CropInto(source, target, {5, -2, 12, 3});
  ASSERT_EQ(target.Width(), 3);
  ASSERT_EQ(target.Height(), 3);
  EXPECT_EQ(MovedAs(target, source, [](int x, int y) { return TPoint{x + 5, y}; }), "");

  THdrImage image;
  image.Assign(&source);
  // A crop wholly outside the image leaves it unchanged.
  CropImage(image, {20, 20, 30, 30});
  EXPECT_EQ(FirstDifference(image, source), "");
  // An empty rectangle leaves target as it was, still 3 wide.
  CropInto(source, target, {});
  EXPECT_EQ(target.Width(), 3);
  CropImage(image, {1, 2, 4, 6});
  ASSERT_EQ(image.Width(), 3);
  EXPECT_EQ(MovedAs(image, source, [](int x, int y) { return TPoint{x + 1, y + 2}; }), "");
}

TEST(Transform, ResizeCanvasPlacesThePictureByAnchor) {
  THdrImage source;
  FillPattern(source, 3, 3);
  const struct {
    int width, height, anchor;
    TPoint at;  // where the source's top-left lands
  } cases[] = {
      {6, 6, 4, {1, 1}},    // odd surplus: the extra pixel goes right and down
      {6, 5, 8, {3, 2}},    {6, 5, 0, {0, 0}},  {7, 7, 1, {2, 0}},  {7, 7, 9, {2, 0}}, {7, 7, 10, {0, 2}},
      {2, 2, 8, {-1, -1}},  // a smaller canvas crops
      {2, 2, 4, {0, 0}},    // (2 - 3) / 2 is 0
  };
  // E.g. anchor 8 puts the picture at the bottom right, 6 - 3 = 3 across and 5 - 3 = 2 down, and
  // anchor 4 centres it.
  for (const auto& c : cases) {
    THdrImage image;
    image.Assign(&source);
    ResizeCanvas(image, c.width, c.height, c.anchor, Grey);
    ASSERT_EQ(image.Width(), c.width);
    ASSERT_EQ(image.Height(), c.height);
    // The 3 by 3 source placed at c.at; every pixel outside it must be Grey.
    const TRect placed = BoundsToRect(c.at.x, c.at.y, 3, 3);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const THdrPixel expected = PtInRect(placed, TPoint{x, y}) ? source.Row(y - c.at.y)[x - c.at.x] : Grey;
        EXPECT_TRUE(SameColor(image.Row(y)[x], expected)) << "anchor " << c.anchor << " at " << x << ", " << y;
      }
  }
}

TEST(Transform, ResizeCanvasWithoutColourOrSize) {
  THdrImage source, image;
  FillPattern(source, 3, 3);
  image.Assign(&source);
  // NoColor fills the new area with zero channels and zero alpha.
  ResizeCanvas(image, 5, 3, 0, NoColor);
  EXPECT_TRUE(SameColor(image.Row(0)[4], THdrPixel{0, 0, 0, 0}));
  image.Assign(&source);
  ResizeCanvas(image, 0, 5, 4, Grey);
  // A zero width or a height of 65536 must leave the image as it was.
  ResizeCanvas(image, 5, 65536, 4, Grey);
  EXPECT_EQ(FirstDifference(image, source), "");
}

}  // namespace
