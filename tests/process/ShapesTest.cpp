#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawPictures.h"
#include "process/DrawEngine.h"
#include "process/PointList.h"
#include "process/Shapes.h"
#include "support/TestImages.h"

namespace {

using TPoints = std::vector<TPointF>;

TPoints Outline(int kind, TShapeBox box, TPoints points = {}) {
  TShapeData shape;
  shape.kind = kind;
  shape.points = std::move(points);
  TPoints outline{{-1, -1}};
  ShapeOutline(shape, box, outline);
  return outline;
}

TEST(ShapeOutline, CornerShapes) {
  EXPECT_EQ(Outline(skRectangle, {1, 2, 9, 6}), (TPoints{{9, 6}, {9, 2}, {1, 2}, {1, 6}}));
  EXPECT_EQ(Outline(skLosange, {1, 2, 9, 6}), (TPoints{{9, 4}, {5, 2}, {1, 4}, {5, 6}}));
  EXPECT_EQ(Outline(skTriangle, {1, 2, 9, 6}), (TPoints{{9, 6}, {5, 2}, {1, 6}}));
  for (TShapeBox empty : {TShapeBox{1, 2, 1, 6}, TShapeBox{1, 2, 9, 1}, TShapeBox{0, 0, NAN, 5}})
    EXPECT_TRUE(Outline(skRectangle, empty).empty());
}

// trunc(larger radius + 4) steps, made even.
TEST(ShapeOutline, EllipseSteps) {
  const struct {
    TShapeBox box;
    std::size_t steps;
  } cases[] = {
      {{0, 0, 40, 20}, 24}, {{0, 0, 41, 20}, 24}, {{0, 0, 42, 20}, 26}, {{5, 5, 25, 25}, 14}, {{0, 0, 1.5f, 9}, 4},
  };
  for (const auto& c : cases) {
    const TPoints points = Outline(skEllipse, c.box);
    EXPECT_EQ(points.size(), c.steps) << c.box.x2 << " x " << c.box.y2;
    const float cx = (c.box.x1 + c.box.x2) / 2, cy = (c.box.y1 + c.box.y2) / 2;
    const float rx = (c.box.x2 - c.box.x1) / 2, ry = (c.box.y2 - c.box.y1) / 2;
    EXPECT_EQ(points[0], (TPointF{c.box.x2, c.steps == 4 ? c.box.y2 : cy}));
    if (c.steps == 4) continue;
    for (const TPointF& p : points)
      EXPECT_NEAR((p.x - cx) * (p.x - cx) / (rx * rx) + (p.y - cy) * (p.y - cy) / (ry * ry), 1, 1e-5);
    EXPECT_LT(points[c.steps / 4].y, cy) << "counter-clockwise: up first";
  }
}

TEST(ShapeOutline, RoundRectangle) {
  // r = 5 / 3 is below 2: a plain rectangle.
  EXPECT_EQ(Outline(skRoundRect, {0, 0, 5, 100}), Outline(skRectangle, {0, 0, 5, 100}));
  // r = 10: 14 steps a turn, so each quarter arc is its ends and two points between.
  const TPoints points = Outline(skRoundRect, {0, 0, 30, 30});
  ASSERT_EQ(points.size(), 16u);
  EXPECT_EQ(points[0], (TPointF{10, 0}));
  EXPECT_EQ(points[3], (TPointF{0, 10}));
  EXPECT_EQ(points[4], (TPointF{0, 20}));
  EXPECT_EQ(points[7], (TPointF{10, 30}));
  EXPECT_EQ(points[8], (TPointF{20, 30}));
  EXPECT_EQ(points[11], (TPointF{30, 20}));
  EXPECT_EQ(points[12], (TPointF{30, 10}));
  EXPECT_EQ(points[15], (TPointF{20, 0}));
  for (const TPointF& p : points) {
    const float cx = p.x < 15 ? 10 : 20, cy = p.y < 15 ? 10 : 20;
    EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 10, 1e-4);
  }
}

