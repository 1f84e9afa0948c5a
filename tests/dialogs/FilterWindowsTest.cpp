/*
 * Checks the standard and extended filter windows end to end. Each test opens a window through the
 * fake host, drives its sliders, radio buttons or swatch, then confirms or cancels. It then
 * compares the page with what the matching process function alone makes of a copy of the original
 * taken in SetUp. The helpers collect the dialog's direct children in the order children() returns
 * them, and the tests index into that order, e.g. Sliders(...)[0] or Labels(...)[0].
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "DialogFixtures.h"
#include "dialogs/DlgExtFilters.h"
#include "dialogs/DlgStdFilters.h"
#include "dialogs/GraphicColors.h"
#include "process/Compositing.h"
#include "process/HdrConv.h"

namespace {

// Only direct children are visited, so a slider placed inside another widget is not returned. The
// index a test uses is the slider's position among the dialog's children.
std::vector<TSlider*> Sliders(QWidget& dialog) {
  std::vector<TSlider*> sliders;
  for (QObject* child : dialog.children())
    if (auto* slider = dynamic_cast<TSlider*>(child)) sliders.push_back(slider);
  return sliders;
}

// The first child of a class without its own meta-object, which findChild cannot tell apart.
template <class T>
T* Child(QWidget& dialog) {
  // Returns the first direct child that casts to T, or nullptr when none does.
  for (QObject* child : dialog.children())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

// qobject_cast is enough here because QLabel has a meta-object. Labels(...)[0] is the first label
// among the dialog's direct children.
std::vector<QString> Labels(QWidget& dialog) {
  std::vector<QString> texts;
  for (QObject* child : dialog.children())
    if (auto* label = qobject_cast<QLabel*>(child)) texts.push_back(label->text());
  return texts;
}

class FilterWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { original.Assign(&host.page.Image); }
  // The standard factory is tried first and the extended one only when it returns null, so a
  // command from either set opens. The result is dereferenced unchecked, so the command must be
  // known to one of the two factories.
  std::unique_ptr<TFrmCustomFilter> Open(TTextId command) {
    auto dialog = MakeStdFilterDialog(command);
    if (!dialog) dialog = MakeExtFilterDialog(command);
    host.OpenFilter(*dialog, Text(command));
    return dialog;
  }
  // "" when the page shows what the operation alone makes of the original picture.
  template <class F>
  std::string DifferenceFrom(F operation) {
    // The expectation always starts from the SetUp copy. A comparison is therefore only meaningful
    // while the page went through exactly one confirmed filter since it last equalled original.
    THdrImage expected;
    expected.Assign(&original);
    operation(expected);
    return FirstDifference(host.page.Image, expected);
  }
  TFakeDialogHost host;
  THdrImage original;
};

TEST_F(FilterWindowsTest, ACurveWindowConfirmedWithoutChangeLeavesNoStep) {
  auto dialog = Open(txBrightnessColorBalance);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(host.page.UndoList.Count(), 0);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
}

// The master slider at -100 shows 0.20. The colour moved to +100 ends at 1.0 and the untouched
// colours at 0.2. So each colour's result is the master's 0.2 times that colour's own factor,
// which for +100 works out to 5.
TEST_F(FilterWindowsTest, GammaMultipliesTheMasterWithEachColour) {
  auto dialog = Open(txGammaCorrect);
  const auto sliders = Sliders(*dialog);
  ASSERT_EQ(sliders.size(), 4u);
  sliders[0]->SetValue(0, -100);
  sliders[1]->SetValue(0, 100);
  EXPECT_EQ(Labels(*dialog)[0].toStdString(), "Luminosity : 0.20");
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(DifferenceFrom([](THdrImage& i) { GammaCorrectRGB(i, i.BoundsRect(), 1.0f, 0.2f, 0.2f); }), "");
}

// The labels show converted values, not raw slider positions. The default threshold reads 0.50,
// and a hue slider at -45 reads -45 with a degree sign.
TEST_F(FilterWindowsTest, ValueLabelsShowConvertedValues) {
  auto levels = Open(txLevelsLinear);
  const auto labels = Labels(*levels);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Threshold : 0.50"), labels.end());
  QTest::mouseClick(levels->CancelButton(), Qt::LeftButton);
  auto hue = Open(txHue);
  Sliders(*hue)[0]->SetValue(0, -45);
  EXPECT_EQ(Labels(*hue)[0].toStdString(), "Hue : -45\u00b0");
  QTest::mouseClick(hue->CancelButton(), Qt::LeftButton);
}

// Slider position 1 must give exactly BlurFast with radius 0.1.
TEST_F(FilterWindowsTest, BlurAtOneIsATenthOfAPixel) {
  auto dialog = Open(txBlur);
  Sliders(*dialog)[0]->SetValue(0, 1);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(DifferenceFrom([](THdrImage& i) { BlurFast(i, i.BoundsRect(), 0.1f); }), "");
}

TEST_F(FilterWindowsTest, AColoredLayerWithoutAlphaHidesItsAlphaBoxAndBlendsPlainly) {
  auto dialog = Open(txColoredLayer);
  // The box is found by its caption and looked up again on every call. The static_cast gives both
  // return statements the type QCheckBox*, which lambda return-type deduction requires.
  const auto alphaBox = [&] {
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->text().toStdString() == Text(txDrawOnAlpha)) return box;
    return static_cast<QCheckBox*>(nullptr);
  };
  ASSERT_NE(alphaBox(), nullptr);
  EXPECT_TRUE(alphaBox()->isHidden());
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(DifferenceFrom([](THdrImage& i) { FillRectBlend(i, i.BoundsRect(), 0, ColorToHdr(0xFFFFFFFF), 0.5f); }), "");
  // Reopening the same window after the page gains alpha must show the box again. The picker hook
  // is installed while the window is open and cleared by Cancel.
  host.page.Alpha = true;
  host.OpenFilter(*dialog, "Colored layer");
  EXPECT_FALSE(alphaBox()->isHidden());
  ASSERT_TRUE(host.picker);  // a click on the image picks the colour
  host.picker({0, 0});
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(host.picker);
}

TEST_F(FilterWindowsTest, PartialDesaturateRemembersItsSwatch) {
  std::map<std::string, std::vector<std::uint8_t>> stored;
  SetDialogParamsStorage({[&](const std::string& name) -> std::unique_ptr<TArrayStream> {
                            if (!stored.count(name)) return nullptr;
                            auto stream = std::make_unique<TArrayStream>();
                            stream->Write(stored[name].data(), int(stored[name].size()));
                            return stream;
                          },
                          [&](const std::string& name, const TArrayStream& s) { stored[name] = s.Data(); }});
  {
    // The inner scope destroys the first window before the second is made. The second therefore
    // shares nothing with it but the stored map.
    auto dialog = Open(txPartialDesaturate);
    Child<TGraphicColors>(*dialog)->SetSelected(4);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  }
  auto next = MakeExtFilterDialog(txPartialDesaturate);
  EXPECT_EQ(Child<TGraphicColors>(*next)->Selected(), 4);
  // The storage lambdas capture the local map by reference, so they are removed before the map
  // goes out of scope.
  SetDialogParamsStorage({});
}

TEST_F(FilterWindowsTest, SoftenStartsWithoutDirectPreviewAndItsButtonsInOrder) {
  auto dialog = Open(txSoften);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");  // nothing until "Preview" or "Ok"
  const auto radios = dialog->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  // findChildren order says nothing about layout, so the vertical positions confirm that radios[0]
  // is the upper button.
  EXPECT_LT(radios[0]->y(), radios[1]->y());
  EXPECT_EQ(radios[0]->text().toStdString(), Text(txFast));
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  // Ok on the default settings applies SoftenFast with 3.0 and 0.5 once.
  EXPECT_EQ(DifferenceFrom([](THdrImage& i) { SoftenFast(i, i.BoundsRect(), 3.0f, 0.5f); }), "");
}

// The three windows of Soften's pattern share one class: each must still run its own filter,
// in the form its radio buttons choose.
TEST_F(FilterWindowsTest, EachFastOrFullWindowRunsItsOwnFilter) {
  using TFast = void (*)(THdrImage&, TRect, float, float);
  using TFull = void (*)(THdrImage&, TRect, float, float, float);
  const struct {
    TTextId command;
    TFast fast;
    TFull full;
  } windows[] = {{txSoften, SoftenFast, SoftenFull},
                 {txGaussianBlur, GaussianBlurFast, GaussianBlurFull},
                 {txUnsharpMask, UnsharpMaskFast, UnsharpMaskFull}};
  for (const auto& window : windows) {
    for (const bool full : {false, true}) {
      SCOPED_TRACE(std::string(Text(window.command)) + (full ? " full" : " fast"));
      // The page is reset to the original before each pass, because DifferenceFrom rebuilds its
      // expectation from original and would not match two stacked runs.
      host.page.Image.Assign(&original);
      auto dialog = Open(window.command);
      const auto radios = dialog->findChildren<QRadioButton*>();
      ASSERT_EQ(radios.size(), 2);
      // Space selects the focused radio button as a keyboard user would. Index 0 is Fast and index
      // 1 is Full, following the order checked in the Soften test.
      QTest::keyClick(radios[full ? 1 : 0], Qt::Key_Space);
      QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
      // Requiring a change rules out a pass where neither the window nor the expected function
      // touched the picture.
      EXPECT_NE(FirstDifference(host.page.Image, original), "");
      EXPECT_EQ(DifferenceFrom([&](THdrImage& i) {
                  if (full) window.full(i, i.BoundsRect(), 3.0f, 3.0f, 0.5f);
                  else window.fast(i, i.BoundsRect(), 3.0f, 0.5f);
                }),
                "");
    }
  }
}

}  // namespace
