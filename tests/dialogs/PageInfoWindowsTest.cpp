/*
 * Tests the page-information windows made by MakePageInfoDialog: the histories list and the
 * properties text. The histories tests build their steps with ThreeSteps and compare pixels with
 * the copies taken before and after. They check that choosing a row moves the undo position and
 * that the window stays open. The properties tests read the plain text that the modal window
 * shows, through a zero-delay timer that also closes it, for an 800 x 600 page made new.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DialogFixtures.h"
#include "dialogs/DlgPageInfo.h"
#include "io/FreeHdr.h"
#include "io/Metadata.h"

namespace {

class PageInfoWindowsTest : public ::testing::Test {
 protected:
  // Three steps, each negating a different band of rows.
  void ThreeSteps() {
    original.Assign(&host.page.Image);
    for (int step = 0; step < 3; ++step) {
      // Bands of 10 rows across 40 columns at rows 0, 10 and 20; step 2, say, covers rows 20 to
      // 30. The steps never overlap, so each undo position has its own picture.
      const TRect band{0, step * 10, 40, step * 10 + 10};
      host.page.PushUndo(skWorkRect, "Negative", band);
      InvertColors(host.page.Image, band);
    }
    changed.Assign(&host.page.Image);
  }
  TFakeDialogHost host;
  THdrImage original, changed;
};

TEST_F(PageInfoWindowsTest, HistoriesOfAPageWithoutStepsOffersNothing) {
  auto dialog = MakePageInfoDialog(txHistories);
  dialog->ShowDialog();
  auto* list = dialog->findChild<QListWidget*>();
  // With no steps the list holds only the placeholder "<None>", already selected, and Execute
  // stays disabled.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "<None>");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_EQ(dialog->OkButton()->text(), "Execute");
}

TEST_F(PageInfoWindowsTest, HistoriesMovesToAnyStepAndStaysOpen) {
  ThreeSteps();
  auto dialog = MakePageInfoDialog(txHistories);
  dialog->ShowDialog();
  auto* list = dialog->findChild<QListWidget*>();
  // Four rows: row 0 is the state before any step, rows 1 to 3 one for each step; the current one,
  // row 3, starts selected.
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentRow(), 3);
  list->setCurrentRow(0);
  EXPECT_TRUE(dialog->OkButton()->isEnabled());
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  // Row r maps to undo position r - 1: row 0 gives -1 here, and row 2 below gives 1.
  EXPECT_EQ(host.page.UndoList.Position(), -1);
  // Execute is disabled again on the row the page already stands at, and the window stays open for
  // more jumps.
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_TRUE(dialog->isVisible());

  list->setCurrentRow(3);
  // Return acts like Execute.
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_EQ(FirstDifference(host.page.Image, changed), "");
  list->setCurrentRow(2);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(host.page.UndoList.Position(), 1);
  // Cancel only closes the window; the jump already made stays.
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(host.page.UndoList.Position(), 1);
}

// The text shown for an 800 x 600 page made new, one line each.
QStringList NewPageProperties(TFakeDialogHost& host) {
  host.page.Image.SetSize(800, 600);
  InitNewImageMetadata(host.page.Metadata, 800, 600, 96);
  auto dialog = MakePageInfoDialog(txProperties);
  QString shown;
  // ShowDialog blocks while the window is modal. The text is therefore read, and OK clicked, from
  // a zero-delay timer that runs inside its event loop. shown is captured by reference, so it is
  // filled before ShowDialog returns.
  QTimer::singleShot(0, dialog.get(), [&] {
    shown = dialog->findChild<QPlainTextEdit*>()->toPlainText();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  });
  dialog->ShowDialog();
  EXPECT_FALSE(dialog->isVisible());
  // Empty lines are dropped, so the indexes the tests use count only lines with text.
  return shown.split('\n', Qt::SkipEmptyParts);
}

TEST_F(PageInfoWindowsTest, PropertiesListSizeMemoryAndMetadataWithTheImageLibrary) {
  // Only this first call has the library loaded; it adds the metadata, comment and EXIF sections,
  // while the call after unloading yields just four lines.
  ASSERT_TRUE(LoadImageLibrary(ImageLibraryFile));
  const QStringList lines = NewPageProperties(host);
  UnloadImageLibrary();
  ASSERT_GE(lines.size(), 7);
  EXPECT_EQ(lines[0], "--- Image ---");
  EXPECT_EQ(lines[1], "Size in pixels [Memory]=800 x 600 [7.32 Mb]");
  EXPECT_EQ(lines[2], "Histories=0 byte");
  EXPECT_EQ(lines[3], "Colour profile=none (sRGB)");
  EXPECT_TRUE(lines[4].startsWith("Metadata="));
  EXPECT_EQ(lines[5], "--- Comment ---");
  EXPECT_EQ(lines[6], "Created with Quintavelio Mini");
  EXPECT_EQ(lines[7], "--- EXIF ---");
  EXPECT_TRUE(lines.contains("PixelXDimension=800")) << lines.join('|').toStdString();

  EXPECT_EQ(NewPageProperties(host).size(), 4);  // without the library: no metadata at all
}

TEST_F(PageInfoWindowsTest, PropertiesNameTheColourProfileAndWhetherTheViewUsesIt) {
  const std::string wide = FileBytes(OwnTestData("wide.icc"));
  struct Case {
    std::string profile;
    const char* shown;
  };
  // A real profile is named with its colour space and size. Bytes that do not parse show question
  // marks, their own length, 13 for "not a profile", and that the view ignores them.
  const Case cases[] = {{wide, "Colour profile=Wide Gamut Test RGB (RGB, 584 bytes)"},
                        {"not a profile", "Colour profile=? (?, 13 bytes), not used for display"}};
  for (const Case& c : cases) {
    host.page.IccProfile.assign(c.profile.begin(), c.profile.end());
    // Index 3 of the shown lines is the profile line, after the header, size and histories lines.
    EXPECT_EQ(NewPageProperties(host)[3].toStdString(), c.shown);
  }
}

// A file of several pictures opens at its first; the window says how many there were.
TEST_F(PageInfoWindowsTest, PropertiesCountThePicturesOfTheFile) {
  EXPECT_FALSE(NewPageProperties(host).join('|').contains("Pictures in the file"));
  host.page.PictureCount = 3;
  // With PictureCount 3, the count follows the profile line at index 4; with the default count no
  // such line appears.
  EXPECT_EQ(NewPageProperties(host)[4].toStdString(), "Pictures in the file (the first is open)=3");
}

}  // namespace
