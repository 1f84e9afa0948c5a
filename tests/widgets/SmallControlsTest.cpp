/*
 * Checks three small widgets by grabbing their pixels. TRawGraphic shows an RGB32 bitmap sized to
 * its inside, within a coloured border. TSimpleText reacts to clicks only once a handler is set.
 * TBevelEx draws lowered, raised or flat lines in shades of the base colour.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "widgets/BevelEx.h"
#include "widgets/DarkLook.h"
#include "widgets/RawGraphic.h"
#include "widgets/SimpleText.h"

namespace {

TEST(RawGraphic, TheBitmapFillsTheInsideOfTheBorder) {
  TRawGraphic graphic;
  graphic.resize(40, 30);
  graphic.SetBorder(1, Qt::red);
  graphic.SetColor(Qt::white);
  // Prepare returns true only when it has to make a new bitmap; a 1-pixel border leaves 38 x 28.
  EXPECT_TRUE(graphic.Prepare());
  EXPECT_FALSE(graphic.Prepare()) << "already that size";
  EXPECT_EQ(graphic.Bitmap().size(), QSize(38, 28));
  EXPECT_EQ(graphic.Bitmap().format(), QImage::Format_RGB32);
  // Bitmap pixel 0,0 appears at widget pixel 1,1, just inside the border.
  graphic.Bitmap().setPixelColor(0, 0, Qt::blue);

  QImage picture = graphic.grab().toImage();
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(20, 15), QColor(Qt::white));

  // Clear refills the bitmap with the colour, covering the blue pixel.
  graphic.Clear();
  picture = graphic.grab().toImage();
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
}

TEST(SimpleText, ClicksOnlyWithAHandler) {
  TSimpleText text("Memory used : 0 byte");
  text.resize(text.sizeHint());
  // This click, with no handler set, must not count.
  QTest::mouseClick(&text, Qt::LeftButton);
  int clicks = 0;
  text.SetOnClick([&](TSimpleText&) { ++clicks; });
  QTest::mouseClick(&text, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // With a handler, the cursor is a pointing hand.
  EXPECT_EQ(text.cursor().shape(), Qt::PointingHandCursor);
}

TEST(BevelEx, StylesDrawTheirLinesAcrossTheMiddle) {
  struct Case { TBevelStyle style; QColor first, second; };
  // Lowered puts the darker shade on top and the lighter one below; raised swaps them.
  const Case cases[] = {
      {bvLowered, Shade(BaseColor, -0.35), Shade(BaseColor, 0.15)},
      {bvRaised, Shade(BaseColor, 0.15), Shade(BaseColor, -0.35)},
  };
  for (const Case& c : cases) {
    TBevelEx bevel(c.style);
    bevel.setPalette(QPalette(BaseColor));
    bevel.resize(50, 2);
    const QImage picture = bevel.grab().toImage();
    EXPECT_EQ(picture.pixelColor(25, 0), c.first) << c.style;
    EXPECT_EQ(picture.pixelColor(25, 1), c.second) << c.style;
  }
  TBevelEx flat(bvFlat);
  flat.setPalette(QPalette(BaseColor));
  flat.resize(50, 5);
  const QImage picture = flat.grab().toImage();
  EXPECT_EQ(picture.pixelColor(25, 2), Mix(TextColor, BaseColor, 0.3));
  EXPECT_EQ(picture.pixelColor(25, 0), BaseColor) << "one line only";
}

}  // namespace
