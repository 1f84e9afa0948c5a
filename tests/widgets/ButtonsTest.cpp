/*
 * Tests the button widgets through simulated mouse events and through the pixels of
 * grab().toImage(). They cover when a plain button counts a click, that a switching shape button
 * flips its state before the handler runs, that every shape is drawn inside the face, and the
 * toggle row's bits, layout, colours and count limit. Each test builds, sizes and drives its own
 * widget, and reads results from counters captured by the click handlers or from grabbed pixels.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "widgets/DarkLook.h"
#include "widgets/MultiUpDown.h"
#include "widgets/ShapeButton.h"

namespace {

TEST(SimpleButton, ClicksWhenReleasedOverItselfAndOnlyWhileEnabled) {
  TRectButton button("O");
  button.resize(30, 24);
  int clicks = 0;
  button.SetOnClick([&](TSimpleButton&) { ++clicks; });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(&button, Qt::LeftButton);
  // x 60 lies outside the 30-wide button, so a press followed by a release out there must not
  // count as a click.
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 12));
  EXPECT_EQ(clicks, 1) << "released elsewhere";
  button.setEnabled(false);
  // Even a direct Click() on a disabled button must leave the handler unrun.
  button.Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ShapeButton, ASwitchFlipsItsShapeAndColourBeforeTheHandlerRuns) {
  TShapeButton tip;
  tip.resize(26, 26);
  tip.SetSwitchShapes(bsRectangle, bsEllipse);
  bool checkedInHandler = false;
  tip.SetOnClick([&](TSimpleButton& sender) { checkedInHandler = sender.Checked(); });

  // Pixel (13, 13) is the centre of the 26 by 26 button, so it shows the shape's fill, which moves
  // from the 0.3 mix to the 0.5 mix when the switch flips.
  auto centre = [&tip] { return tip.grab().toImage().pixelColor(13, 13); };
  EXPECT_EQ(tip.Shape(), bsRectangle);
  EXPECT_EQ(centre(), Mix(TextColor, BaseColor, 0.3));
  // The handler records Checked(), so a true value proves the switch flipped before the handler
  // ran.
  QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(checkedInHandler);
  EXPECT_EQ(tip.Shape(), bsEllipse);
  EXPECT_EQ(centre(), Mix(TextColor, BaseColor, 0.5));
}

TEST(ShapeButton, EveryShapeIsDrawnInsideTheButton) {
  // Walks the shapes as ints from bsRectangle to bsLasso, so it counts on their values running
  // without gaps.
  for (int shape = bsRectangle; shape <= bsLasso; ++shape) {
    TShapeButton button{TButtonShape(shape)};
    button.resize(26, 26);
    const QImage picture = button.grab().toImage();
    int ink = 0;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) ink += picture.pixelColor(x, y) != BaseColor;
    // More than 20 pixels off the base colour shows the shape was drawn at all, and a plain top
    // row shows it stays clear of the edge.
    EXPECT_GT(ink, 20) << shape;
    for (int i = 0; i < 26; ++i) EXPECT_EQ(picture.pixelColor(i, 0), BaseColor) << "edge, shape " << shape;
  }
}

TEST(MultiUpDown, BitsSetTheTogglesAndAClickFlipsOneAndReportsIt) {
  TMultiUpDown toggles;
  toggles.resize(100, 14);
  toggles.SetCount(5);
  // 0b10110 sets toggles 1, 2 and 4, so clicking toggle 2 clears its bit and leaves 0b10010.
  toggles.SetBits(0b10110);
  EXPECT_EQ(toggles.Bits(), 0b10110u);
  std::vector<int> clicked;
  toggles.SetOnClick([&](TVirtualRegions& sender, int index) {
    clicked.push_back(index);
    EXPECT_FALSE(sender.IsChecked(index)) << "flipped before the handler";
  });
  QTest::mouseClick(&toggles, Qt::LeftButton, {}, toggles.RegionRect(2).center());
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_EQ(toggles.Bits(), 0b10010u);
  // In a 14-high row each toggle is 14 wide and a 5-pixel gap follows it, so toggle 1 starts at
  // 19.
  EXPECT_EQ(toggles.RegionRect(1), QRect(14 + 5, 0, 14, 14)) << "as wide as high, a gap between";
}

TEST(MultiUpDown, SetTogglesShowTheOnColourAndClearOnesADarkerBackground) {
  TMultiUpDown toggles;
  toggles.resize(60, 14);
  toggles.SetCount(2);
  toggles.SetOnColor(QColor(0, 200, 0));
  toggles.SetBits(0b01);
  const QImage picture = toggles.grab().toImage();
  EXPECT_EQ(picture.pixelColor(toggles.RegionRect(0).center()), QColor(0, 200, 0));
  const QColor clear = picture.pixelColor(toggles.RegionRect(1).center());
  EXPECT_LT(clear.lightness(), BaseColor.lightness());
  // Row 1 in toggle 0's centre column falls on its outline, which must be near black despite the
  // green fill.
  EXPECT_LT(picture.pixelColor(toggles.RegionRect(0).center().x(), 1).lightness(), 20) << "outlined in black";
}

TEST(MultiUpDown, CountIsLimitedTo1To100) {
  TMultiUpDown toggles;
  toggles.SetCount(0);
  // A count of 0 is raised to 1, so the hint is one toggle as wide as the widget is high.
  EXPECT_EQ(toggles.sizeHint().width(), toggles.height());
  toggles.SetCount(500);
  EXPECT_EQ(toggles.Count(), 100);
}

}  // namespace
