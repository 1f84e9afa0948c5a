/*
 * Tests TTextGrid, which lays text regions out in columns, and TTextMenuLinked, a text menu of
 * headers and entries that shows one group at a time. Entries belong to the header before them,
 * and a group linked as a submenu stays out of the closed menu and opens from its linking entry.
 * The fixture builds a small menu whose clickable entries log their index and tag. The tests click
 * regions and linked buttons and popups, then check what is visible, where it is and which
 * handlers ran.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "widgets/Buttons.h"
#include "widgets/MenuTxt.h"
#include "widgets/TextMenuLinked.h"

namespace {

TEST(TextGrid, VisibleRegionsFillTheColumnsRowByRow) {
  TTextGrid grid;
  grid.resize(200, 100);
  grid.SetColumns(2);
  // A "-" caption makes a separator region.
  for (const char* text : {"a", "b", "c", "-", "d"}) grid.AddRegion(QRect(), text);
  // A hidden region gets an empty rectangle and no cell, so c takes column 2 of row 0 and the
  // separator starts row 1.
  grid.SetFlag(1, rfVisible, false);
  const int row = grid.RowHeight();
  EXPECT_EQ(grid.RegionRect(0), QRect(0, 0, 100, row));
  EXPECT_EQ(grid.RegionRect(1), QRect());
  EXPECT_EQ(grid.RegionRect(2), QRect(100, 0, 100, row));
  EXPECT_EQ(grid.RegionRect(3), QRect(0, row, 100, row / 2)) << "a separator is half a row";
  EXPECT_EQ(grid.RegionRect(4), QRect(100, row, 100, row));
  // The separator and d share row 1, which takes d's full height.
  EXPECT_EQ(grid.PreferredHeight(), 2 * row);
}

TEST(TextGrid, AClickNeedsPressAndReleaseOnTheSameRegion) {
  TTextGrid grid;
  grid.resize(100, 100);
  std::vector<int> clicked;
  grid.SetOnClick([&](TVirtualRegions&, int index) { clicked.push_back(index); });
  grid.AddRegion(QRect(), "a");
  grid.AddRegion(QRect(), "b");
  // A press on a with the release on b is no click; the full click on b is the only one.
  QTest::mousePress(&grid, Qt::LeftButton, {}, grid.RegionRect(0).center());
  QTest::mouseRelease(&grid, Qt::LeftButton, {}, grid.RegionRect(1).center());
  QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.RegionRect(1).center());
  EXPECT_EQ(clicked, std::vector<int>{1});
}

// File (Open..., -, Save), Selection (Shape -> Selection shape), -, About, and the submenu
// group Selection shape (Rectangle 0, Ellipse 1, Lasso 5).
struct MenuFixture : testing::Test {
  TTextMenuLinked menu;
  int file, open, save, selection, shape, about, shapes, rectangle, ellipse, lasso;
  std::vector<std::pair<int, int>> runs;  // index, tag

  void SetUp() override {
    menu.resize(240, 400);
    file = menu.AddHeader(Text(txFile));
    open = menu.AddItem(Text(txOpen));
    // The menu shows this entry as Open, while popups built from it read Open....
    menu.SetOpensDialog(open);
    menu.AddItem("-");
    save = menu.AddItem(Text(txSave));
    selection = menu.AddHeader(Text(txSelection));
    shape = menu.AddItem(Text(txShape));
    menu.AddHeader("-");
    about = menu.AddHeader(Text(txAbout));
    shapes = menu.AddHeader(Text(txSelectionShape));
    // The second argument is the tag that handlers receive and IndexOfTag searches.
    rectangle = menu.AddItem(Text(txRectangle), 0);
    ellipse = menu.AddItem(Text(txEllipse), 1);
    lasso = menu.AddItem(Text(txLasso), 5);
    // Clicking shape now opens the shapes group instead of running a handler.
    menu.LinkSubmenu(shape, shapes);
    for (int entry : {open, save, rectangle, ellipse, lasso})
      menu.SetHandler(entry, [this](TVirtualRegions& sender, int index) { runs.emplace_back(index, sender.Tag(index)); });
  }
  std::vector<QString> Shown() const {
    std::vector<QString> shown;
    for (int i = 0; i < menu.RegionCount(); ++i)
      if (menu.HasFlag(i, rfVisible)) shown.push_back(menu.Caption(i));
    return shown;
  }
  // Clicks the centre of the region's current rectangle, so the region has to be visible.
  void ClickOn(int index) { QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.RegionRect(index).center()); }
};

TEST_F(MenuFixture, ClosedMenuListsTheHeadersOneARowWithoutSubmenuGroups) {
  EXPECT_EQ(Shown(), (std::vector<QString>{"File", "Selection", "-", "About"}));
  const int row = menu.fontMetrics().height() + 4;
  EXPECT_EQ(menu.RegionRect(file), QRect(0, 0, 240, row));
  EXPECT_EQ(menu.RegionRect(selection).top(), row);
}

TEST_F(MenuFixture, AHeaderClickOpensItsGroupAndTheOpenHeaderClickReturnsToTheHeaders) {
  ClickOn(file);
  EXPECT_EQ(menu.OpenedGroup(), file);
  EXPECT_EQ(Shown(), (std::vector<QString>{"File", "Open", "-", "Save"}));
  const int row = menu.fontMetrics().height() + 4;
  // An open group's header is one and a half rows tall, and its entries start right below it.
  EXPECT_EQ(menu.RegionRect(file).height(), row * 3 / 2);
  EXPECT_EQ(menu.RegionRect(open).top(), row * 3 / 2);

  ClickOn(file);
  EXPECT_EQ(menu.OpenedGroup(), -1);
  EXPECT_EQ(Shown(), (std::vector<QString>{"File", "Selection", "-", "About"}));
}

TEST_F(MenuFixture, AnEntryRunsItsHandlerWithItsTagAndTheGroupStaysOpen) {
  menu.OpenGroup(shapes);
  ClickOn(lasso);
  ClickOn(ellipse);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{lasso, 5}, {ellipse, 1}}));
  EXPECT_EQ(menu.OpenedGroup(), shapes);
  // IndexOfTag searches only the given group and gives -1 for a tag that none of its entries has.
  EXPECT_EQ(menu.IndexOfTag(shapes, 5), lasso);
  EXPECT_EQ(menu.IndexOfTag(shapes, 3), -1);
}

TEST_F(MenuFixture, AnEntryLinkedToASubmenuOpensThatGroup) {
  ClickOn(selection);
  ClickOn(shape);
  EXPECT_EQ(menu.OpenedGroup(), shapes);
  EXPECT_EQ(Shown(), (std::vector<QString>{"Selection shape", "Rectangle", "Ellipse", "Lasso"}));
  EXPECT_TRUE(runs.empty());
}

TEST_F(MenuFixture, DisabledEntriesAndSeparatorsTakeNoClick) {
  menu.OpenGroup(file);
  menu.SetEnabled(save, false);
  ClickOn(save);
  // open + 1 is the separator added right after Open.
  ClickOn(open + 1);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(menu.OpenedGroup(), file);
}

TEST_F(MenuFixture, DisablingAnEntryDisablesItsButtonAndItsPopupItemAtOnce) {
  TRectButton button("S");
  QMenu popup;
  menu.LinkButton(save, &button);
  // One action per listed entry, in order, so action 1 is Save.
  menu.FillPopup(popup, {open, save});
  QAction* item = popup.actions().at(1);

  menu.SetEnabled(save, false);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_FALSE(item->isEnabled());
  menu.SetEnabled(save, true);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_TRUE(item->isEnabled());
}

TEST_F(MenuFixture, LinkedControlsRunTheEntryAndFollowItsCheckAndCaption) {
  TRectButton button("Sq");
  QMenu popup;
  menu.LinkButton(rectangle, &button);
  menu.FillPopup(popup, {rectangle});
  QAction* item = popup.actions().at(0);

  QTest::mouseClick(&button, Qt::LeftButton);
  item->trigger();
  // Both the button click and the popup trigger run the entry's handler with its tag.
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{rectangle, 0}, {rectangle, 0}}));

  menu.SetChecked(rectangle, true);
  EXPECT_TRUE(button.Checked());
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(item->isChecked()) << "the entry decides the check mark, not the item";

  menu.SetCaption(rectangle, "Square");
  EXPECT_EQ(item->text(), "Square");
  EXPECT_EQ(button.toolTip(), "Square");
  EXPECT_EQ(button.Text(), "Sq") << "a button keeps its own short text";
}

TEST_F(MenuFixture, APopupCopiesTheWholeMenuWithItsStates) {
  menu.SetEnabled(save, false);
  QMenu popup;
  menu.FillPopupWithMenu(popup);
  const QList<QAction*> top = popup.actions();
  // Headers become submenus, and the shapes group hangs off the Shape item rather than the top
  // level.
  ASSERT_EQ(top.size(), 4);  // File, Selection, separator, About
  EXPECT_EQ(top[0]->text(), "File");
  EXPECT_TRUE(top[2]->isSeparator());
  const QList<QAction*> fileItems = top[0]->menu()->actions();
  ASSERT_EQ(fileItems.size(), 3);
  EXPECT_EQ(fileItems[0]->text(), "Open...");
  EXPECT_TRUE(fileItems[1]->isSeparator());
  // Save was disabled before the copy, so its popup item is disabled too.
  EXPECT_FALSE(fileItems[2]->isEnabled());
  QAction* shapeItem = top[1]->menu()->actions().at(0);
  ASSERT_NE(shapeItem->menu(), nullptr);
  EXPECT_EQ(shapeItem->menu()->actions().size(), 3);

  shapeItem->trigger();
  EXPECT_EQ(menu.OpenedGroup(), -1) << "a submenu item does not open the group in the menu";
}

TEST_F(MenuFixture, RequiredHeightFitsTheLongestState) {
  const int row = menu.fontMetrics().height() + 4;
  // Selection shape: header and three entries; closed: three headers and a half-row separator.
  EXPECT_EQ(menu.RequiredHeight(), row * 3 / 2 + 3 * row);
}

}  // namespace