TEST(ShapeOutline, PolygonMappedIntoTheBox) {
  EXPECT_EQ(Outline(skPolygon, {100, 100, 120, 110}, {{0, 0}, {10, 0}, {10, 5}}),
            (TPoints{{100, 100}, {120, 100}, {120, 110}}));
  // No width: a vertical line of points at the box's left edge.
  EXPECT_EQ(Outline(skPolygon, {10, 10, 30, 30}, {{5, 0}, {5, 10}, {5, 20}}), (TPoints{{10, 10}, {10, 20}, {10, 30}}));
  // Rounded to whole pixels; a point within 1.5 of the last kept one is dropped.
  EXPECT_EQ(Outline(skPolygon, {0, 0, 10, 1}, {{0, 0}, {1, 1}, {10, 0}, {10.2f, 0.6f}}), (TPoints{{0, 0}, {10, 0}}));
}

class ShapeDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDrawTarget(image, UnboundedRect); }
  std::string Drawn() const {
    return Picture(image, [](const THdrPixel& p) {
      if (p.a == 0) return '.';
      if (SameColor(p, ColorToHdr(Red))) return 'R';
      if (SameColor(p, ColorToHdr(Blue))) return 'B';
      return '?';
    });
  }

  static constexpr std::uint32_t Red = 0xFF0000FF, Blue = 0xFFFF0000;
  THdrImage image{9, 7};
};

TEST_F(ShapeDrawTest, RectangleFilledThenStroked) {
  TShapeData shape;
  shape.penColor = Red;
  shape.fillColor = Blue;
  DrawShape(shape, BoxOfRect({1, 1, 8, 6}));
  EXPECT_EQ(Drawn(), Rows({".........", ".RRRRRRR.", ".RBBBBBR.", ".RBBBBBR.", ".RBBBBBR.", ".RRRRRRR.", "........."}));
}

// Each side starts on its corner; diagonal sides fall between pixels.
TEST(StrokeShape, LosangeAndTriangle) {
  THdrAlpha mask(9, 7);
  SetDrawTarget(mask, UnboundedRect);
  StrokeShape(skLosange, FullMaskColor, {1, 0, 7, 6});
  for (TPoint corner : {TPoint{7, 3}, TPoint{4, 0}, TPoint{1, 3}, TPoint{4, 6}})
    EXPECT_EQ(mask.Row(corner.y)[corner.x], 1) << corner.x << ", " << corner.y;
  EXPECT_EQ(mask.Row(3)[4], 0);
  EXPECT_GT(mask.Row(2)[2] + mask.Row(1)[5], 0);

  mask.FillMaskRect(mask.BoundsRect(), 0);
  StrokeShape(skTriangle, FullMaskColor, {1, 0, 7, 6});
  EXPECT_EQ(mask.Row(0)[4], 1);
  EXPECT_EQ(Picture(mask).substr(60), ".#######.\n");
  EXPECT_EQ(mask.Row(4)[4], 0);
}

// Less than a pixel across: one line of the pen colour laid over the fill colour.
TEST_F(ShapeDrawTest, ThinBoxesAreOneLine) {
  TShapeData shape;
  shape.penColor = 0x80FF0000;  // half-transparent blue
  shape.fillColor = Red;
  DrawShape(shape, {2, 1, 2.5f, 6});
  DrawShape(shape, {4, 3, 8, 3.5f});
  DrawShape(shape, {8, 0, 7, 6});  // inverted: nothing
  // Red moves half way (128 / 255) to blue; the result is opaque.
  const THdrPixel purple = ColorToHdr(0xFF80007F);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool onLine = (x == 2 && y >= 1 && y <= 6) || (y == 3 && x >= 4 && x <= 8);
      EXPECT_TRUE(onLine ? SameColor(image.Row(y)[x], purple) : image.Row(y)[x].a == 0) << x << ", " << y;
    }
}

// The fill covers every pixel well inside the ellipse and none well outside.
TEST(DrawShape, EllipseFillStaysWithinItsBox) {
  for (bool smooth : {false, true}) {
    THdrAlpha mask(40, 30);
    SetDrawTarget(mask, UnboundedRect);
    TShapeData shape;
    shape.kind = skEllipse;
    shape.fillColor = FullMaskColor;
    shape.smooth = smooth;
    DrawShape(shape, {3, 2, 35, 26});
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const float v = mask.Row(y)[x];
        const TPointF p{float(x), float(y)};
        if (PointInEllipse(4.5f, 3.5f, 33.5f, 24.5f, p)) {
          EXPECT_EQ(v, 1) << x << ", " << y;
        }
        if (!PointInEllipse(1.5f, 0.5f, 36.5f, 27.5f, p)) {
          EXPECT_EQ(v, 0) << x << ", " << y;
        }
      }
  }
}

