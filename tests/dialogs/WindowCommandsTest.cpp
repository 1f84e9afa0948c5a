/*
 * Checks that each filter window, confirmed with its controls set, gives the same pixels as the
 * batch-script line with the same values. It also checks the command that the window's step
 * remembers. ExpectWindowAndCommandAgree drives a window on a fake dialog host, runs the script on
 * a fresh page made from the same starting picture through TBatchScript, and compares both with
 * FirstDifference. The helpers set controls as a user would: sliders in child order, buttons by
 * their text, drop-downs by position with activated emitted. Further cases cover a picture large
 * enough for banded previews, and the fade of a negative.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include "DialogFixtures.h"
#include "dialogs/DlgExtFilters.h"
#include "dialogs/DlgMiscForms.h"
#include "dialogs/DlgStdFilters.h"
#include "dialogs/GraphicColors.h"
#include "script/BatchScript.h"
#include "process/RadialSource.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"

// A window confirmed with its controls set, and its batch command with the same values, give
// the same pixels.

namespace {

using TSetControls = std::function<void(QWidget&, TFakeDialogHost&)>;

// Gives the values to the window's direct-child sliders in child order, thumb 0 only; extra
// sliders keep their values and extra values are ignored.
void SetSliders(QWidget& dialog, std::initializer_list<int> values) {
  auto value = values.begin();
  for (QObject* child : dialog.children())
    if (auto* slider = dynamic_cast<TSlider*>(child); slider && value != values.end()) slider->SetValue(0, *value++);
}

// The swatches, a class without its own meta-object, which findChild cannot tell apart.
TGraphicColors* Swatches(QWidget& dialog) {
  for (QObject* child : dialog.children())
    if (auto* found = dynamic_cast<TGraphicColors*>(child)) return found;
  return nullptr;
}

// Clicks the check box or radio button of the text, as the user would.
void Click(QWidget& dialog, TTextId text) {
  // The first button whose text equals the translated text exactly is clicked; when none matches,
  // a failure is recorded and the test goes on.
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    if (button->text().toStdString() == Text(text)) return button->click();
  ADD_FAILURE() << "no button " << Text(text);
}

// The retouch's adjustment sliders, in a list of their own.
void SetListSliders(QWidget& dialog, std::initializer_list<int> values) {
  // Each slider list among the direct children gets the values from its first slider on.
  for (QObject* child : dialog.children())
    if (auto* list = dynamic_cast<TSliderListBox*>(child)) {
      int i = 0;
      for (int value : values) list->Slider(i++)->SetValue(0, value);
    }
}

// Chooses entry in the n-th drop-down list from the top.
void Choose(QWidget& dialog, int n, int entry) {
  // The combo boxes come in the order findChildren returns them. setCurrentIndex does not emit
  // activated, so the signal is sent by hand for whatever is connected to it.
  const auto lists = dialog.findChildren<QComboBox*>();
  ASSERT_LT(n, lists.size());
  lists[n]->setCurrentIndex(entry);
  emit lists[n]->activated(entry);
}

// Tries the standard factory, then the extended one, then the miscellaneous one; the first
// non-null window is returned.
std::unique_ptr<TFrmCustomFilter> MakeWindow(TTextId command) {
  if (auto dialog = MakeStdFilterDialog(command)) return dialog;
  if (auto dialog = MakeExtFilterDialog(command)) return dialog;
  return MakeMiscFilterDialog(command);
}

// page: picture after the script's lines.
void RunScript(const THdrImage& picture, const std::vector<std::string>& lines, TPageData& page) {
  page.Image.Assign(&picture);
  page.InUse = true;
  // InUse and ToneState 1 put the page in the same state as the window's host, so tone mapping by
  // script has work to do too.
  page.ToneState = 1;
  TFakeScriptHost scriptHost(page);
  TBatchScript batch(scriptHost);
  batch.ExecuteBatchScript(lines);
}

struct TWindowCase {
  TTextId window;
  TSetControls set;
  const char* line;
};

// picture: the host's own when empty.
void ExpectWindowAndCommandAgree(const TWindowCase& c, const THdrImage& picture = THdrImage()) {
  // A fresh host for each case, so one case's steps and pixels never reach the next.
  TFakeDialogHost host;
  if (!picture.IsEmpty()) host.page.Image.Assign(&picture);
  host.page.ToneState = 1;  // so that the tone-mapping window applies even its defaults
  host.page.StepRect = host.page.Image.BoundsRect();  // as the retouch's step saves
  host.selectionBox = host.page.Image.BoundsRect();    // a rectangle, as the commands' work area
  THdrImage original;
  original.Assign(&host.page.Image);
  auto dialog = MakeWindow(c.window);
  host.OpenFilter(*dialog, Text(c.window));
  // A case without a setter compares the window's defaults with the bare command.
  if (c.set) c.set(*dialog, host);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);

  TPageData page;
  RunScript(original, {c.line}, page);
  // A command that left the picture alone would agree trivially, so a change is required first.
  EXPECT_NE(FirstDifference(page.Image, original), "") << c.line << " changed nothing";
  EXPECT_EQ(FirstDifference(page.Image, host.page.Image), "") << c.line;

  // The line the window's step remembered repeats it too; tone mapping, which a file's load
  // does its own way, and the stroke of a selection's shape remember none.
  const std::string remembered = host.page.UndoList.Current()->Command;
  // Only tone mapping and stroke and fill may leave the remembered command empty. Any other window
  // must remember a line, and that line run again must give the window's pixels.
  EXPECT_EQ(remembered.empty(), c.window == txToneMapping || c.window == txStrokeAndFill) << c.line;
  if (remembered.empty()) return;
  TPageData again;
  RunScript(original, {remembered}, again);
  EXPECT_EQ(FirstDifference(again.Image, host.page.Image), "") << remembered;
}

TEST(WindowCommands, AWindowAndItsCommandGiveTheSamePixels) {
  // Each case pairs a window, its control settings and the script line with the same values;
  // several windows appear once with defaults and again with settings.
  const TWindowCase cases[] = {
      {txDenoise, nullptr, "denoise"},
      {txDenoise,
       [](QWidget& d, TFakeDialogHost&) {
         Choose(d, 0, 2);
         SetSliders(d, {50, 60, 8});
         Click(d, txProgressive);
         Click(d, txHighDensityRange);
         Click(d, txFullSlow);
       },
       "denoise big 50 60 8 progressive hdr full"},
      {txFineDenoise, nullptr, "finedenoise"},
      {txFineDenoise,
       [](QWidget& d, TFakeDialogHost&) {
         SetSliders(d, {80, 20, 3});
         Click(d, txPrefiltering);
         Click(d, txFullSlow);
       },
       "finedenoise 80 20 3 prefilter full"},
      {txLevelsLinear, [](QWidget& d, TFakeDialogHost&) { SetSliders(d, {30, 100, -20, 200}); }, "levels 30 100 -20 200"},
      {txLevelsExponential, [](QWidget& d, TFakeDialogHost&) { SetSliders(d, {-50, 64, 40}); }, "levelscurve -50 64 40"},
      {txGrayscale, nullptr, "grayscale"},
      {txGrayscale, [](QWidget& d, TFakeDialogHost&) { Click(d, txMaximum); }, "grayscale maximum"},
      {txGrayscale, [](QWidget& d, TFakeDialogHost&) { Click(d, txRed); }, "grayscale red"},
      {txToneMapping, nullptr, "tonemap"},
      {txToneMapping,
       [](QWidget& d, TFakeDialogHost&) {
         Choose(d, 0, 2);
         d.findChild<QSpinBox*>()->setValue(2);
         d.findChild<QDoubleSpinBox*>()->setValue(0.15);
         Click(d, txLuminosity);
         Click(d, txAutomaticWhiteBalance);
         Click(d, txBilateral);
         SetSliders(d, {5});
       },
       "tonemap reinhard 2 0.15 5 luminosity bilateral whitebalance"},
      {txColoredLayer, nullptr, "coloredlayer"},
      {txColoredLayer,
       [](QWidget& d, TFakeDialogHost&) {
         SetSliders(d, {70});
         Choose(d, 0, 6);
       },
       "coloredlayer ffffff 70 6"},
      {txPartialDesaturate,
       [](QWidget& d, TFakeDialogHost&) {
         // Swatch 5 is the one this case pairs with cyan in the line.
         Swatches(d)->SetSelected(5);
         SetSliders(d, {-150, 7});
         Click(d, txInvert);
       },
       "pdesaturate cyan -150 7 invert"},
      {txVEdozi,
       [](QWidget& d, TFakeDialogHost& h) {
         Choose(d, 0, rfHighlights);
         // Picking the centre is what applies V-Edozi, so it comes after every other setting.
         h.picker({16, 12});
       },
       "vedozi 16 12 highlights"},
      {txVEdozi,
       [](QWidget& d, TFakeDialogHost& h) {
         Choose(d, 0, rfSoften);
         Choose(d, 1, 6);
         SetSliders(d, {30, 5, 70});
         h.picker({16, 12});
       },
       "vedozi 16 12 soften 6 30 5 70"},
      {txVEdozi,
       [](QWidget& d, TFakeDialogHost& h) {
         SetListSliders(d, {20, -30, 40, 50});
         h.picker({10, 20});
       },
       "vedozi 10 20 adjust 0 50 3 90 20 -30 40 50"},
      {txStrokeAndFill, nullptr, "strokefill"},
      {txStrokeAndFill,
       [](QWidget& d, TFakeDialogHost&) {
         // The first spin box is set to 3 and the second to 60, the numbers that follow each
         // colour in the line.
         d.findChildren<QSpinBox*>()[0]->setValue(3);
         d.findChildren<QSpinBox*>()[1]->setValue(60);
         Choose(d, 0, 1);
       },
       "strokefill 000000 3 1 ffffff 60"},
  };
  for (const TWindowCase& c : cases) ExpectWindowAndCommandAgree(c);
}

// Windows that preview pixel by pixel do the whole in bands of a million pixels: on a picture of
// two bands the result is still the command's.
TEST(WindowCommands, WindowsThatPreviewInBandsGiveTheCommandsPixels) {
  THdrImage picture;
  // 1024 x 1100 is 1,126,400 pixels, more than one band of a million, so the window's whole result
  // is made in two bands.
  FillPattern(picture, 1024, 1100, 1.5f);
  const TWindowCase cases[] = {
      {txLevelsLinear, [](QWidget& d, TFakeDialogHost&) { SetSliders(d, {30, 100, -20, 200}); }, "levels 30 100 -20 200"},
      {txLevelsExponential, [](QWidget& d, TFakeDialogHost&) { SetSliders(d, {-50, 64, 40}); }, "levelscurve -50 64 40"},
      {txGrayscale, [](QWidget& d, TFakeDialogHost&) { Click(d, txMaximum); }, "grayscale maximum"},
      {txPartialDesaturate, [](QWidget& d, TFakeDialogHost&) { SetSliders(d, {-150, 7}); }, "pdesaturate red -150 7"},
  };
  for (const TWindowCase& c : cases) ExpectWindowAndCommandAgree(c, picture);
}

TEST(WindowCommands, FadeOfTheWindowAndOfTheCommandAgree) {
  TFakeDialogHost host;
  THdrImage original;
  original.Assign(&host.page.Image);
  // The window route: the Negative step and inversion as the command leaves them, then the fade
  // step and its window at level 30. The script route runs negative and then fade 30 on a fresh
  // page.
  host.page.PushUndoStep(skWorkRect, Text(txNegative), host.page.Image.BoundsRect());
  InvertColors(host.page.Image, host.page.Image.BoundsRect());
  auto fade = MakeMiscFilterDialog(txFade);
  host.page.PushUndoStep(skFade, Text(txFade), host.page.Image.BoundsRect());
  fade->ShowDialog();
  SetSliders(*fade, {30});
  QTest::mouseClick(fade->OkButton(), Qt::LeftButton);

  TPageData page;
  RunScript(original, {"negative", "fade 30"}, page);
  EXPECT_NE(FirstDifference(page.Image, original), "");
  EXPECT_EQ(FirstDifference(page.Image, host.page.Image), "");
}

}  // namespace
