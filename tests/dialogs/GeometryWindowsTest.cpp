/*
 * Tests the size-unit conversions and the New, Image size, Canvas size and Rotate free windows.
 * These windows are modal, so RunModal queues the test's steps on a zero-delay timer; they run
 * inside ShowDialog's own loop and end with a click on Ok or Cancel. Results are read afterwards
 * from the fake host's page, its undo list or its new-page record. Controls gathers direct
 * children by type in child order, and the three spin boxes are addressed as width, height and
 * resolution.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DialogFixtures.h"
#include "dialogs/DlgGeometry.h"
#include "dialogs/SizeUnits.h"
#include "io/ImageFile.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "process/Transform.h"
#include "widgets/ColorDropDown.h"
#include "widgets/PositionControl.h"
#include "widgets/RawGraphic.h"

namespace {

// dynamic_cast also finds widget classes without their own meta-object. Only direct children are
// returned, in child order.
template <class T>
std::vector<T*> Controls(QWidget& dialog) {
  std::vector<T*> found;
  for (QObject* child : dialog.children())
    if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
  return found;
}

// The bold line with the size and its memory.
std::string SizeLine(QWidget& dialog) {
  for (QLabel* label : Controls<QLabel>(dialog))
    if (label->font().bold()) return label->text().toStdString();
  return {};
}

// On the box itself: a wide check box takes clicks only there and on its text.
void Click(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2)); }

// Selecting everything first makes the typed text replace the value instead of being inserted into
// it. Typing key by key runs the window's change handlers as a user's edit would.
void Type(QDoubleSpinBox& edit, const QString& text) {
  edit.selectAll();
  QTest::keyClicks(&edit, text);
}

// setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it is
// emitted by hand for handlers connected to that signal.
void Choose(QComboBox& list, int index) {
  list.setCurrentIndex(index);
  emit list.activated(index);
}

// A modal window runs its own loop: the steps run inside it, then the button is clicked.
void RunModal(TFrmCustomDlg& dialog, const std::function<void()>& steps, bool ok = true) {
  // The zero-delay timer fires only once events are processed, which happens inside the loop
  // ShowDialog starts. Using the dialog as context drops the call if the dialog is destroyed
  // first.
  QTimer::singleShot(0, &dialog, [&] {
    steps();
    QTest::mouseClick(ok ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
  });
  dialog.ShowDialog();
}

// Worked numbers: 800 px at 96 ppi is 8.333 in, or 21.1667 cm; at 300 ppi it is 2.667 in, or
// 6.7733 cm. 800 of a 1600 base is 50 percent, and 960 px at 96 ppi is 10 in.
TEST(SizeUnitsTest, ConvertsBetweenShownValuesAndPixels) {
  struct Case {
    TSizeUnit unit;
    int pixels, base;
    double ppi, shown;
  };
  for (const Case& c : {Case{suPixels, 800, 1600, 96, 800}, Case{suPercent, 800, 1600, 96, 50},
                        Case{suCm, 800, 1600, 96, 21.1667}, Case{suCm, 800, 1600, 300, 6.7733},
                        Case{suInches, 960, 1600, 96, 10}}) {
    // Each case is checked both ways, so the shown value must round back to the exact pixel count.
    EXPECT_NEAR(ShownSize(c.pixels, c.unit, c.base, c.ppi), c.shown, 1e-4) << c.unit;
    EXPECT_EQ(SizePixels(c.shown, c.unit, c.base, c.ppi), c.pixels) << c.unit;
  }
  // Ties round to even, so 2.5 gives 2 and 3.5 gives 4. Results are clamped: 0.001 cm at 96 ppi is
  // about 0.04 px and gives MinSizeField, and 30000 % of 1600 gives MaxSizeField.
  EXPECT_EQ(SizePixels(2.5, suPixels, 0, 96), 2);  // halves to even
  EXPECT_EQ(SizePixels(3.5, suPixels, 0, 96), 4);
  EXPECT_EQ(SizePixels(0.001, suCm, 0, 96), MinSizeField);
  EXPECT_EQ(SizePixels(30000, suPercent, 1600, 96), MaxSizeField);
}

class GeometryWindowsTest : public ::testing::Test {
 protected:
  void UsePicture(const std::string& file) {
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(host.page.Image, TestData(file), info));
    original.Assign(&host.page.Image);
  }
  TFakeDialogHost host;
  THdrImage original;
};

TEST_F(GeometryWindowsTest, NewShowsTheSizeLineAndConvertsKeepingThePixels) {
  auto dialog = MakeGeometryDialog(txNew);
  auto edits = Controls<QDoubleSpinBox>(*dialog);
  auto lists = Controls<QComboBox>(*dialog);
  ASSERT_EQ(edits.size(), 3u);
  ASSERT_EQ(lists.size(), 2u);
  RunModal(*dialog, [&] {
    // The memory figure matches 16 bytes per pixel: 800 × 600 × 16 = 7,680,000 bytes, or 7.32 Mb
    // of 1,048,576 bytes. The later lines follow the same rule.
    EXPECT_EQ(SizeLine(*dialog), "800 x 600  [7.32 Mb]");
    Choose(*lists[0], 1);  // cm
    EXPECT_EQ(edits[0]->text(), "21.17");
    // Changing the resolution keeps the pixels and rescales the shown size: 800 px at 300 ppi
    // shows 6.77 cm, and the size line stays 800 x 600.
    Type(*edits[2], "300");
    EXPECT_EQ(edits[0]->text(), "6.77");
    EXPECT_EQ(SizeLine(*dialog), "800 x 600  [7.32 Mb]");
    // 2.54 cm is one inch, which at 300 ppi is 300 px of height.
    Type(*edits[1], "2.54");  // 300 pixels at 300 ppi
    EXPECT_EQ(SizeLine(*dialog), "800 x 300  [3.66 Mb]");
  });
  EXPECT_EQ(host.newPage.width, 800);
  EXPECT_EQ(host.newPage.height, 300);
  EXPECT_EQ(host.newPage.colour, 0x00FFFFFFu);  // transparent white
  EXPECT_FLOAT_EQ(host.newPage.resolution, 300);

  // Unchecking the first check box makes the new page opaque white. The height of 300 typed at the
  // last opening is kept.
  Controls<QCheckBox>(*dialog)[0]->setChecked(false);
  RunModal(*dialog, [] {});
  EXPECT_EQ(host.newPage.colour, 0xFFFFFFFFu);
  EXPECT_EQ(host.newPage.height, 300);  // remembered between openings
}

TEST_F(GeometryWindowsTest, ImageSizeKeepsTheRatioInEveryUnit) {
  host.page.Image.SetSize(1600, 1200);
  auto dialog = MakeGeometryDialog(txImageSize);
  auto edits = Controls<QDoubleSpinBox>(*dialog);
  auto lists = Controls<QComboBox>(*dialog);
  RunModal(*dialog, [&] {
    // At a 4:3 ratio, a width of 800 gives a height of 600, and both read 50.00 in percent.
    Type(*edits[0], "800");
    EXPECT_EQ(edits[1]->text(), "600");
    Choose(*lists[0], 1);  // %
    EXPECT_EQ(edits[0]->text(), "50.00");
    EXPECT_EQ(edits[1]->text(), "50.00");
    Choose(*lists[0], 2);  // cm at 96 ppi
    // At 96 ppi, 10 cm is 377.95 px, so the height is 378, and the linked width is 378 × 4 / 3 =
    // 504.
    Type(*edits[1], "10");
    EXPECT_EQ(SizeLine(*dialog), "504 x 378  [2.91 Mb]");
    Click(*Controls<QCheckBox>(*dialog)[0]);  // off: no link
    // Unlinked, 20 cm gives a width of 756 (755.9 rounded) while the height stays 378. Relinking
    // restores the picture's own 1600 x 1200.
    Type(*edits[0], "20");
    EXPECT_EQ(SizeLine(*dialog), "756 x 378  [4.36 Mb]");
    Click(*Controls<QCheckBox>(*dialog)[0]);  // on: the picture's size again
    EXPECT_EQ(SizeLine(*dialog), "1600 x 1200  [29.30 Mb]");
  }, false);
  EXPECT_EQ(host.page.Image.Width(), 1600);
  EXPECT_EQ(host.page.UndoList.Count(), 0);
}

TEST_F(GeometryWindowsTest, ImageSizeChoosesTheAutomaticInterpolationBySize) {
  UsePicture("png/basn2c08.png");  // 32 x 32
  // The source is 32 px wide, so the target > 64 test in the expectation means enlarging more than
  // twice. 80 takes the first method and 16 the second.
  for (int target : {80, 16}) {
    auto dialog = MakeGeometryDialog(txImageSize);
    RunModal(*dialog, [&] { Type(*Controls<QDoubleSpinBox>(*dialog)[0], QString::number(target)); });
    THdrImage expected;
    expected.Assign(&original);
    ResizeImage(expected, target, target, target > 64 ? 5 : 8);  // "Spline" enlarging twice, else "Lanczos"
    EXPECT_EQ(FirstDifference(host.page.Image, expected), "") << target;
    EXPECT_EQ(host.page.CurrentStepKind(), skGeometry);
    // Undo must restore the picture pixel for pixel. The list is cleared so the next pass starts
    // with no steps.
    host.page.Undo();
    EXPECT_EQ(FirstDifference(host.page.Image, original), "");
    host.page.UndoList.Clear();
  }
}

TEST_F(GeometryWindowsTest, ImageSizeOfTheResolutionAloneSavesNoPixels) {
  auto dialog = MakeGeometryDialog(txImageSize);
  RunModal(*dialog, [&] { Type(*Controls<QDoubleSpinBox>(*dialog)[2], "300"); });
  EXPECT_FLOAT_EQ(host.page.Resolution, 300);
  // A change of resolution alone is recorded as a parameters step holding no pixel memory.
  EXPECT_EQ(host.page.CurrentStepKind(), skParameters);
  EXPECT_EQ(host.page.UndoList.Current()->MemorySize(), 0);
  host.page.Undo();
  EXPECT_FLOAT_EQ(host.page.Resolution, 96);

  // After the undo the level is 0, so a second Ok with no change must not add a step.
  RunModal(*dialog, [] {});  // nothing changed: no step
  EXPECT_EQ(host.page.UndoList.Level(), 0);
}

TEST_F(GeometryWindowsTest, CanvasSizePlacesThePictureAtTheChosenCorner) {
  UsePicture("png/basn2c08.png");
  auto dialog = MakeGeometryDialog(txCanvasSize);
  TPositionControl& position = *Controls<TPositionControl>(*dialog)[0];
  struct Case {
    int anchor, x, y;
  };
  // Anchors index a 3 × 3 grid row by row, with column anchor % 3 and row anchor / 3. The 32 px
  // picture on a 40 px canvas leaves 8 px, so anchor 2 puts it at x 8, y 0.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 8, 0}, Case{6, 0, 8}, Case{8, 8, 8}}) {
    RunModal(*dialog, [&] {
      // The position resets to the centre cell, 4, at each opening, unlike New's remembered sizes.
      EXPECT_EQ(position.Value(), 4);  // the centre at every opening
      auto edits = Controls<QDoubleSpinBox>(*dialog);
      Type(*edits[0], "40");
      Type(*edits[1], "40");
      const int cell = position.CellSide();
      // The click lands in the middle of the chosen cell, each cell being CellSide pixels wide.
      QTest::mouseClick(&position, Qt::LeftButton, {},
                        QPoint(cell * (c.anchor % 3) + cell / 2, cell * (c.anchor / 3) + cell / 2));
      EXPECT_EQ(position.Value(), c.anchor);
    });
    THdrImage expected;
    expected.Assign(&original);
    ResizeCanvas(expected, 40, 40, c.anchor, ColorToHdr(0xFFFFFFFFu));
    EXPECT_EQ(FirstDifference(host.page.Image, expected), "") << c.anchor;
    EXPECT_EQ(HdrToColor(host.page.Image.Row(c.y)[c.x]), HdrToColor(original.Row(0)[0])) << c.anchor;
    // The corner opposite the picture must lie outside it and be filled with the opaque white
    // background.
    EXPECT_EQ(HdrToColor(host.page.Image.Row(c.y == 0 ? 39 : 0)[c.x == 0 ? 39 : 0]), 0xFFFFFFFFu) << c.anchor;
    host.page.Undo();
    host.page.UndoList.Clear();
  }
}

TEST_F(GeometryWindowsTest, RotateFreeEnlargesWithThePickedBackground) {
  UsePicture("png/basn2c08.png");
  auto dialog = MakeGeometryDialog(txRotateFree);
  auto lists = Controls<QComboBox>(*dialog);
  EXPECT_EQ(lists[0]->currentText(), "Bell");
  // Here ShowDialog returns before the window closes, so the test drives the window directly.
  dialog->ShowDialog();
  ASSERT_TRUE(host.picker);
  host.picker({3, 5});
  // The drop-down holds only the colour bits of the picked pixel, and the expected background adds
  // a full alpha byte back.
  const std::uint32_t picked = HdrToColor(original.Row(5)[3]) & 0xFFFFFFu;
  EXPECT_EQ(Controls<TColorDropDown>(*dialog)[0]->SelectedColor(), picked);
  // copy() makes a deep copy, so a change painted into the shared bitmap cannot also change
  // before.
  const QImage before = Controls<TRawGraphic>(*dialog)[0]->Bitmap().copy();
  Type(*Controls<QDoubleSpinBox>(*dialog)[0], "30");
  EXPECT_NE(Controls<TRawGraphic>(*dialog)[0]->Bitmap(), before);  // the preview turned
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);

  THdrImage expected;
  expected.Assign(&original);
  RotateFree(expected, true, 4, 30, ColorToHdr(picked | 0xFF000000u));
  // A result wider than 32 px shows that the canvas was enlarged to hold the turned picture.
  EXPECT_GT(expected.Width(), 32);
  EXPECT_EQ(FirstDifference(host.page.Image, expected), "");
  EXPECT_EQ(host.page.CurrentStepKind(), skGeometry);
  EXPECT_FALSE(host.picker);
}

}  // namespace
