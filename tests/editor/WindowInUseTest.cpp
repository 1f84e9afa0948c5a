// The window as a person uses it: keys over the picture, synchronised pages, closing, "New",
// the pixel under a dragging mouse, "Save as", the clipboard, failures inside commands and what
// a step repaints.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <lcms2.h>
#include <stdexcept>

#include "MainWindowFixture.h"
#include "dialogs/DlgCustom.h"
#include "editor/SidePanel.h"
#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"
#include "widgets/SimpleText.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextBar.h"

namespace {

// Shares the main-window fixture's form and adds helpers for the tests. They open a picture, reach
// the active view and the status bar, turn the wheel and answer the next modal window.
class WindowInUseTest : public MainWindowTest {
 protected:
  // Each call opens another page from the same sample under the name given, so tests that need
  // several pages pass distinct names. processEvents lets the work queued by opening run before
  // the test looks at the window.
  void OpenPhoto(const std::string& name = "photo.jpg") {
    ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("jpeg/DSCN0010.jpg", name)));
    QApplication::processEvents();
  }
  TFrameImageBox& View() { return *form->ActiveView(); }
  QString Status(int panel) { return form->StatusBar().Text(panel); }
  // The event carries only a vertical angle delta, where Qt counts 120 as one notch. sendEvent
  // delivers it at once, so the zoom has already changed when Wheel returns.
  void Wheel(TFrameImageBox& view, QPoint at, int turn) {
    QWheelEvent wheel(at, view.mapToGlobal(at), {}, {0, turn}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
  }
  // Runs answer on the modal window that the next call opens.
  void WhenModalOpens(std::function<void(QWidget&)> answer) {
    // A zero-delay timer runs only when control returns to an event loop. Here that is the loop of
    // the modal window that the caller's next statement opens, so this must be called before that
    // statement. The form is the context object, so the call is dropped if the form goes first.
    QTimer::singleShot(0, form.get(), [answer = std::move(answer)] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      answer(*modal);
    });
  }
};

// The view hands the window's keys on while another control has the focus; the window sees
// the key it handed on once more, and that must not start the round again.
TEST_F(WindowInUseTest, KeysPressedWhileTheViewHasNoFocusReachTheView) {
  OpenPhoto();
  // From the original size one '+' is expected to give exactly 2, and the check below relies on
  // that.
  View().ZoomCommand(zkOriginal, false);
  QTest::mouseMove(&View(), View().rect().center());
  View().clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  // Sent to the form, not the view: with no focus widget, this is the path on which the key is
  // handed to the view.
  QTest::keyClick(form.get(), '+');
  EXPECT_FLOAT_EQ(View().Zoom(), 2);
  // The keys go one after another and only the final state is checked.
  for (char key : {'-', '=', '/', '*', 'z', '0'}) QTest::keyClick(form.get(), key);
  EXPECT_TRUE(View().AutoZoom());  // "0" came last
}

TEST_F(WindowInUseTest, SynchronisedPagesShowTheSameAreaAfterEveryZoom) {
  OpenPhoto();
  // 'U' is expected to open a synchronised partner: the active page is the right one and Partner
  // gives the left.
  QTest::keyClick(&View(), 'U');
  TImageFrameChild* right = form->ActivePage();
  TImageFrameChild* left = right->Partner();
  ASSERT_NE(left, nullptr);
  ASSERT_TRUE(right->IsSynchronised());
  auto sameArea = [&](const char* after) {
    EXPECT_FLOAT_EQ(left->View().Zoom(), right->View().Zoom()) << after;
    EXPECT_EQ(left->View().ScrollX(), right->View().ScrollX()) << after;
    EXPECT_EQ(left->View().ScrollY(), right->View().ScrollY()) << after;
  };
  // Ending with '+' leaves a zoom of 2, large enough for the view to scroll, so the scroll check
  // below means something.
  for (char key : {'0', '=', '+'}) QTest::keyClick(&View(), key);
  EXPECT_FLOAT_EQ(right->View().Zoom(), 2);
  EXPECT_GT(right->View().ScrollX(), 0);
  sameArea("the keys");
  // Three notches of 120 at one point of the right view are expected to raise the zoom from 2 to
  // 6, with the left view following.
  for (int turn = 0; turn < 3; ++turn) Wheel(right->View(), {60, 50}, 120);
  EXPECT_FLOAT_EQ(right->View().Zoom(), 6);
  sameArea("the wheel");
  // With the link off, the two views are moved apart on purpose so that relinking has something to
  // settle.
  right->Synchronise(false);
  right->View().SetScroll(10, 10);
  left->View().SetScroll(200, 150);
  right->Synchronise(true);
  EXPECT_EQ(right->View().ScrollX(), 10);  // the page that turns the link on keeps its place
  sameArea("the link");
}

