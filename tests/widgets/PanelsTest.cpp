/*
 * Checks the layout and painting of the panel widgets. TCustomMultiPanels lines its children up
 * along a row or a column inside its borders, margin and offset. TPanelBar stacks sized sections
 * with gaps and optional separator lines. TTextBar divides its width into text panels. Geometry is
 * read back after a layout, show or setter call, and painting is checked on grabbed images or
 * recorded paint regions.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>

#include "widgets/DarkLook.h"
#include "widgets/PnlBar.h"
#include "widgets/TextBar.h"

namespace {

// Gives a child a starting size; the panels then decide its geometry.
QWidget* Child(QWidget* parent, int width, int height) {
  auto* child = new QWidget(parent);
  child->resize(width, height);
  return child;
}

TEST(MultiPanels, LinesChildrenUpInsideBordersMarginAndOffset) {
  TCustomMultiPanels panels;
  panels.resize(300, 40);
  panels.SetBorders(bdLeft | bdBottom, 2);
  panels.SetMargin(3);
  panels.SetOffset(10);
  panels.SetSpacing(4);
  QWidget* a = Child(&panels, 50, 5);
  QWidget* b = Child(&panels, 70, 5);
  panels.LayoutControls();
  // The 2-pixel left border plus margin 3 puts the inside at x 5; the height is 40 - 3 - 3 - 2
  // (margins and bottom border) = 32, and the width 300 - 5 - 3 = 292.
  EXPECT_EQ(panels.InnerRect(), QRect(5, 3, 292, 32));
  // Offset 10 starts a at x 15; b follows at 15 + 50 + 4 = 69, and each child takes the inside
  // height.
  EXPECT_EQ(a->geometry(), QRect(15, 3, 50, 32));
  EXPECT_EQ(b->geometry(), QRect(69, 3, 70, 32));

  panels.SetDirection(pdColumn);
  // In a column, the offset moves down to y 13 and the child spans the inside width.
  EXPECT_EQ(a->geometry(), QRect(5, 13, 292, 32)) << "along a column a child keeps its height";
}

TEST(MultiPanels, HidingAChildClosesTheGapAndSuspendedChangesWaitForTheResume) {
  TCustomMultiPanels panels;
  panels.resize(300, 30);
  QWidget* a = Child(&panels, 50, 5);
  QWidget* b = Child(&panels, 60, 5);
  panels.show();
  EXPECT_EQ(b->x(), 50);
  a->hide();
  EXPECT_EQ(b->x(), 0);

  // Suspensions nest, so the layout runs again only when each SuspendLayout has its ResumeLayout.
  panels.SuspendLayout();
  panels.SuspendLayout();
  a->show();
  panels.SetMargin(5);
  EXPECT_EQ(b->x(), 0);
  panels.ResumeLayout();
  EXPECT_EQ(b->x(), 0) << "still one suspension open";
  panels.ResumeLayout();
  // Margin 5 plus a's width of 50 puts b at 55.
  EXPECT_EQ(b->x(), 55);
}

TEST(PanelBar, SectionsStackWithGapsAndHiddenOnesLeaveNone) {
  TPanelBar bar;
  bar.SetDirection(pdColumn);
  bar.SetBorders(bdLeft, 1);
  bar.resize(240, 400);
  // Each gap between sections is 7 plus the border width.
  const int gap = 1 + 7;
  // Arguments: size, whether the section starts visible, and whether a separator goes before it.
  bar.AddItem(20, true, false);
  bar.AddItem(100, true, true);
  bar.AddItem(30, false, true);
  bar.AddItem(40, true, false);
  bar.show();
  EXPECT_EQ(bar.ItemAt(1)->geometry(), QRect(1, 20 + gap, 239, 100));
  EXPECT_EQ(bar.ItemAt(3)->y(), 20 + gap + 100 + gap);
  // Only the visible sections and the two gaps between them count, not the hidden section.
  EXPECT_EQ(bar.ContentSize(), 20 + 100 + 40 + 2 * gap);

  bar.ItemAt(2)->show();
  EXPECT_EQ(bar.ItemAt(3)->y(), 20 + gap + 100 + gap + 30 + gap);
  bar.ItemAt(1)->SetSize(50);
  EXPECT_EQ(bar.ItemAt(2)->y(), 20 + gap + 50 + gap);
}

TEST(PanelBar, ASeparatorLineStandsInTheMiddleOfTheGapBeforeItsSection) {
  TPanelBar bar;
  bar.resize(200, 30);
  bar.AddItem(40, true, false);
  bar.AddItem(40, true, true);
  bar.AddItem(40, true, false);
  bar.show();
  // Sections at 0..40, 47..87 and 94..134: gaps of 7 without a border.
  const QImage picture = bar.grab().toImage();
  auto differs = [&](int x) { return picture.pixelColor(x, 15) != BaseColor; };
  EXPECT_TRUE(differs(43) && differs(42));
  // The separator is two pixels, 42 and 43, in the middle of the gap 40..46.
  for (int x = 40; x < 47; ++x) EXPECT_EQ(differs(x), x == 42 || x == 43) << x;
  for (int x = 87; x < 94; ++x) EXPECT_FALSE(differs(x)) << "no separator asked for, x " << x;
}

// Records the areas it paints.
struct TRecordingBar : TTextBar {
  QRegion painted;
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    TTextBar::paintEvent(event);
  }
};

TEST(TextBar, PanelsFollowEachOtherAndTheLastReachesTheEnd) {
  TTextBar bar;
  bar.resize(700, 26);
  for (int width : {200, 180, 80}) bar.AddPanel(width);
  EXPECT_EQ(bar.PanelRect(1), QRect(200, 0, 180, 26));
  // The last panel stretches to the bar's end: 700 - 380 = 320 instead of the 80 it asked for.
  EXPECT_EQ(bar.PanelRect(2), QRect(380, 0, 320, 26));
}

TEST(TextBar, ANewTextRepaintsOnlyItsPanelAndTheSameTextNothing) {
  TRecordingBar bar;
  bar.resize(700, 26);
  for (int width : {200, 180, 80}) bar.AddPanel(width);
  bar.show();
  QApplication::processEvents();

  // Cleared after the first full paint, so that only later repaints are counted.
  bar.painted = QRegion();
  bar.SetText(1, "6000 x 4000 (RGB 96 bits)");
  QApplication::processEvents();
  EXPECT_EQ(bar.painted, QRegion(bar.PanelRect(1)));
  EXPECT_EQ(bar.Text(1), "6000 x 4000 (RGB 96 bits)");

  bar.painted = QRegion();
  bar.SetText(1, "6000 x 4000 (RGB 96 bits)");
  QApplication::processEvents();
  EXPECT_TRUE(bar.painted.isEmpty());
}

TEST(TextBar, AlignmentPlacesTheText) {
  TTextBar bar;
  bar.resize(300, 26);
  bar.AddPanel(300);
  bar.SetText(0, "MMMM");
  auto inkColumns = [&bar] {
    const QImage picture = bar.grab().toImage();
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 4; y < 22; ++y)
        if (picture.pixelColor(x, y).lightness() > 200) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair(first, last);
  };
  EXPECT_LT(inkColumns().first, 20);
  bar.SetAlignment(0, taRight);
  EXPECT_GT(inkColumns().second, 280);
  bar.SetAlignment(0, taCenter);
  const auto [first, last] = inkColumns();
  EXPECT_NEAR((first + last) / 2.0, 150, 3);
}

}  // namespace
