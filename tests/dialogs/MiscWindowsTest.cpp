/*
 * Checks five filter windows built by MakeMiscFilterDialog on a fake host page: fade, tone
 * mapping, stroke and fill, V-Edozi and histogram levels. Each test pushes the undo step a command
 * would leave, then shows the window. It drives the controls directly or with simulated clicks. It
 * then compares the page's pixels with the copy taken in SetUp, or with a picture computed by the
 * process functions, using FirstDifference, which gives an empty string when both agree. It also
 * checks the undo list's count, current kind and tags after OK and Cancel.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "DialogFixtures.h"
#include "dialogs/DlgMiscForms.h"
#include "process/Adjust.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"

namespace {

// Holds the host's starting picture in original and, after Negative, the inverted one in negated,
// so a test can compare the page with either state.
class MiscWindowsTest : public ::testing::Test {
 protected:
  // Copied before any test step, so every comparison has the host's untouched picture to go back
  // to.
  void SetUp() override { original.Assign(&host.page.Image); }
  // "Negative" over the page, as a command leaves it: a fadable step.
  void Negative() {
    // The step is pushed over the whole bounds before the inversion, as the command's own step
    // would be; the fade test needs this step to reach the picture before the command.
    host.page.PushUndoStep(skWorkRect, "Negative", host.page.Image.BoundsRect());
    InvertColors(host.page.Image, host.page.Image.BoundsRect());
    negated.Assign(&host.page.Image);
  }
  void OpenFade(TFrmCustomFilter& fade) {
    // The fade's own step goes on top of the Negative step before the window shows, so the list
    // holds two steps while it is open.
    host.page.PushUndoStep(skFade, "Fade Negative...", host.page.Image.BoundsRect());
    fade.ShowDialog();
  }
  TFakeDialogHost host;
  THdrImage original, negated;
};

TEST_F(MiscWindowsTest, FadeToNothingLeavesThePictureBeforeTheCommandAndAFadeStep) {
  Negative();
  auto fade = MakeMiscFilterDialog(txFade);
  OpenFade(*fade);
  // Walks the window's direct children for its slider; if there were several, the last one found
  // is kept.
  TSlider* level = nullptr;
  for (QObject* child : fade->children())
    if (auto* slider = dynamic_cast<TSlider*>(child)) level = slider;
  ASSERT_NE(level, nullptr);
  // Level 0 keeps none of the negative: the page must match original, and both steps remain, with
  // the fade step's tgFadeLevel tag holding 0.
  level->SetValue(0, 0);
  QTest::mouseClick(fade->OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  ASSERT_EQ(host.page.UndoList.Count(), 2);
  EXPECT_EQ(host.page.CurrentStepKind(), skFade);
  EXPECT_EQ(host.page.UndoList.Current()->Tags[tgFadeLevel], 0);

  // Moves the thumb to 100 quietly; reopening on the same step must put back the stored level 0.
  level->SetValueQuiet(0, 100);
  fade->ShowDialog();  // on the same step: the level chosen last, and "Cancel" keeps it
  EXPECT_EQ(level->Value(), 0);
  // Cancel after reopening undoes nothing already applied: the picture stays original and the list
  // keeps its two steps.
  QTest::mouseClick(fade->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  EXPECT_EQ(host.page.UndoList.Count(), 2);
}

TEST_F(MiscWindowsTest, CancelledToneMappingOfAnHdrPageAdvisesIt) {
  // ToneState 1 makes cancelling the window warn once with the txShouldToneMap text; the state is
  // kept and the pushed step is removed, leaving the list empty.
  host.page.ToneState = 1;
  std::vector<std::string> messages;
  // The hook collects each message box's text and answers mrOk, so no modal box blocks the test;
  // it is cleared right after the cancel.
  SetMessageBoxHook([&](const std::string&, const std::string& text, int) {
    messages.push_back(text);
    return mrOk;
  });
  auto toneMap = MakeMiscFilterDialog(txToneMapping);
  host.page.PushUndoStep(skToneMapping, "Tone mapping", host.page.Image.BoundsRect());
  toneMap->ShowDialog();
  QTest::mouseClick(toneMap->CancelButton(), Qt::LeftButton);
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{Text(txShouldToneMap)});
  EXPECT_EQ(host.page.ToneState, 1);
  EXPECT_EQ(host.page.UndoList.Count(), 0);

  // A new step is pushed for the second opening; OK with the defaults tone maps the page: the
  // state drops to 0, the step stays and the pixels change.
  host.page.PushUndoStep(skToneMapping, "Tone mapping", host.page.Image.BoundsRect());
  toneMap->ShowDialog();
  QTest::mouseClick(toneMap->OkButton(), Qt::LeftButton);
  EXPECT_EQ(host.page.ToneState, 0);
  EXPECT_EQ(host.page.UndoList.Count(), 1);
  EXPECT_NE(FirstDifference(host.page.Image, original), "");  // gamma 2.2 by default
}

TEST_F(MiscWindowsTest, StrokeAndFillNeedsOneOfItsPartsAndFollowsTheSelection) {
  // The box the fill follows: point (15, 12) lies inside it and (2, 2) outside, which the pixel
  // checks at the end rely on.
  host.selectionBox = {5, 5, 25, 20};
  auto dialog = MakeMiscFilterDialog(txStrokeAndFill);
  auto open = [&] {
    // StepRect is set to the whole page before each push, while the push itself passes an empty
    // rectangle; open repeats both for each round.
    host.page.StepRect = host.page.Image.BoundsRect();
    host.page.PushUndoStep(skGivenRect, "Stroke and fill", {});
    dialog->ShowDialog();
  };
  open();
  // Unticks every checked box except the real-time one, so neither stroke nor fill is chosen; OK
  // must then add no step and change no pixel.
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
    if (box->objectName() != "ChkRealTime" && box->isChecked()) box->click();
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(host.page.UndoList.Count(), 0);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");

  open();
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
    if (box->text().toStdString() == Text(txStroke)) box->click();  // the fill alone
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(host.page.UndoList.Count(), 1);
  EXPECT_TRUE(SameColor(host.page.Image.Row(12)[15], Px(1, 1, 1)));  // filled white inside
  EXPECT_TRUE(SameColor(host.page.Image.Row(2)[2], original.Row(2)[2]));
}

TEST_F(MiscWindowsTest, VEdoziWaitsForItsCentreThenRetouchesAtOnce) {
  auto dialog = MakeMiscFilterDialog(txVEdozi);
  host.page.StepRect = host.page.Image.BoundsRect();
  host.page.PushUndoStep(skGivenRect, "V-Edozi", {});
  dialog->ShowDialog();
  // ShowDialog must give the host both a picker callback and a view painter, yet change no pixel
  // before a centre is picked.
  ASSERT_TRUE(host.picker);
  ASSERT_TRUE(host.viewPainter);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");  // no centre yet
  // Sets the slider with maximum 100 to 100, the one with maximum 1000 to 10, and the first slider
  // of the adjustment list to 80; none of these may touch the picture without a centre.
  for (QObject* child : dialog->children())
    if (auto* slider = dynamic_cast<TSlider*>(child); slider && slider->Maximum() == 100) slider->SetValue(0, 100);
  for (QObject* child : dialog->children())
    if (auto* slider = dynamic_cast<TSlider*>(child); slider && slider->Maximum() == 1000) slider->SetValue(0, 10);
  for (QObject* child : dialog->children())
    if (auto* list = dynamic_cast<TSliderListBox*>(child)) list->Slider(0)->SetValue(0, 80);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  const int repaints = host.repaints;
  // Picking (20, 15) repaints the view for the circle and applies the retouch at once, brightening
  // green at the centre.
  host.picker({20, 15});
  EXPECT_GT(host.repaints, repaints);  // the circle
  EXPECT_GT(host.page.Image.Row(15)[20].g, original.Row(15)[20].g);  // brighter at the centre
  // Over the region {8, 3, 33, 28}, with the last argument false, the test finds no difference:
  // nothing beyond the disc around the centre changed.
  EXPECT_EQ(FirstDifference(host.page.Image, original, {8, 3, 33, 28}, false), "");  // nothing beyond the disc
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  // Cancel takes the painter back from the host.
  EXPECT_FALSE(host.viewPainter);
}

TEST_F(MiscWindowsTest, HistogramLevelsPerChannelWithTheMiddleThumbSettingTheLevel) {
  auto dialog = MakeMiscFilterDialog(txHistogram);
  host.OpenFilter(*dialog, "Histogram");
  std::vector<TSlider*> sliders;
  for (QObject* child : dialog->children())
    if (auto* slider = dynamic_cast<TSlider*>(child)) sliders.push_back(slider);
  // Exactly two sliders; the first, input, has three thumbs: 0 for black, 1 the middle, 2 for
  // white.
  ASSERT_EQ(sliders.size(), 2u);
  TSlider& input = *sliders[0];
  auto shows = [&](const QString& text) {
    for (QObject* child : dialog->children())
      if (auto* label = qobject_cast<QLabel*>(child); label && label->text() == text) return true;
    return false;
  };
  // The middle thumb at the black end reads 5.00, at the white end 0.20, halfway 1.00: the label's
  // level runs from 5 down to 0.2 with 1 at the centre.
  input.SetValue(1, input.Value(0));
  EXPECT_TRUE(shows("Level : 5.00"));
  input.SetValue(1, input.Value(2));
  EXPECT_TRUE(shows("Level : 0.20"));
  input.SetValue(1, (input.Value(0) + input.Value(2)) / 2);
  EXPECT_TRUE(shows("Level : 1.00"));
  // The open window has a current step, yet the neutral level leaves every pixel as it was.
  EXPECT_FALSE(host.page.UndoList.Current() == nullptr);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");  // neutral: nothing changed

  auto* channel = dialog->findChild<QComboBox*>();
  channel->setCurrentIndex(1);  // "Red"
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
  // choice would.
  emit channel->activated(1);
  const int width = input.Maximum();
  // White at three quarters of the maximum. If the maximum were 200, white is 150 and the middle
  // thumb must follow to 75, the midpoint from black at 0, keeping level 1.
  const int white = width * 3 / 4;
  input.SetValue(2, white);
  EXPECT_EQ(input.Value(1), std::lround(white / 2.0));  // the middle thumb keeps level 1
  // Expected result: only red's inHigh moves, to white / width; the other channel arguments stay
  // default-constructed.
  TLevelsChannel red;
  red.inHigh = float(white) / width;
  THdrImage expected;
  expected.Assign(&original);
  LevelsRGB(expected, expected.BoundsRect(), {}, {}, red);
  EXPECT_EQ(FirstDifference(host.page.Image, expected), "");
  channel->setCurrentIndex(0);
  emit channel->activated(0);
  // Back on luminosity, index 0, the slider shows that channel's own thumbs, with white still at
  // full width.
  EXPECT_EQ(input.Value(2), width);  // the luminosity's own values

  // Luminosity's black point goes to a quarter; Reset then clears red alone. inLow is (width / 4)
  // / width with integer division first, so a width of 255 gives 63 / 255.
  input.SetValue(0, width / 4);
  channel->setCurrentIndex(1);
  emit channel->activated(1);
  QPushButton* reset = nullptr;
  for (auto* button : dialog->findChildren<QPushButton*>())
    if (button->text() == "Reset") reset = button;
  ASSERT_TRUE(reset);
  QTest::mouseClick(reset, Qt::LeftButton);  // the red channel alone goes back
  EXPECT_EQ(input.Value(2), width);
  TLevelsChannel luminosity;
  luminosity.inLow = float(width / 4) / width;
  expected.Assign(&original);
  Levels(expected, expected.BoundsRect(), luminosity);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(host.page.Image, expected), "");
}

}  // namespace