TEST_F(WindowInUseTest, ClosingAPageActivatesTheFirstShownPage) {
  OpenPhoto("a.jpg");
  OpenPhoto("b.jpg");
  OpenPhoto("c.jpg");
  TFrameControl& pages = form->Pages();
  TImageFrameChild* second = pages.Pages()[1];
  TImageFrameChild* third = pages.Pages()[2];
  pages.ActivatePage(second);
  Actions().Duplicate(true);
  // answers is set before Close runs. The checks then expect the second page active, the third no
  // longer shown and a single visible page.
  answers = {mrNo};
  ASSERT_TRUE(Actions().Close(nullptr));
  EXPECT_EQ(form->ActivePage(), second);
  EXPECT_FALSE(pages.IsShown(third));
  EXPECT_EQ(pages.VisibleCount(), 1);
}

TEST_F(WindowInUseTest, NewShowsItsPictureEverywhereAtOnce) {
  // OK is clicked from inside the dialog's own event loop, so Ctrl+N returns only after the new
  // picture exists.
  WhenModalOpens([](QWidget& window) {
    QTest::mouseClick(dynamic_cast<TFrmCustomDlg&>(window).OkButton(), Qt::LeftButton);
  });
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(form->HasImage());
  const THdrImage& image = Image();
  // Built from the picture itself. For example, a 640 × 480 picture without alpha gives "640 x 480
  // (", then the txRGB96Bits text, then ")".
  EXPECT_EQ(Status(1).toStdString(), std::to_string(image.Width()) + " x " + std::to_string(image.Height()) + " (" +
                                         (Data().Alpha ? Text(txRGBA128Bits) : Text(txRGB96Bits)) + ")");
  EXPECT_TRUE(form->QuickSliders().isEnabled());
  EXPECT_TRUE(Menu().IsEnabled(Menu().negative));
}

TEST_F(WindowInUseTest, ThePixelUnderTheMouseFollowsADragWithTheButtonHeld) {
  OpenPhoto();
  View().SetZoom(1);
  // At zoom 1 the two image points are 40 and 20 screen pixels apart.
  const QPoint from = View().ImageToScreen({100, 100}), to = View().ImageToScreen({140, 120});
  QTest::mouseMove(&View(), from);
  QTest::mousePress(&View(), Qt::LeftButton, {}, from);
  // Built by hand so the move reports the left button as held while the event's own button is
  // NoButton, as a drag does.
  QMouseEvent drag(QEvent::MouseMove, to, View().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&View(), &drag);
  // The panel must show the position under the pointer, 140, 120, not the pressed 100, 100.
  EXPECT_EQ(Status(3).toStdString(), FormatValues(Text(txAspectRatio), {140, 120}));
  // Releasing leaves no button down on the view after the test.
  QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
}

// The right press that opens the picture's pop-up menu gets no release on the view: the
// shortcuts must not wait for one.
TEST_F(WindowInUseTest, ShortcutsWorkAfterThePopUpMenuClosed) {
  OpenPhoto();
  // One command gives the undo list a step for Ctrl+Z to remove.
  Actions().Negative();
  const QPoint at = View().rect().center();
  // Queued before the press so that it runs inside the pop-up menu's loop and closes the menu at
  // once; without it the context-menu event would block.
  QTimer::singleShot(0, form.get(), [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QTest::mousePress(&View(), Qt::RightButton, {}, at);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, View().mapToGlobal(at));
  QApplication::sendEvent(&View(), &menu);
  // The press above never gets a release on the view, so the view must not still count a button as
  // held.
  EXPECT_FALSE(View().MouseHeld());
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
  // A null Current after Ctrl+Z shows that the shortcut reached the undo of Negative.
  EXPECT_EQ(Data().UndoList.Current(), nullptr);
  QTest::mouseRelease(form.get(), Qt::RightButton, {}, QPoint(1, 1));  // the test library's own record
}

TEST_F(WindowInUseTest, SaveAsOffersTheFormatOfThePagesFile) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("exr/Desk.exr", "desk.exr")));
  ASSERT_EQ(Data().ToneState, 0);  // tone mapped on opening: every format is offered
  QString offered;
  WhenModalOpens([&](QWidget& window) {
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    offered = dialog.selectedNameFilter();
    dialog.reject();
  });
  // The dialog is rejected, so SaveAs reports false. The filter selected when it opened is what
  // the test checks.
  EXPECT_FALSE(Actions().SaveAs());
  EXPECT_TRUE(offered.contains("*.exr")) << offered.toStdString();
}