TEST_F(ShapeDrawTest, PolygonShapes) {
  TShapeData shape;
  shape.kind = skPolygon;
  shape.points = {{0, 0}, {4, 0}, {4, 4}};
  shape.penColor = Red;
  shape.closed = false;
  DrawPolygonShape(shape, {1, 1, 7, 5});  // mapped to (1, 1), (7, 1), (7, 5): open, so no diagonal
  EXPECT_EQ(Drawn(), Rows({".........", ".RRRRRRR.", ".......R.", ".......R.", ".......R.", ".........", "........."}));
  image.FillRect(image.BoundsRect(), {});
  shape.fillColor = Blue;
  shape.penColor = 0;
  // Times 2, plus 1 for the middle of the scaled pixel: (1, 1), (7, 1), (7, 5) again.
  shape.points = {{0, 0}, {3, 0}, {3, 2}};
  DrawScaledPolygon(shape, 2, 0, 0);
  EXPECT_EQ(Drawn(), Rows({".........", ".BBBBBBB.", "...BBBBB.", "....BBBB.", "......BB.", ".......B.", "........."}));
}

TEST(DrawThickSegment, BodyBetweenTheEndSquares) {
  THdrAlpha mask(18, 11);
  SetDrawTarget(mask, UnboundedRect);
  ApplyPen(lsDash, 9, false);
  TShapeData shape;
  shape.fillColor = FullMaskColor;
  DrawThickSegment(shape, 5, 2, 5, 12, 5);
  EXPECT_EQ(Picture(mask), Rows({"..................", "..................", "..................",
                                 "###############...", "###############...", "###############...",
                                 "###############...", "###############...", "..................",
                                 "..................", ".................."}));
  // The outline's one-pixel pen is only borrowed.
  shape.penColor = FullMaskColor;
  DrawThickSegment(shape, 5, 2, 5, 12, 5);
  EXPECT_EQ(CurrentPen().dotKind, dkWidePen);
  EXPECT_EQ(CurrentPen().width, 9);
  EXPECT_EQ(CurrentPen().lineStyle, lsDash);
}

// Downwards: 5 columns from the first square's top to the second square's bottom, on whole
// rows (a quarter turn in single precision would leave the top a hair below row 1).
TEST(DrawThickSegment, TurnedWithTheSegment) {
  THdrAlpha mask(20, 20);
  for (bool smooth : {false, true}) {
    SetDrawTarget(mask, UnboundedRect);
    mask.FillMaskRect(mask.BoundsRect(), 0);
    TShapeData shape;
    shape.fillColor = FullMaskColor;
    shape.smooth = smooth;
    DrawThickSegment(shape, 5, 10, 3, 10, 16);
    std::string expected = Rows({"...................."});
    for (int y = 1; y <= 18; ++y) expected += Rows({"........#####......."});
    EXPECT_EQ(Picture(mask), expected + Rows({"...................."})) << smooth;
  }
  mask.FillMaskRect(mask.BoundsRect(), 0);
  TShapeData shape;
  shape.penColor = FullMaskColor;
  DrawThickSegment(shape, 1, 1, 1, 4, 1);  // width 1: a line with its end, in the pen colour
  EXPECT_EQ(Picture(mask).substr(21, 6), ".####.");
}

TEST(DrawPath, DotLineOrOpenPolyline) {
  THdrAlpha mask(8, 3);
  SetDrawTarget(mask, UnboundedRect);
  DrawPath(TPoints{{1, 0}}, FullMaskColor);
  DrawPath(TPoints{{3, 0}, {6, 0}}, FullMaskColor);
  DrawPath(TPoints{{0, 2}, {3, 2}, {6, 2}}, FullMaskColor);
  DrawPath(TPoints{}, FullMaskColor);
  EXPECT_EQ(Picture(mask), Rows({".#.####.", "........", "######.."}));
}

}  // namespace
