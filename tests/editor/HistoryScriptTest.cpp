/*
 * Checks that the histories window turns a page's history into a batch script that repeats its
 * commands. The test runs many filters, direct commands, a resize and commands on rectangle
 * selections on a JPEG photo, then adds a brush stroke. It takes the exported script and checks
 * its source and destination lines and some of its command lines. It then runs the script on a
 * fresh copy of the photo and expects the picture as it was before the stroke. The fixture helpers
 * drive the filter windows, the modal image-size window, the selections and the batch window.
 */
#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "MainWindowFixture.h"
#include "dialogs/DlgCustomFilter.h"
#include "dialogs/DlgScripts.h"
#include "widgets/MenuTxt.h"
#include "widgets/Slider.h"
#include "widgets/TextBar.h"

namespace {

class HistoryScriptTest : public MainWindowTest {
 protected:
  // The window of the command, opened by its action, its sliders set in order from the top,
  // confirmed; "Fade" is open already.
  void Filter(TTextId command, std::initializer_list<int> values, TTextId button = TTextId(-1)) {
    // The fade window is opened by clicking its menu entry just before, so its action is not
    // called again.
    if (command != txFade) Actions().OpenFilterDialog(command);
    TFrmCustomFilter* window = form->FilterDialog(command);
    ASSERT_TRUE(window && window->isVisible()) << Text(command);
    auto value = values.begin();
    // Only direct children that are sliders are set, in child order; sliders beyond the given
    // values keep theirs, and surplus values are ignored.
    for (QObject* child : window->children())
      if (auto* slider = dynamic_cast<TSlider*>(child); slider && value != values.end()) slider->SetValue(0, *value++);
    // The default TTextId(-1) fails the button >= 0 test, so no choice is clicked; otherwise every
    // button whose text matches is clicked.
    for (QAbstractButton* choice : window->findChildren<QAbstractButton*>())
      if (button >= 0 && choice->text().toStdString() == Text(button)) choice->click();
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
  }
  // "Image size" is modal: its fields are filled while it shows.
  void ResizeTo(int width) {
    // The timer fires inside the modal window's own event loop, after Menu().Click below has shown
    // it. So the lambda's references are still alive when it runs.
    QTimer::singleShot(0, form.get(), [&] {
      TFrmCustomDlg* window = form->Dialog(txImageSize);
      ASSERT_TRUE(window && window->isVisible());
      // The first double spin box is the one typed into; selectAll makes the typed digits replace
      // its value.
      auto* size = window->findChildren<QDoubleSpinBox*>()[0];
      size->selectAll();
      QTest::keyClicks(size, QString::number(width));
      QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    });
    Menu().Click(Menu().imageSize);
  }
  void SelectRectangle(const TRect& rect) {
    // SelectAll makes a selection to reshape; shape 0 is given the rectangle.
    form->ActiveView()->SelectAll();
    form->ActiveView()->Selection()->SetShape(0, rect);
  }
  // The script's lines but its "define" lines, run on the active page from the batch window.
  void RunOnActivePage(const std::string& script) {
    std::istringstream lines(script);
    std::string commands;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("define", 0) != 0) commands += line + "\n";
    Menu().Click(Menu().batchScript);
    auto* window = dynamic_cast<TFrmBatchScript*>(form->Dialog(txBatchScript));
    ASSERT_TRUE(window && window->isVisible());
    window->Editor().setPlainText(QString::fromStdString(commands));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
  }
};

// Windows and direct commands, on the whole picture and on rectangles, then a brush stroke: the
// history's script, run on the original file, gives the picture as it was before the stroke,
// which the status bar says was left out.
TEST_F(HistoryScriptTest, TheScriptOfTheHistoryRepeatsItOnTheOriginalFile) {
  const std::string file = Copy("jpeg/DSCN0010.jpg", "photo.jpg");
  ASSERT_TRUE(Actions().OpenImage(nullptr, file));
  Menu().Click(Menu().negative);
  Filter(txLevelsLinear, {30, 100, -20, 200});
  Filter(txGaussianBlur, {25, 7}, txFullSlow);
  Filter(txSaturation, {40, 10, -10, 0});
  Menu().Click(Menu().flipHorizontal);
  Filter(txContrastLinear, {20, 0, 5, 0});
  ResizeTo(500);
  Menu().Click(Menu().automaticEqualization);
  Menu().Click(Menu().fade);
  Filter(txFade, {60});
  Filter(txGrayscale, {}, txMaximum);
  Menu().Click(Menu().rotateCw);
  SelectRectangle({50, 40, 250, 200});
  Menu().Click(Menu().negative);
  Filter(txGaussianBlur, {15, 5});
  SelectRectangle({10, 10, 30, 20});
  Menu().Click(Menu().erase);
  SelectRectangle({40, 30, 400, 300});
  Menu().Click(Menu().crop);
  Filter(txHue, {200, 0, 0, 0});
  THdrImage beforeStroke;
  beforeStroke.Assign(&Image());
  Menu().Click(Menu().toolEntries[tkBrush]);
  const QPoint at = form->ActiveView()->ImageToScreen({20, 20});
  QTest::mouseClick(form->ActiveView(), Qt::LeftButton, {}, at);
  // The click must have changed the picture, or the later comparison would not show that the
  // stroke was left out.
  ASSERT_NE(FirstDifference(Image(), beforeStroke), "");

  Menu().Click(Menu().histories);
  form->Dialog(txHistories)->findChild<QPushButton*>("ToBatchScript")->click();
  auto* window = dynamic_cast<TFrmBatchScript*>(form->Dialog(txBatchScript));
  ASSERT_TRUE(window && window->isVisible());
  const std::string script = window->Editor().toPlainText().toStdString();
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // The script must open with the define lines naming the folder of the copied photo.
  EXPECT_EQ(script.rfind("define source \"" + folder + "\" \"*.jpg\"\ndefine destination \"" + folder + "\" .jpg index\n",
                         0),
            0u)
      << script;
  // Selections are written as left, top, width and height: {50, 40, 250, 200} becomes "select 50
  // 40 200 160", and {10, 10, 30, 20} becomes "select 10 10 20 10".
  for (const char* lines : {"\nautoequalize\nfade 60\n", "\nturn right\nselect 50 40 200 160\nnegative\ngaussianblur",
                            "\nselect 10 10 20 10\nerase "})
    EXPECT_NE(script.find(lines), std::string::npos) << script;
  // The status bar counts the steps the script leaves out, here the single brush stroke.
  EXPECT_EQ(form->StatusBar().Text(0).toStdString(), "1 \u00d7 " + std::string(Text(txBrushTool)) +
                                                         " cannot be repeated by a script");

  QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
  QTest::mouseClick(form->Dialog(txHistories)->CancelButton(), Qt::LeftButton);
  // A fresh copy, so the script starts from the unchanged original.
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("jpeg/DSCN0010.jpg", "again.jpg")));
  RunOnActivePage(script);
  // The result must match the picture before the stroke bit for bit, through every resize, turn
  // and crop.
  EXPECT_EQ(FirstDifference(Image(), beforeStroke), "") << script;
}

}  // namespace