TEST_F(WindowInUseTest, CopyAndPasteGoThroughTheClipboard) {
  OpenPhoto();
  View().SelectAll();
  // Shape 0 becomes left 10, top 20, right 50, bottom 40, which gives the 40 × 20 copied image.
  View().Selection()->SetShape(0, {10, 20, 50, 40});
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(40, 20));
  // The selection's top-left pixel, column 10 of row 20, is kept before the paste changes which
  // page Image() reads.
  const THdrPixel corner = Image().Row(20)[10];
  QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
  // Pasting a picture opens it as a second, active page, so Image() now reads the 40-wide pasted
  // picture.
  ASSERT_EQ(form->Pages().Pages().size(), 2u);
  ASSERT_EQ(Image().Width(), 40);
  // Compared as bytes because the clipboard image has 8-bit channels.
  EXPECT_EQ(FloatToByte(Image().Row(0)[0].g), FloatToByte(corner.g));

  const std::string named = Copy("png/basn2c08.png", "named.png");
  // The surrounding spaces and newline are expected to be trimmed, so Name equals the bare path.
  QGuiApplication::clipboard()->setText(QString::fromStdString("  " + named + "\n"));
  Menu().Click(Menu().paste);
  EXPECT_EQ(Data().Name, named);
  EXPECT_TRUE(Menu().IsEnabled(Menu().copy));
}

// A command that fails inside its busy section leaves the window unlocked and says why: only
// a lack of memory is called one.
TEST_F(WindowInUseTest, AFailedCommandUnlocksTheWindowAndSaysWhy) {
  OpenPhoto();
  form->RegisterRepeat("memory", [this] {
    // The busy section is still alive when the exception leaves the command. Its destructor must
    // run during unwinding for BusyCount to come back to 0.
    const TBusySection busy(*form);
    throw std::bad_alloc();
  });
  form->RefreshStatus(ufCommand);
  Menu().Click(Menu().repeat);
  EXPECT_EQ(form->BusyCount(), 0);
  ASSERT_FALSE(boxes.empty());
  // bad_alloc must produce a box that speaks of memory.
  EXPECT_NE(boxes.back().find("not enough memory"), std::string::npos);
  form->RegisterRepeat("fault", [this] {
    const TBusySection busy(*form);
    throw std::runtime_error("the disk went away");
  });
  form->RefreshStatus(ufCommand);
  Menu().Click(Menu().repeat);
  EXPECT_EQ(form->BusyCount(), 0);
  // Any other exception shows its own message and must not be called a lack of memory.
  EXPECT_NE(boxes.back().find("the disk went away"), std::string::npos);
  EXPECT_EQ(boxes.back().find("memory"), std::string::npos);
  EXPECT_TRUE(Menu().IsEnabled(Menu().negative));
}

// Records the area of the view that the next paints cover.
class TPaintedArea : public QObject {
 public:
  // Installs itself on the view when built. Qt drops the filter when this object is destroyed, so
  // each recorder counts only the paints made during its own lifetime.
  explicit TPaintedArea(QWidget& view) { view.installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    // Returning false lets every event, paints included, go on to the view.
    return false;
  }
};

TEST_F(WindowInUseTest, UndoAndRedoRepaintOnlyTheStepsArea) {
  OpenPhoto();
  View().SetZoom(1);
  View().SelectAll();
  View().Selection()->SetShape(0, {100, 100, 120, 110});
  Actions().Negative();
  // Hiding the selection keeps its outline from adding paint outside the step's area.
  View().HideSelection();
  // Pending paints from the command are flushed here so they are not counted against Undo.
  QApplication::processEvents();
  // One image pixel wider on each side than the 20 × 10 area that the negative changed.
  const QRect step(View().ImageToScreen({99, 99}), View().ImageToScreen({121, 111}));
  for (auto move : {&TMainActions::Undo, &TMainActions::Redo}) {
    // A fresh recorder for each move, so Redo is not judged by what Undo painted.
    TPaintedArea area(View());
    (Actions().*move)();
    QApplication::processEvents();
    ASSERT_FALSE(area.painted.isEmpty());
    EXPECT_TRUE(step.contains(area.painted.boundingRect())) << area.painted.boundingRect().x();
  }
}

