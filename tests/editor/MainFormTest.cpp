/*
 * Exercises the main window as a user would: commands inside plain, elliptic and inverted
 * selections, with undo and redo. It also covers menu entries that follow the state, the
 * save-changes question, refusal to exit while busy, tone mapping of HDR files, opening, browsing
 * and dropping files, shortcuts, quick sliders and the status bar. Each test opens copies of test
 * images so the originals stay untouched. The fixture's answers are set before a question is
 * asked, and the messages shown are read back from boxes.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <deque>
#include <filesystem>

#include "MainWindowFixture.h"
#include "editor/MainForm.h"
#include "editor/MainMenu.h"
#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "widgets/MenuTxt.h"
#include "widgets/TextBar.h"
#include "widgets/MessageHook.h"

namespace fs = std::filesystem;

namespace {

class MainFormTest : public MainWindowTest {};

TEST_F(MainFormTest, NegativeInsideASelectionThenUndoAndRedo) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  THdrImage original;
  original.Assign(&Image());
  form->ActiveView()->SelectAll();
  // The rectangle {4, 4, 12, 10} contains pixel (5, 5), which is checked below.
  form->ActiveView()->Selection()->SetShape(0, {4, 4, 12, 10});
  Menu().Click(Menu().negative);
  const THdrPixel inside = Image().Row(5)[5], before = original.Row(5)[5];
  EXPECT_FLOAT_EQ(inside.r, 1 - before.r);
  EXPECT_EQ(FirstDifference(Image(), original, {4, 4, 12, 10}, false), "");  // nothing outside changed
  EXPECT_TRUE(form->ActiveView()->SelectionShown());

  Menu().Click(Menu().undo);
  EXPECT_EQ(FirstDifference(Image(), original), "");
  EXPECT_TRUE(form->ActiveView()->SelectionShown());  // undoing a filter keeps the selection
  // After the undo, the redo entry names the command it would repeat.
  EXPECT_EQ(Menu().Caption(Menu().redo).toStdString(), std::string(Text(txRedo)) + " " + Text(txNegative));
  Menu().Click(Menu().redo);
  EXPECT_FLOAT_EQ(Image().Row(5)[5].r, 1 - before.r);
}

TEST_F(MainFormTest, ACommandInsideAnInvertedEllipseChangesOnlyTheOutside) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  THdrImage original;
  original.Assign(&Image());
  TFrameImageBox& view = *form->ActiveView();
  view.SelectAll();
  // Shape 1 is the ellipse filling the 32 x 32 image. Inverted, the command acts outside it, so
  // the centre (16, 16) stays and the corner (0, 0) is negated.
  view.Selection()->SetShape(1, {0, 0, 32, 32});
  view.Selection()->SetInverted(true);
  Actions().Negative();
  EXPECT_TRUE(SameColor(Image().Row(16)[16], original.Row(16)[16]));  // the centre is inside
  EXPECT_FLOAT_EQ(Image().Row(0)[0].g, 1 - original.Row(0)[0].g);     // a corner is outside
}

TEST_F(MainFormTest, AFlipRemovesTheSelectionAndItsUndoToo) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  form->ActiveView()->SelectAll();
  Actions().FlipHorizontal();
  // The flip drops the selection, and the undo drops the one made after it as well.
  EXPECT_EQ(form->ActiveView()->Selection(), nullptr);
  form->ActiveView()->SelectAll();
  Actions().Undo();
  EXPECT_EQ(form->ActiveView()->Selection(), nullptr);
}

// Both make a new picture: the old image is kept as the step, whole, and comes back on undo.
TEST_F(MainFormTest, CropOfAnEllipseAndAQuarterTurnUndoToTheSamePixels) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  THdrImage original;
  original.Assign(&Image());
  form->Tools().background = 0x0000FF;
  form->ActiveView()->SelectAll();
  form->ActiveView()->Selection()->SetShape(1, {8, 4, 24, 20});
  Actions().Crop();
  // {8, 4, 24, 20} gives 16 x 16. Its centre (8, 8) is original pixel (8 + 8, 4 + 8), hence row
  // 12, column 16 below.
  ASSERT_EQ(Image().Width(), 16);
  ASSERT_EQ(Image().Height(), 16);
  EXPECT_TRUE(SameColor(Image().Row(8)[8], original.Row(12)[16]));  // the centre is kept
  EXPECT_FLOAT_EQ(Image().Row(0)[0].r, 1);                         // a corner takes the background
  // The undo step holds the whole old image, so its memory equals the original's.
  EXPECT_EQ(Data().UndoList.Current()->MemorySize(), original.MemorySize());

  Actions().Rotate(2);
  EXPECT_EQ(Image().Width(), 16);
  // The quarter turn moves the kept centre from column 8 to column 7 of row 8 in the 16-pixel
  // square.
  EXPECT_TRUE(SameColor(Image().Row(8)[7], original.Row(12)[16]));
  // Two undos pass back over the turn and then the crop.
  Actions().Undo();
  Actions().Undo();
  EXPECT_EQ(FirstDifference(Image(), original), "");
  Actions().Redo();
  Actions().Redo();
  EXPECT_TRUE(SameColor(Image().Row(8)[7], original.Row(12)[16]));
}

TEST_F(MainFormTest, EntriesFollowTheState) {
  struct Row { const char* state; std::vector<std::pair<int, bool>> enabled; };
  auto check = [&](const Row& row) {
    for (const auto& [entry, on] : row.enabled)
      EXPECT_EQ(Menu().IsEnabled(entry), on) << row.state << ": " << Menu().Caption(entry).toStdString();
  };
  check({"no image", {{Menu().open, true}, {Menu().save, false}, {Menu().duplicate, false}, {Menu().undo, false},
                      {Menu().negative, false}, {Menu().crop, false}, {Menu().exit, true}, {Menu().batchScript, true}}});
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  check({"image", {{Menu().save, false}, {Menu().saveAs, true}, {Menu().duplicate, true}, {Menu().negative, true},
                   {Menu().crop, false}, {Menu().invert, false}, {Menu().shapeEntries[LassoShape], true},
                   {Menu().disableAlpha, false}, {Menu().undo, false}, {Menu().fade, false}}});
  form->ActiveView()->SelectAll();
  // The selection was made on the view directly, not through a command, so the menu state is
  // refreshed by hand.
  form->RefreshStatus(ufSelection);
  check({"selection", {{Menu().crop, true}, {Menu().invert, true}, {Menu().shapeEntries[LassoShape], false}}});
  Actions().Negative();
  check({"modified, undo possible", {{Menu().save, true}, {Menu().undo, true}, {Menu().fade, true},
                                     {Menu().redo, false}, {Menu().clearHistories, true}}});
  EXPECT_EQ(Menu().Caption(Menu().fade).toStdString(), std::string("Fade ") + Text(txNegative) + "...");
  EXPECT_EQ(Menu().Caption(Menu().undo).toStdString(), std::string(Text(txUndo)) + " " + Text(txNegative));
  // Once the step carries a fade level, the fade entry shows the bare command name instead of
  // "Fade …...".
  Data().UndoList.Current()->Tags[tgFadeLevel] = 40;
  form->RefreshStatus(ufCommand);
  EXPECT_EQ(Menu().Caption(Menu().fade).toStdString(), Text(txNegative));
  form->ActiveView()->Selection()->SetInverted(true);
  form->RefreshStatus(ufSelection);
  check({"inverted", {{Menu().crop, false}}});
}

TEST_F(MainFormTest, TheSaveChangesQuestionAnsweredEachWay) {
  const std::string file = Copy("png/basn2c08.png", "a.png");
  const auto stamp = fs::last_write_time(file);
  ASSERT_TRUE(Actions().OpenImage(nullptr, file));
  Actions().Negative();

  // Cancel keeps the window open and leaves the file unwritten; the question names the save
  // action.
  answers = {mrCancel};
  form->close();
  EXPECT_TRUE(form->isVisible());  // cancelled: the window stays
  EXPECT_EQ(boxes.back(), std::string(Text(txSaveImage)) + ": " + Text(txSaveChanges));
  EXPECT_EQ(fs::last_write_time(file), stamp);

  answers = {mrNo};
  EXPECT_TRUE(Actions().Close(nullptr));
  EXPECT_EQ(fs::last_write_time(file), stamp);  // not written

  ASSERT_TRUE(Actions().OpenImage(nullptr, file));
  Actions().Negative();
  answers = {mrYes};
  EXPECT_TRUE(Actions().Close(nullptr));
  THdrImage saved;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(saved, file, info));
  THdrImage original;
  ASSERT_TRUE(LoadImageFile(original, TestData("png/basn2c08.png"), info));
  // The file is read back, so its green channel is compared within 1e-6 rather than exactly.
  EXPECT_NEAR(saved.Row(3)[3].g, 1 - original.Row(3)[3].g, 1e-6);  // written with the change
}

TEST_F(MainFormTest, ExitIsRefusedWhileACommandRuns) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  // The busy count is what refuses the close; the refused close leaves it at 1.
  form->BeginBusy();
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->BusyCount(), 1);
  form->EndBusy();
  EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(MainFormTest, AnHdrFileIsToneMappedOnOpeningAndAdvisedOnUndo) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("exr/Desk.exr", "desk.exr")));
  EXPECT_EQ(Data().ToneState, 0);
  ASSERT_EQ(Data().CurrentStepKind(), skToneMapping);
  // The tone-mapping step was added on opening, so the page does not count as modified for the
  // closing question.
  EXPECT_FALSE(Data().IsModified(true));  // the automatic step alone asks nothing on closing
  boxes.clear();
  Actions().Undo();
  EXPECT_EQ(Data().ToneState, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(Text(txShouldToneMap)), std::string::npos);
  EXPECT_FALSE(Menu().IsEnabled(Menu().negative));  // must be tone mapped first
  EXPECT_TRUE(Menu().IsEnabled(Menu().toneMapping));
}

TEST_F(MainFormTest, OpeningAFileThatIsOpenOnlyActivatesItsPage) {
  const std::string a = Copy("png/basn2c08.png", "a.png"), b = Copy("png/basn0g16.png", "b.png");
  // The missing name in the middle is reported once, and the files on either side still open.
  Actions().OpenFiles({a, temp.Path("missing.png"), b});
  EXPECT_EQ(form->Pages().Pages().size(), 2u);
  EXPECT_EQ(Data().Name, a);  // the first one active
  ASSERT_EQ(boxes.size(), 1u);  // the missing name; the 16-bit picture was tone mapped
  EXPECT_NE(boxes[0].find("missing.png"), std::string::npos);
  // Opening a file already open returns false and only activates its page.
  EXPECT_FALSE(Actions().OpenImage(nullptr, b));
  EXPECT_EQ(form->Pages().Pages().size(), 2u);
  EXPECT_EQ(Data().Name, b);
}

TEST_F(MainFormTest, HomeAndEndBrowseTheFolder) {
  for (const char* name : {"a.png", "b.png", "c.png"}) Copy("png/basn2c08.png", name);
  ASSERT_TRUE(Actions().OpenImage(nullptr, temp.Path("b.png")));
  // End and Home load the folder's last and first file into the same page, so one page remains.
  QTest::keyClick(form->ActiveView(), Qt::Key_End);
  EXPECT_EQ(Data().Name, temp.Path("c.png"));
  QTest::keyClick(form->ActiveView(), Qt::Key_Home);
  EXPECT_EQ(Data().Name, temp.Path("a.png"));
  EXPECT_FALSE(Menu().IsEnabled(Menu().previousImage));
  EXPECT_TRUE(Menu().IsEnabled(Menu().nextImage));
  EXPECT_EQ(form->Pages().Pages().size(), 1u);
}

TEST_F(MainFormTest, ADroppedFileOpens) {
  const std::string file = Copy("png/basn2c08.png", "dropped.png");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  // The drop is sent only after the enter event was accepted, as a real drag would need.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  // Pending events are run before the page is looked for.
  QApplication::processEvents();
  ASSERT_NE(form->ActivePage(), nullptr);
  EXPECT_EQ(Data().Name, file);
}

TEST_F(MainFormTest, LettersAndStandardShortcutsRunCommands) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  QWidget* view = form->ActiveView();
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(form->ActiveView()->SelectionShown());
  Actions().Negative();
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Data().UndoList.Current());
  QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Data().UndoList.Current());
  QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(form->ActiveView()->Zoom(), 1);
  QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(form->ActiveView()->Zoom(), 2);
  // 'u' duplicates the page and 'x' closes the copy; the queued No answers its save question.
  QTest::keyClick(view, 'u');
  EXPECT_EQ(form->Pages().Pages().size(), 2u);
  answers = {mrNo};  // the copy has never been saved
  QTest::keyClick(form->ActiveView(), 'x');
  QApplication::processEvents();
  EXPECT_EQ(form->Pages().Pages().size(), 1u);
}

TEST_F(MainFormTest, QuickSlidersMakeOneStepThatNeutralValuesTakeBack) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn2c08.png", "a.png")));
  THdrImage original;
  original.Assign(&Image());
  // The sliders' first and fourth values are packed into the step's tag as bytes 0 and 3. 40 | 50
  // << 24 is 838860840.
  const int brighter[4] = {20, 0, 0, 0}, brightest[4] = {40, 0, 0, 50}, neutral[4] = {0, 0, 0, 0};
  Actions().QuickAdjust(brighter);
  Actions().QuickAdjust(brightest);
  // The second adjustment replaces the first's step instead of adding one.
  EXPECT_EQ(Data().UndoList.Count(), 1);
  EXPECT_EQ(std::uint32_t(Data().UndoList.Current()->Tags[tgSliders]), 40u | 50u << 24);
  EXPECT_NE(FirstDifference(Image(), original), "");
  // All-neutral values remove the step entirely and give back the original pixels.
  Actions().QuickAdjust(neutral);
  EXPECT_EQ(Data().UndoList.Count(), 0);
  EXPECT_EQ(FirstDifference(Image(), original), "");
}

TEST_F(MainFormTest, TheStatusBarTellsSizeZoomAndFile) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("png/basn6a16.png", "alpha.png")));
  // Field 1 holds size and format, field 2 the zoom and field 4 the file's path.
  EXPECT_EQ(form->StatusBar().Text(1).toStdString(), std::string("32 x 32 (") + Text(txRGBA128Bits) + ")");
  EXPECT_EQ(form->StatusBar().Text(4).toStdString(), temp.Path("alpha.png"));
  form->ActiveView()->SetZoom(4);
  EXPECT_EQ(form->StatusBar().Text(2).toStdString(), "400%");
}

}  // namespace
