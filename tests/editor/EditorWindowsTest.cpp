/*
 * Drives the main window's menu through MainWindowTest to check its dialog windows on real pages.
 * It checks that each window opens with its first control at the top margin, and that the side
 * sliders work after a modal window. It checks that repeating stroke and fill and running scripts
 * each make a single undoable step, and that a batch run over a source folder can be broken. It
 * also checks that histories jumps like undo and redo, and that a filter window previews on the
 * view's reduced picture first. Pictures are opened from copied test files and compared with
 * FirstDifference against the copy OpenPicture keeps.
 */
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "dialogs/DlgCustomFilter.h"
#include "dialogs/DlgScripts.h"
#include "process/Adjust.h"
#include "process/Transform.h"
#include "process/ViewPyramid.h"
#include "widgets/MenuTxt.h"
#include "widgets/Slider.h"
#include "widgets/SliderListBox.h"

namespace fs = std::filesystem;

namespace {

class EditorWindowsTest : public MainWindowTest {
 protected:
  void OpenPicture() {
    ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
    // The opened picture is copied into original for the comparisons that follow.
    original.Assign(&Image());
  }
  // The script window of the menu entry, shown, with the script in its editor.
  TFrmVectorScript& ScriptWindow(int entry, TTextId command, const QString& script) {
    Menu().Click(entry);
    auto* window = dynamic_cast<TFrmVectorScript*>(form->Dialog(command));
    EXPECT_TRUE(window && window->isVisible());
    // The script text replaces the editor's whole contents.
    window->Editor().setPlainText(script);
    return *window;
  }
  THdrImage original;
};

TEST_F(EditorWindowsTest, EveryWindowOfTheMenuOpens) {
  OpenPicture();
  Menu().Click(Menu().negative);  // "Histories" wants a step
  const std::pair<int, TTextId> windows[] = {{Menu().histories, txHistories},
                                            {Menu().vectorScript, txVectorScript},
                                            {Menu().batchScript, txBatchScript},
                                            {Menu().rotateFree, txRotateFree}};
  for (const auto& [entry, command] : windows) {
    Menu().Click(entry);
    TFrmCustomDlg* window = form->Dialog(command);
    ASSERT_TRUE(window && window->isVisible()) << Text(command);
    int top = window->height();
    // The smallest y among the window's direct children is the top of its first control.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) top = std::min(top, control->y());
    EXPECT_EQ(top, 16) << Text(command);  // the first control at the top margin
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(EditorWindowsTest, TheBarsWorkAgainAfterAModalWindowChangedTheImage) {
  OpenPicture();
  // The image size window is modal, so its field is filled and OK clicked from a zero-delay timer
  // that runs inside the modal loop Menu().Click starts.
  QTimer::singleShot(0, form.get(), [&] {
    TFrmCustomDlg* window = form->Dialog(txImageSize);
    ASSERT_TRUE(window && window->isVisible());
    // The third double spin box is taken as the resolution; selecting all before typing replaces
    // its text as a user would.
    auto* resolution = window->findChildren<QDoubleSpinBox*>()[2];
    resolution->selectAll();
    QTest::keyClicks(resolution, "150");
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
  });
  Menu().Click(Menu().imageSize);
  EXPECT_FLOAT_EQ(Data().Resolution, 150);
  EXPECT_TRUE(form->QuickSliders().isEnabled());  // and the side panel around them
}

TEST_F(EditorWindowsTest, RepeatOfStrokeAndFillOnAnotherPageUndoesWhole) {
  OpenPicture();
  form->ActiveView()->SelectAll();
  form->ActiveView()->Selection()->SetShape(0, {4, 4, 20, 20});
  Menu().Click(Menu().strokeAndFill);
  QTest::mouseClick(form->Dialog(txStrokeAndFill)->OkButton(), Qt::LeftButton);
  EXPECT_NE(FirstDifference(Image(), original), "");

  // A second page from the same file with a different rectangle; the repeat entry's caption must
  // name the last command.
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "b.png")));
  form->ActiveView()->SelectAll();
  form->ActiveView()->Selection()->SetShape(0, {8, 8, 28, 28});
  EXPECT_EQ(Menu().Caption(Menu().repeat).toStdString(), std::string(Text(txRepeat)) + " " + Text(txStrokeAndFill));
  Menu().Click(Menu().repeat);
  EXPECT_NE(FirstDifference(Image(), original), "");
  // One undo brings the second page back whole, so the repeat made a single step.
  Menu().Click(Menu().undo);
  EXPECT_EQ(FirstDifference(Image(), original), "");
}

TEST_F(EditorWindowsTest, TheBatchScriptRunTwiceIsOneStep) {
  OpenPicture();
  TFrmVectorScript& window = ScriptWindow(Menu().batchScript, txBatchScript, "negative\nflip horizontal\nluminosity 20");
  THdrImage expected;
  expected.Assign(&original);
  InvertColors(expected, expected.BoundsRect());
  FlipHorizontal(expected, UnboundedRect);
  // Two runs still leave one step whose pixels are the script's result once; luminosity 20
  // corresponds to AdjustLuminosity with 0.2.
  for (int run = 0; run < 2; ++run) QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_EQ(Data().UndoList.Count(), 1);
  EXPECT_EQ(Data().UndoList.Current()->Caption, "Batch script");
  EXPECT_NE(FirstDifference(Image(), expected), "");  // the luminosity too, once
  AdjustLuminosity(expected, expected.BoundsRect(), 0.2f);
  EXPECT_EQ(FirstDifference(Image(), expected), "");
  Menu().Click(Menu().undo);
  EXPECT_EQ(FirstDifference(Image(), original), "");
}

