/*
 * Drives the view's selection tool with real mouse and key events from QTest and checks the boxes,
 * shapes, masks and events that result. The fixture shows a 200 x 100 black image so that image
 * and screen pixels match one to one. At maps image points to the screen, Drag sends press, one
 * move and release, and Same compares boxes edge by edge. Every selection event the view reports
 * is appended to events and never cleared, so front is the first event of a test and back is its
 * latest.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "EditorFixtures.h"
#include "editor/VirtPolyLine.h"

namespace {

// A 200 x 100 image shown at 100 % in the view's corner, the selection tool active.
class SelectionTest : public ::testing::Test {
 protected:
  // Margin 0, no centring and zoom 1 pin the image to the view's top-left corner at one screen
  // pixel per image pixel; the pixel distances in the tests below assume this.
  void SetUp() override {
    image.SetSize(200, 100, Px(0, 0, 0));
    view.SetMargin(0);
    view.SetCentreWhenSmaller(false);
    view.SetImage(&image, false);
    view.SetZoom(1);
    ShowSized(view, 300, 200);
    view.SetTool(tkSelection);
    // Only the event kind is kept; the rectangle passed with it is ignored.
    view.OnSelectionChanged = [this](int event, const TRect&) { events.push_back(event); };
  }
  QPoint At(int x, int y) const { return view.ImageToScreen({x, y}); }
  // The selection sees a single jump from the press point to the release point, with nothing in
  // between.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mousePress(&view, Qt::LeftButton, keys, from);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, keys, to);
  }
  static bool Same(const TRect& a, const TRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  THdrImage image;
  THdrImageBox view;
  std::vector<int> events;
};

// Only the horizontal distance is short here: 3 pixels cancels the selection although the drag is
// 30 pixels tall, while 4 keeps the release point as the box's right and bottom.
TEST_F(SelectionTest, ADragOfThreePixelsMakesNoSelectionAndFourMakeOne) {
  Drag(At(10, 10), At(13, 40));
  EXPECT_EQ(view.Selection(), nullptr);
  EXPECT_EQ(events.back(), seCancelled);
  Drag(At(10, 10), At(14, 40));
  ASSERT_TRUE(view.SelectionShown());
  EXPECT_TRUE(Same(view.Selection()->Box(), {10, 10, 14, 40}));
  EXPECT_EQ(events.front(), seStarted);
  EXPECT_EQ(events.back(), seCompleted);
}

// Shift at the press turns a drag of (60, 30) into a square of the shorter side, 30: {20, 20, 50,
// 50}.
TEST_F(SelectionTest, ShiftFromTheStartGivesASquareThatKeepsItsProportions) {
  Drag(At(20, 20), At(80, 50), Qt::ShiftModifier);
  ASSERT_TRUE(view.SelectionShown());
  TVirtualSelCtrl& s = *view.Selection();
  EXPECT_TRUE(Same(s.Box(), {20, 20, 50, 50}));
  EXPECT_TRUE(s.PreservesAspectRatio());
  Drag(At(50, 50), At(70, 55));  // the bottom-right corner
  EXPECT_EQ(s.Box().Width(), s.Box().Height());
  EXPECT_EQ(s.Box().left, 20);
  EXPECT_EQ(s.Box().top, 20);
}

// In expand mode the press is the centre and the drag is mirrored: (40, 40) with an offset of (20,
// 10) gives {20, 30, 60, 50}.
TEST_F(SelectionTest, ModeExpandDrawsFromTheCentre) {
  view.SetModeExpand(true);
  Drag(At(40, 40), At(60, 50));
  ASSERT_TRUE(view.SelectionShown());
  EXPECT_TRUE(Same(view.Selection()->Box(), {20, 30, 60, 50}));
  // The same offset from (10, 10) would reach left -10, which is cut to 0.
  Drag(At(10, 10), At(30, 20));  // mirrored beyond the image: cut at its edge
  EXPECT_TRUE(Same(view.Selection()->Box(), {0, 0, 30, 20}));
}

TEST_F(SelectionTest, AClickOutsideLeavesTheSelectionAndDraggingInsideMovesIt) {
  Drag(At(20, 20), At(60, 60));
  // (150, 80) lies outside {20, 20, 60, 60}, so the click neither moves nor removes the selection.
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(150, 80));
  ASSERT_TRUE(view.SelectionShown());
  EXPECT_TRUE(Same(view.Selection()->Box(), {20, 20, 60, 60}));
  // A drag of (10, 3) from inside moves all four edges by that amount.
  Drag(At(40, 40), At(50, 43));
  EXPECT_TRUE(Same(view.Selection()->Box(), {30, 23, 70, 63}));
  // Shift with an arrow key moves the box 8 pixels: left 30 becomes 38.
  QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(Same(view.Selection()->Box(), {38, 23, 78, 63}));
}

// Each click moves the pointer first, so the lasso sees the hover position before the press.
TEST_F(SelectionTest, TheLassoClosesOnItsFirstVertexAndTwoPointsAreNotEnough) {
  view.SetDefaultShape(LassoShape);
  auto click = [&](int x, int y) {
    QTest::mouseMove(&view, At(x, y));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(x, y));
  };
  click(10, 10);
  click(60, 10);
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(view.Selection(), nullptr);

  click(10, 10);
  click(60, 10);
  click(60, 50);
  QTest::mouseMove(&view, At(13, 12));  // within 8 screen pixels of the first vertex
  auto* lasso = dynamic_cast<TVirtualPolyLine*>(view.Tool());
  ASSERT_NE(lasso, nullptr);
  // The pending vertex has snapped to the first one's x of 10 rather than following the pointer's
  // 13.
  EXPECT_EQ(lasso->Vertices().back().x, 10);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(13, 12));
  ASSERT_TRUE(view.SelectionShown());
  EXPECT_EQ(view.Selection()->ShapeKind(), LassoShape);
  // The vertices reach 60 and 50, and the box ends one pixel beyond them, at 61 and 51.
  EXPECT_TRUE(Same(view.Selection()->Box(), {10, 10, 61, 51}));
  EXPECT_FALSE(view.Selection()->PreservesAspectRatio());
}

// The 100 x 40 rectangle centred on (100, 50) turns into a 40 x 100 polygon on the same centre:
// 100 ± 20 and 50 ± 50.
TEST_F(SelectionTest, AQuarterTurnMakesAPolygonOfSwappedSidesAroundTheSameCentre) {
  view.SelectAll();
  view.Selection()->SetShape(0, {50, 30, 150, 70});
  view.TransformSelection(2);
  EXPECT_EQ(view.Selection()->ShapeKind(), LassoShape);
  EXPECT_TRUE(Same(view.Selection()->Box(), {80, 0, 120, 100}));
}

// Shape 1 is the ellipse and shape 0 the rectangle, as the test name and its later comment show.
TEST_F(SelectionTest, WithoutControlPointsAnEllipseMovesOnlyFromItsInside) {
  view.SelectAll();
  TVirtualSelCtrl& s = *view.Selection();
  s.SetShape(1, {20, 20, 120, 80});
  s.SetShowControlPoints(false);
  EXPECT_EQ(s.HandleAt(At(20, 20)), TVirtualSelCtrl::shNone);  // no corner, and outside the ellipse
  EXPECT_EQ(s.HandleAt(At(70, 50)), TVirtualSelCtrl::shInside);
  s.SetShape(0, {20, 20, 120, 80});
  EXPECT_EQ(s.HandleAt(At(20, 20)), 0);  // a rectangle keeps its corners
  EXPECT_EQ(s.HandleAt(At(70, 80)), 6);  // and its sides
}

TEST_F(SelectionTest, AnInvertedSelectionWorksOnTheWholeImageOutsideItsShape) {
  view.SelectAll();
  view.Selection()->SetShape(1, {40, 20, 120, 80});
  EXPECT_TRUE(Same(view.WorkRect(), {40, 20, 120, 80}));
  view.Selection()->SetInverted(true);
  EXPECT_TRUE(Same(view.WorkRect(), image.BoundsRect()));
  EXPECT_TRUE(view.HasMask());
  TRect area = view.WorkRect();
  const THdrAlpha mask = view.SelectionMask(area, false);
  ASSERT_EQ(mask.Width(), 200);
  EXPECT_EQ(mask.Row(50)[80], 0);   // the ellipse's centre is not worked on
  EXPECT_EQ(mask.Row(2)[2], 1);
  EXPECT_EQ(mask.Row(21)[41], 1);   // the box's corner lies outside the ellipse
}

// With no selection yet, showing one insets each side by a seventh of the image, rounded down: 200
// / 7 gives 28, so right is 172; 100 / 7 gives 14, so bottom is 86.
TEST_F(SelectionTest, ShowingMakesARectangleInsetByASeventh) {
  view.ShowSelection();
  ASSERT_TRUE(view.SelectionShown());
  EXPECT_TRUE(Same(view.Selection()->Box(), {28, 14, 172, 86}));
  view.HideSelection();
  EXPECT_FALSE(view.SelectionShown());
  // Hiding keeps the selection object, so Escape can still cancel it afterwards.
  EXPECT_NE(view.Selection(), nullptr);
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(events.back(), seCancelled);
}

}  // namespace