// The view converts from the picture's profile to the display's (sRGB here) as LittleCMS does;
// the picture's own values stay as they were.
TEST_F(WindowInUseTest, APictureWithAProfileIsShownInItsRealColours) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, OwnTestData("wide.png")));
  // At zoom 4 each image pixel covers a 4 × 4 block, so a screen pixel one step in from the
  // block's corner stays inside it.
  View().SetZoom(4);
  QApplication::processEvents();
  const std::string profile = FileBytes(OwnTestData("wide.icc"));
  cmsHPROFILE wide = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // Both sides use the same BGRA byte layout with a perceptual intent, and cmsFLAGS_COPY_ALPHA
  // carries the alpha of 255 through.
  cmsHTRANSFORM toScreen = cmsCreateTransform(wide, TYPE_BGRA_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
  const QImage shown = Grabbed(View());
  for (TPoint p : {TPoint{2, 3}, TPoint{12, 8}, TPoint{21, 14}}) {
    const THdrPixel& value = Image().Row(p.y)[p.x];
    // Channels go in B, G, R, A order to match TYPE_BGRA_8, each converted to a byte before the
    // transform.
    std::uint8_t pixel[4] = {FloatToByte(value.b), FloatToByte(value.g), FloatToByte(value.r), 255};
    cmsDoTransform(toScreen, pixel, pixel, 1);
    const QRgb screen = shown.pixel(View().ImageToScreen(p) + QPoint(1, 1));
    EXPECT_NEAR(qBlue(screen), pixel[0], 1) << p.x;
    EXPECT_NEAR(qGreen(screen), pixel[1], 1) << p.x;
    EXPECT_NEAR(qRed(screen), pixel[2], 1) << p.x;
    // The summed red and green difference from the stored values must exceed 2, which shows that
    // the view did convert the colours rather than show them unchanged.
    EXPECT_GT(std::abs(qRed(screen) - FloatToByte(value.r)) + std::abs(qGreen(screen) - FloatToByte(value.g)), 2);
  }
  cmsDeleteTransform(toScreen);
  cmsCloseProfile(srgb);
  cmsCloseProfile(wide);
}

// Below one half the view paints from reduced copies of the picture; a command and each move
// through the history must reach them.
TEST_F(WindowInUseTest, AZoomedOutViewFollowsEveryChangeToThePicture) {
  OpenPhoto();
  // At a quarter, each screen pixel stands for a 4 × 4 block of the picture.
  View().SetZoom(0.25f);
  QApplication::processEvents();
  auto expectShown = [&](const char* after) {
    const QImage shown = Grabbed(View());
    for (TPoint p : {TPoint{40, 40}, TPoint{200, 120}, TPoint{400, 300}}) {
      TVec4 sum{};
      // For point (40, 40) the block is columns 40–43 of rows 40–43, and those 16 pixels are
      // averaged.
      for (int y = p.y; y < p.y + 4; ++y)
        for (int x = p.x; x < p.x + 4; ++x) sum += Load(Image().Row(y)[x]);
      // bit_cast reinterprets the four averaged lanes as a pixel, which needs TVec4 and THdrPixel
      // to be the same size.
      const auto mean = std::bit_cast<THdrPixel>(sum / 16);
      const QRgb screen = shown.pixel(View().ImageToScreen(p));
      EXPECT_NEAR(qRed(screen), FloatToByte(mean.r), 1) << after << " at " << p.x;
      EXPECT_NEAR(qGreen(screen), FloatToByte(mean.g), 1) << after << " at " << p.x;
      EXPECT_NEAR(qBlue(screen), FloatToByte(mean.b), 1) << after << " at " << p.x;
    }
  };
  expectShown("opening");
  // Run in this order, Negative then Undo then Redo, with processEvents after each so the view has
  // repainted before it is grabbed.
  const std::pair<const char*, void (TMainActions::*)()> changes[] = {
      {"a command", &TMainActions::Negative}, {"undo", &TMainActions::Undo}, {"redo", &TMainActions::Redo}};
  for (const auto& [name, change] : changes) {
    (Actions().*change)();
    QApplication::processEvents();
    expectShown(name);
  }
}

// A HEIF sequence opens at its first picture, and the page remembers how many there are.
TEST_F(WindowInUseTest, AFileOfSeveralPicturesOpensAtItsFirst) {
  ASSERT_TRUE(Actions().OpenImage(nullptr, OwnTestData("modern/hseq.heic")));
  EXPECT_EQ(Image().Width(), 24);
  EXPECT_EQ(form->ActivePage()->Data().PictureCount, 2);
}

TEST_F(WindowInUseTest, TheMemoryTextShowsWholeBelowTheUndoButtons) {
  OpenPhoto();
  const TSimpleText* found = nullptr;
  // The last side panel found is kept; the test expects at least one.
  for (QWidget* widget : form->findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<TSidePanel*>(widget)) found = &panel->MemoryText();
  ASSERT_NE(found, nullptr);
  const TSimpleText& memory = *found;
  const QRect inSection = memory.geometry();
  EXPECT_GE(inSection.height(), memory.sizeHint().height());
  // The bottom row of the text must lie within the parent's height.
  EXPECT_LE(inSection.bottom(), memory.parentWidget()->height() - 1);
  // visibleRegion leaves out what is clipped or covered, so this checks that the whole text height
  // can be seen.
  EXPECT_TRUE(memory.visibleRegion().boundingRect().height() >= memory.sizeHint().height());
}

}  // namespace