TEST_F(EditorWindowsTest, BreakStopsASourceRunAndTheNextRunDoesEveryFile) {
  const fs::path source = temp.Path("source"), target = temp.Path("out");
  fs::create_directories(source);
  fs::create_directories(target);
  for (const char* name : {"a.png", "b.png", "c.png"}) fs::copy_file(TestData("png/basn2c08.png"), source / name);
  TFrmVectorScript& window = ScriptWindow(
      Menu().batchScript, txBatchScript,
      QString("define source \"%1\" \"*.png\"\ndefine destination \"%2\" png\nnegative\ngrey")
          .arg(QString::fromStdString(source.string()), QString::fromStdString(target.string())));
  // The timer fires once the run started by the click below is under way; it sees the button
  // relabelled Break and clicks it.
  QTimer::singleShot(0, &window, [&] {
    EXPECT_EQ(window.OkButton()->text(), "Break");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_EQ(window.OkButton()->text(), "Execute");
  EXPECT_TRUE(fs::is_empty(target));  // stopped after the first command of the first file
  ASSERT_TRUE(form->HasImage());

  // A second run writes all three files into the target under their own names.
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(fs::exists(target / name)) << name;
  EXPECT_EQ(Data().UndoList.Count(), 0);  // a source run records no steps
}

TEST_F(EditorWindowsTest, TheVectorScriptDrawsOnceHoweverOftenItRuns) {
  OpenPicture();
  TFrmVectorScript& window =
      ScriptWindow(Menu().vectorScript, txVectorScript, "fill.color=none\npen.color=0000FF\nrectangle=2,2,20,20");
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  THdrImage once;
  once.Assign(&Image());
  EXPECT_EQ(HdrToColor(Image().Row(2)[10]), 0xFF0000FFu);  // red
  // Running again replaces the script's own drawing rather than drawing on top, so the picture and
  // the step count stay as after one run.
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(Image(), once), "");
  EXPECT_EQ(Data().UndoList.Count(), 1);
}

TEST_F(EditorWindowsTest, HistoriesJumpsLikeUndoAndRedo) {
  OpenPicture();
  for (int entry : {Menu().negative, Menu().flipHorizontal, Menu().rotateCw}) Menu().Click(entry);
  THdrImage after;
  after.Assign(&Image());
  Menu().Click(Menu().histories);
  auto* list = form->Dialog(txHistories)->findChild<QListWidget*>();
  list->setCurrentRow(0);
  QTest::mouseClick(form->Dialog(txHistories)->OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(Image(), original), "");
  // The view's own image is checked as well as the page data.
  EXPECT_EQ(form->ActiveView()->Image()->Width(), original.Width());
  // Row 3, the last step, redoes all three commands.
  list->setCurrentRow(3);
  QTest::mouseClick(form->Dialog(txHistories)->OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(Image(), after), "");
}

}  // namespace

// Seen whole below one half, a change paints the preview made on the view's reduced copy
// first; once the whole is previewed the view paints from the picture again, and "Ok" keeps
// the exact result.
TEST_F(EditorWindowsTest, AFilterWindowPaintsTheReducedPreviewFirstAndEndsOnTheWhole) {
  THdrImage picture;
  FillPattern(picture, 2400, 1800);
  original.Assign(&picture);
  form->Pages().AddPage()->SetImage(picture, "large");
  QApplication::processEvents();
  TFrameImageBox& view = *form->ActiveView();
  // The reduction level the view paints from; at least 1 means the view shows a reduced copy of
  // this large picture.
  const int level = view.ReducedLevel();
  ASSERT_GE(level, 1);
  Actions().OpenFilterDialog(txGammaCorrect);
  TFrmCustomFilter* window = form->FilterDialog(txGammaCorrect);
  ASSERT_TRUE(window && window->isVisible());
  THdrImage firstShown;
  // Only the first paint after the change is kept; it must be the reduced copy with the correction
  // already applied.
  view.OnPainted = [&] {
    if (firstShown.IsEmpty()) firstShown.Assign(&view.ReducedPicture());
  };
  TSlider* luminosity = nullptr;
  for (QWidget* control : window->findChildren<QWidget*>())
    if (!luminosity) luminosity = dynamic_cast<TSlider*>(control);
  luminosity->SetValue(0, 50);
  view.OnPainted = nullptr;
  TViewPyramid pyramid;
  THdrImage expected;
  // The expected preview is the pyramid level of the original, gamma-corrected with 3 on each
  // channel, the values this test pairs with slider value 50.
  expected.Assign(&pyramid.Level(original, false, level));
  GammaCorrectRGB(expected, expected.BoundsRect(), 3, 3, 3);
  EXPECT_EQ(FirstDifference(firstShown, expected), "");

  // Once events run, the whole picture has been previewed, and the reduced copy must match a fresh
  // pyramid level of the corrected page.
  QApplication::processEvents();
  TViewPyramid fresh;
  EXPECT_EQ(FirstDifference(view.ReducedPicture(), fresh.Level(Image(), false, level)), "");
  // OK keeps the exact full-size result, equal to the original corrected at full size.
  QTest::mouseClick(window->OkButton(), Qt::LeftButton);
  GammaCorrectRGB(original, original.BoundsRect(), 3, 3, 3);
  EXPECT_EQ(FirstDifference(Image(), original), "");
}
