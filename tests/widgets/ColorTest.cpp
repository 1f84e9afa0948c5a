/*
 * Tests the colour manager and the colour drop-down through clicks, grabbed pixels and modal
 * dialogs answered by a callback. BusyRecorder installs a busy hook that logs every (code,
 * opening) call and removes the hook after each test, so a test can check which busy code brackets
 * a dialog. ColorManagerFixture binds a manager to a stored foreground and background pair and
 * counts its change events. DropDownFixture shows a drop-down, counts its changes and opens its
 * popup by clicking the arrow part.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "WidgetTestKit.h"
#include "widgets/BusyHook.h"
#include "widgets/ColorDropDown.h"
#include "widgets/ColorMng.h"
#include "widgets/ColorPair.h"
#include "widgets/ColorPopup.h"

namespace {

// Records the busy hook's calls while a test runs.
struct BusyRecorder : testing::Test {
  std::vector<std::pair<int, bool>> busy;
  void SetUp() override {
    SetBusyHook([this](int code, bool opening) { busy.emplace_back(code, opening); });
  }
  // The hook captures this, so it is removed before the fixture and its log are destroyed.
  void TearDown() override { SetBusyHook(nullptr); }
};

struct ColorManagerFixture : BusyRecorder {
  TStoredColorPair pair;
  // Declared after pair, so pair is already built when the manager is given it.
  TColorManager well{pair};
  int changes = 0;
  void SetUp() override {
    BusyRecorder::SetUp();
    pair.SetForeground(0x332211);
    pair.SetBackground(0x665544);
    // The first resize lays the parts out so that the hue bar's left edge can be read for the
    // second.
    well.resize(220, 28);
    // A hue bar 180 wide puts the thirds on whole pixels.
    well.resize(well.PartRect(cpHueBar).left() + 180, 28);
    well.SetOnChange([this](TColorManager&) { ++changes; });
  }
  // Truncates fraction times the bar's width to a pixel column, taken on the bar's vertical
  // centre.
  QPoint HueAt(double fraction) const {
    const QRect bar = well.PartRect(cpHueBar);
    return QPoint(bar.left() + int(fraction * bar.width()), bar.center().y());
  }
};

TEST_F(ColorManagerFixture, BlackWhiteSquareAndSwapSymbolSetThePair) {
  // Swap exchanges the two colours, and the black-and-white square then sets black in front and
  // white behind; each fires one change, so the count is 2.
  QTest::mouseClick(&well, Qt::LeftButton, {}, well.PartRect(cpSwap).center());
  EXPECT_EQ(pair.Foreground(), 0x665544u);
  EXPECT_EQ(pair.Background(), 0x332211u);
  QTest::mouseClick(&well, Qt::LeftButton, {}, well.PartRect(cpBlackWhite).center());
  EXPECT_EQ(pair.Foreground(), 0x000000u);
  EXPECT_EQ(pair.Background(), 0xFFFFFFu);
  EXPECT_EQ(changes, 2);
}

TEST_F(ColorManagerFixture, TheHueBarGivesFullySaturatedColoursToEitherWell) {
  // Colours here keep red in the low byte, so pure red reads 0x0000FF and pure blue 0xFF0000.
  QTest::mouseClick(&well, Qt::LeftButton, {}, HueAt(0));
  EXPECT_EQ(pair.Foreground(), 0x0000FFu) << "red";
  // The right button on the hue bar sets the background instead of the foreground.
  QTest::mouseClick(&well, Qt::RightButton, {}, HueAt(1.0 / 3));
  EXPECT_EQ(pair.Background(), 0x00FF00u) << "green";
  QTest::mouseClick(&well, Qt::LeftButton, {}, HueAt(2.0 / 3));
  EXPECT_EQ(pair.Foreground(), 0xFF0000u) << "blue";
  // A right click on the swap symbol changes nothing, so the count stays at the three hue clicks.
  QTest::mouseClick(&well, Qt::RightButton, {}, well.PartRect(cpSwap).center());
  EXPECT_EQ(changes, 3) << "the right button acts only on the hue bar";
}

TEST_F(ColorManagerFixture, TheCursorIsACrossOverTheHueBar) {
  SendMove(well, HueAt(0.5));
  EXPECT_EQ(well.cursor().shape(), Qt::CrossCursor);
  SendMove(well, well.PartRect(cpForeground).center());
  EXPECT_EQ(well.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ColorManagerFixture, AWellOpensTheColourDialogInsideBusyCode6) {
  std::vector<std::pair<int, bool>> busyWhileOpen;
  QStringList captions;
  // While the dialog is open the callback copies the busy log, collects the button captions, sets
  // a colour and accepts.
  AnswerNextModal([&](QWidget& window) {
    busyWhileOpen = busy;
    auto& dialog = dynamic_cast<QColorDialog&>(window);
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) captions << button->text();
    dialog.setCurrentColor(QColor(0x10, 0x20, 0x30));
    dialog.accept();
  });
  // One pixel in from the bottom-right corner still lies on the background well.
  QTest::mouseClick(&well, Qt::LeftButton, {}, well.PartRect(cpBackground).bottomRight() - QPoint(1, 1));
  // The dialog's red 0x10, green 0x20 and blue 0x30 come back with red in the low byte.
  EXPECT_EQ(pair.Background(), 0x302010u);
  EXPECT_EQ(changes, 1);
  captions.sort();
  EXPECT_EQ(captions, QStringList({"Cancel", "Ok"}));
  // Only the opening call is logged while the dialog is up; the closing call follows once it is
  // gone.
  EXPECT_EQ(busyWhileOpen, (std::vector<std::pair<int, bool>>{{6, true}}));
  EXPECT_EQ(busy, (std::vector<std::pair<int, bool>>{{6, true}, {6, false}}));
}

TEST_F(ColorManagerFixture, ACancelledDialogChangesNothing) {
  AnswerNextModal([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
  QTest::mouseClick(&well, Qt::LeftButton, {}, well.PartRect(cpForeground).topLeft() + QPoint(1, 1));
  EXPECT_EQ(pair.Foreground(), 0x332211u);
  EXPECT_EQ(changes, 0);
  // A rejected dialog still opens and closes the busy code, though the colour and the change count
  // stay as they were.
  EXPECT_EQ(busy.size(), 2u);
}

struct DropDownFixture : testing::Test {
  TColorDropDown dropDown;
  int changes = 0;
  void SetUp() override {
    dropDown.SetOnChange([this](TColorDropDown&) { ++changes; });
    dropDown.show();
  }
  TColorPopup& OpenPopup() {
    // Clicks the arrow part and returns the popup, which the click is expected to have created.
    QTest::mouseClick(&dropDown, Qt::LeftButton, {}, dropDown.PartRect(dpArrow).center());
    return *dropDown.Popup();
  }
};

TEST_F(DropDownFixture, TheGridHoldsTheFixedColoursRowByRow) {
  const TColorPopup& popup = OpenPopup();
  struct Case { int cell; std::uint32_t value; };  // values packed red first
  // Cells run row by row, eight to a row, so cell 9 is row 1, column 1, and cell 39 the last of
  // five rows.
  for (const Case& c : {Case{0, 0x000000}, {1, 0x003399}, {9, 0x0066FF}, {21, 0xFF6633}, {31, 0xC0C0C0}, {39, 0xFFFFFF}})
    EXPECT_EQ(popup.CellColor(c.cell), c.value) << c.cell;
  EXPECT_EQ(popup.CellRect(8).left(), popup.CellRect(0).left()) << "eight to a row";
  EXPECT_GT(popup.CellRect(8).top(), popup.CellRect(7).bottom());
}

TEST_F(DropDownFixture, ChoosingInTheGridClosesThePopupStoresTheColourAndFiresTheChange) {
  TColorPopup& popup = OpenPopup();
  ASSERT_TRUE(popup.isVisible());
  // The popup opens at or below the drop-down's bottom edge, in screen coordinates.
  EXPECT_GE(popup.geometry().top(), dropDown.mapToGlobal(QPoint(0, dropDown.height())).y());
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.CellRect(21).center());
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(dropDown.SelectedColor(), 0xFF6633u);
  EXPECT_EQ(changes, 1);
}

TEST_F(DropDownFixture, TheCloseButtonAndTheMissingPairChooseNothing) {
  TColorPopup& popup = OpenPopup();
  // Without a pair, the background cell's position maps to no cell, so a click there leaves the
  // popup open.
  EXPECT_EQ(popup.CellAt(popup.CellRect(TColorPopup::BackgroundCell).center()), -1) << "no pair, no background cell";
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.CellRect(TColorPopup::BackgroundCell).center());
  EXPECT_TRUE(popup.isVisible());
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.CloseRect().center());
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(changes, 0);
}

TEST_F(DropDownFixture, AClickElsewhereClosesThePopupWithoutAChoice) {
  QWidget elsewhere;
  elsewhere.setGeometry(400, 300, 100, 100);
  elsewhere.show();
  TColorPopup& popup = OpenPopup();
  // A click on another window must close the popup without choosing.
  QTest::mouseClick(elsewhere.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(changes, 0);
}

TEST_F(DropDownFixture, TheFirstRowOffersThePairsBackground) {
  TStoredColorPair pair;
  pair.SetBackground(0x123456);
  // Once a pair is given, the background cell offers that pair's background colour.
  dropDown.SetColorPair(&pair);
  TColorPopup& popup = OpenPopup();
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.CellRect(TColorPopup::BackgroundCell).center());
  EXPECT_EQ(dropDown.SelectedColor(), 0x123456u);
  EXPECT_EQ(changes, 1);
}

TEST_F(DropDownFixture, ThePopupStaysOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Near the screen's bottom-right corner the popup cannot open below and to the right in full, so
  // it must be shifted to fit the available area.
  dropDown.move(screen.right() - 20, screen.bottom() - 10);
  const QRect placed = OpenPopup().geometry();
  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
}

TEST_F(DropDownFixture, ASelectionByProgramFiresNothing) {
  // 0xFF00FF reads the same whichever byte holds red, so the swatch check does not depend on the
  // packing.
  dropDown.SetSelectedColor(0xFF00FF);
  EXPECT_EQ(dropDown.SelectedColor(), 0xFF00FFu);
  EXPECT_EQ(changes, 0);
  const QImage picture = dropDown.grab().toImage();
  EXPECT_EQ(picture.pixelColor(dropDown.PartRect(dpMain).center()), QColor(255, 0, 255)) << "the swatch shows it";
}

}  // namespace
