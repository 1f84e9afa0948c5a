/*
 * Tests TSlider, a slider that can hold several thumbs, its captioned form TTextSlider, and
 * TSliderListBox, a column of captioned sliders. The fixture builds a slider over -100..100 with
 * one thumb at 30 and counts its changing and changed callbacks, and At gives a point near the
 * bottom edge over a value. Mouse, key and wheel input goes through QTest, and each test checks
 * the value reached and how many callbacks fired.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "WidgetTestKit.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"

namespace {

// A slider over -100..100 with one thumb at 30 (default 30), counting its events.
struct SliderFixture : testing::Test {
  TSlider slider;
  int changing = 0;
  int changed = 0;

  void SetUp() override {
    // 201 pixels, one for each value of -100..100, plus one thumb width.
    slider.resize(201 + slider.ThumbSize(), slider.sizeHint().height());
    slider.SetRange(-100, 100);
    slider.AddThumb(30);
    slider.SetOnChanging([this](TSlider&, int) { ++changing; });
    slider.SetOnChanged([this](TSlider&, int) { ++changed; });
  }
  QPoint At(int value) const { return QPoint(slider.PositionOf(value), slider.height() - 2); }
};

TEST(Slider, BigStepIsATenthOfTheLargerEndRoundedHalfToEvenWithin2To10) {
  struct Case { int minimum, maximum, step; };
  // The larger end is the one with the larger magnitude: -55..0 gives 5.5, rounded to 6; 0..25
  // gives 2.5, rounded to 2. 0..9 gives 0.9 and 0..1000 gives 100, which are clamped to 2 and 10.
  for (const Case& c : {Case{-100, 100, 10}, {0, 15, 2}, {0, 25, 2}, {0, 35, 4}, {-55, 0, 6}, {0, 1000, 10},
                        {0, 9, 2}, {-3, 3, 2}}) {
    TSlider slider;
    slider.SetRange(c.minimum, c.maximum);
    EXPECT_EQ(slider.BigStep(), c.step) << c.minimum << ".." << c.maximum;
  }
}

TEST(Slider, RangeStaysOrderedAndClampsTheThumbs) {
  TSlider slider;
  slider.AddThumb(80);
  // A minimum past the maximum pushes the maximum to one above it, and the thumb at 80 is clamped
  // up to 200.
  slider.SetMinimum(200);
  EXPECT_EQ(slider.Maximum(), 201);
  EXPECT_EQ(slider.Value(), 200);
  slider.SetMaximum(-5);
  EXPECT_EQ(slider.Minimum(), -6);
  EXPECT_EQ(slider.Value(), -5);
}

TEST_F(SliderFixture, DoubleClickOnAThumbRestoresItsDefaultAndFiresChanged) {
  // SetValueQuiet fires neither callback, so the counts below come from the double click alone.
  slider.SetValueQuiet(0, -70);
  QTest::mouseDClick(&slider, Qt::LeftButton, {}, At(-70));
  EXPECT_EQ(slider.Value(), 30);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
}

TEST_F(SliderFixture, DoubleClickOnTheTrackKeepsTheThumbWhereTheFirstClickBroughtIt) {
  // After the first click the thumb sits under the double click, yet the value stays -50 rather
  // than returning to the default 30.
  QTest::mouseClick(&slider, Qt::LeftButton, {}, At(-50));
  QTest::mouseDClick(&slider, Qt::LeftButton, {}, At(-50));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, At(-50));
  EXPECT_EQ(slider.Value(), -50);
  EXPECT_EQ(changed, 1);
}

TEST_F(SliderFixture, DraggingFiresChangingOnEveryMoveAndChangedOnceAtTheRelease) {
  QTest::mousePress(&slider, Qt::LeftButton, {}, At(30));
  QTest::mouseMove(&slider, At(40));
  QTest::mouseMove(&slider, At(60));
  EXPECT_EQ(slider.Value(), 60);
  EXPECT_EQ(changed, 0);
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, At(60));
  // Two moves give two changing calls; the press on the thumb itself adds none.
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 1);
}

TEST_F(SliderFixture, PressingTheTrackJumpsOnlyWhenJumpingIsOn) {
  slider.SetJumping(false);
  QTest::mouseClick(&slider, Qt::LeftButton, {}, At(-80));
  EXPECT_EQ(slider.Value(), 30);
  slider.SetJumping(true);
  QTest::mouseClick(&slider, Qt::LeftButton, {}, At(-80));
  EXPECT_EQ(slider.Value(), -80);
  EXPECT_EQ(changed, 1);
}

TEST_F(SliderFixture, KeysStepTheCurrentThumbAndEachKeyEndsWithOneChanged) {
  struct Case { Qt::Key key; Qt::KeyboardModifiers keys; int expected; };
  // Page keys step by the big step, 10; the arrows step by one (Left and Up lower the value, Right
  // and Down raise it). Shift makes an arrow step by 10, and Control sends it to the end.
  const Case cases[] = {
      {Qt::Key_PageUp, {}, 40},   {Qt::Key_PageDown, {}, 20},          {Qt::Key_End, {}, 100},
      {Qt::Key_Home, {}, -100},   {Qt::Key_Left, {}, 29},              {Qt::Key_Up, {}, 29},
      {Qt::Key_Right, {}, 31},    {Qt::Key_Down, {}, 31},              {Qt::Key_Left, Qt::ShiftModifier, 20},
      {Qt::Key_Down, Qt::ShiftModifier, 40}, {Qt::Key_Up, Qt::ControlModifier, -100},
      {Qt::Key_Right, Qt::ControlModifier, 100},
  };
  for (const Case& c : cases) {
    slider.SetValueQuiet(0, 30);
    changed = 0;
    QTest::keyClick(&slider, c.key, c.keys);
    EXPECT_EQ(slider.Value(), c.expected) << c.key << " " << c.keys;
    EXPECT_EQ(changed, 1) << c.key;
  }
}

TEST_F(SliderFixture, OtherKeysPassToTheParent) {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&slider, &escape);
  // An unhandled key is left unaccepted, so Qt passes it on to the parent.
  EXPECT_FALSE(escape.isAccepted());
}

TEST_F(SliderFixture, WheelStepsByOneByTheBigStepOrToTheEnd) {
  struct Case { int delta; Qt::KeyboardModifiers keys; int expected; };
  // A notch is 120; -240 with Shift is two big steps down, 30 - 20 = 10.
  for (const Case& c : {Case{120, {}, 31}, {-120, {}, 29}, {120, Qt::ShiftModifier, 40}, {-240, Qt::ShiftModifier, 10},
                        {120, Qt::ControlModifier, 100}, {-120, Qt::ControlModifier, -100}}) {
    slider.SetValueQuiet(0, 30);
    changed = 0;
    SendWheel(slider, c.delta, c.keys);
    EXPECT_EQ(slider.Value(), c.expected) << c.delta << " " << c.keys;
    EXPECT_EQ(changed, 1);
  }
  // A fine wheel moves once its turns add up to one notch.
  slider.SetValueQuiet(0, 30);
  SendWheel(slider, 60);
  EXPECT_EQ(slider.Value(), 30);
  SendWheel(slider, 60);
  EXPECT_EQ(slider.Value(), 31);
}

TEST_F(SliderFixture, ValuesSetByProgramFireBothEventsUnlessQuiet) {
  slider.SetValue(0, 500);
  EXPECT_EQ(slider.Value(), 100);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  slider.SetValue(0, 100);
  EXPECT_EQ(changed, 1) << "no change, no event";
  slider.SetValueQuiet(0, 0);
  EXPECT_EQ(slider.Value(), 0);
  EXPECT_EQ(changing, 1);
}

TEST_F(SliderFixture, TheValidateHandlerDecidesTheValueWithinTheRange) {
  // The handler's result is still clamped: 50 * 10 = 500 becomes 100.
  slider.SetOnValidate([](TSlider&, int, int value) { return value * 10; });
  slider.SetValue(0, 7);
  EXPECT_EQ(slider.Value(), 70);
  slider.SetValue(0, 50);
  EXPECT_EQ(slider.Value(), 100);
}

TEST_F(SliderFixture, NoCrossingKeepsAThumbBetweenItsNeighbours) {
  slider.AddThumb(60);
  slider.AddThumb(90);
  slider.SetNoCrossing(true);
  // With its neighbours at 30 and 90, thumb 1 cannot leave 30..90.
  slider.SetValue(1, 10);
  EXPECT_EQ(slider.Value(1), 30);
  slider.SetValue(1, 95);
  EXPECT_EQ(slider.Value(1), 90);
  EXPECT_EQ(slider.CurrentThumb(), 1) << "the last one moved";
}

TEST_F(SliderFixture, TheThumbIsDrawnAtItsValue) {
  slider.SetValueQuiet(0, -40);
  const QImage picture = slider.grab().toImage();
  // A row below the track, through the thumb.
  const int y = slider.TrackRect().bottom() + slider.ThumbSize() / 2 + 2;
  const QColor thumb = picture.pixelColor(slider.PositionOf(-40), y);
  EXPECT_GT(thumb.lightness(), 200);
  EXPECT_LT(picture.pixelColor(slider.PositionOf(30), y).lightness(), 150) << "nothing left at the old place";
}

TEST(TextSlider, DisplayModesFillTheCaptionAndReadTheValueBack) {
  struct Case { int mode; int value; const char* caption; const char* text; double read; };
  // Mode 0 leaves the caption unfilled and reads the raw value; mode 2 reads hundredths. Mode 4
  // maps -100..0 linearly onto 0.2..1 and 0..100 onto 1..5, so -50 reads 0.6 and 25 reads 2.
  const Case cases[] = {
      {0, 25, "Opacity : %d%%", "Opacity : %d%%", 25},
      {2, -40, "Opacity : %d%%", "Opacity : -40%", -0.40},
      {1, 7, "Radius : %d", "Radius : 7", 7},
      {4, -100, "Gamma : %.2f", "Gamma : 0.20", 0.2},
      {4, -50, "Gamma : %.2f", "Gamma : 0.60", 0.6},
      {4, 0, "Gamma : %.2f", "Gamma : 1.00", 1},
      {4, 25, "Gamma : %.2f", "Gamma : 2.00", 2},
      {4, 100, "Gamma : %.2f", "Gamma : 5.00", 5},
  };
  for (const Case& c : cases) {
    TTextSlider slider;
    slider.SetRange(-100, 100);
    slider.AddThumb(c.value);
    slider.SetCaption(c.caption);
    slider.SetDisplayMode(c.mode);
    EXPECT_EQ(slider.CaptionText().toStdString(), c.text) << c.mode << " " << c.value;
    EXPECT_DOUBLE_EQ(slider.DisplayValue(), c.read) << c.mode << " " << c.value;
  }
}

TEST(SliderListBox, GrowsByARowPerSliderAndPassesEventsOnWithTheIndex) {
  TSliderListBox box;
  std::vector<int> changedRows;
  box.SetOnChanged([&](TSliderListBox&, int index) { changedRows.push_back(index); });
  box.AddSlider(-100, 100, 0, "Luminosity : %d%%", 2);
  box.AddSlider(-100, 100, 0, "Gamma : %.2f", 4);
  box.AddSlider(0, 10, 5, "Radius : %d", 1);
  EXPECT_EQ(box.height(), 3 * (18 + 9 + 2));
  EXPECT_EQ(box.Slider(1)->y(), 18 + 9 + 2);

  box.Slider(1)->SetValue(0, 50);
  EXPECT_EQ(changedRows, std::vector<int>{1});
  // Slider 1 uses mode 4, so 50 reads as 1 + 50 * 0.04 = 3.
  EXPECT_DOUBLE_EQ(box.Value(1), 3.0);

  // The box's SetValue fires no changed event; mode 2 reads -25 as -0.25.
  box.SetValue(0, -25);
  EXPECT_DOUBLE_EQ(box.Value(0), -0.25);
  EXPECT_EQ(changedRows.size(), 1u) << "set without events";
}

}  // namespace
