#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "MainWindowFixture.h"
#include "editor/VirtClone.h"
#include "editor/VirtLine.h"
#include "editor/VirtPaint.h"
#include "editor/VirtScroll.h"
#include "process/ToolLine.h"
#include "widgets/MenuTxt.h"
#include "widgets/TextBar.h"

namespace {

// The 640 x 480 photograph at 100 %, its pixels as opened kept in original.
class ToolsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(Actions().OpenImage(nullptr, Copy("jpeg/DSCN0010.jpg", "photo.jpg")));
    View().SetZoom(1);
    QApplication::processEvents();
    original.Assign(&Image());
  }
  TFrameImageBox& View() { return *form->ActiveView(); }
  TToolState& Tools() { return form->Tools(); }
  QPoint At(TPoint p) { return View().ImageToScreen(p); }
  void Choose(int kind) { Menu().Click(Menu().toolEntries[kind]); }
  void Press(TPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseMove(&View(), At(p));
    QTest::mousePress(&View(), button, keys, At(p));
  }
  void Release(TPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(&View(), button, keys, At(p));
  }
  // Press at the first point, move through the others, release at the last.
  void Stroke(const std::vector<TPoint>& points, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers keys = {}) {
    Press(points.front(), button, keys);
    for (std::size_t i = 1; i < points.size(); ++i) QTest::mouseMove(&View(), At(points[i]));
    Release(points.back(), button, keys);
  }
  void Wheel(int turn, Qt::KeyboardModifiers keys = {}) {
    const QPoint at = At({300, 200});
    QWheelEvent wheel(at, View().mapToGlobal(at), {}, {0, turn}, Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View(), &wheel);
  }
  const THdrPixel& Pixel(TPoint p) { return Image().Row(p.y)[p.x]; }
  const THdrPixel& Original(TPoint p) { return original.Row(p.y)[p.x]; }
  int Steps() { return Data().UndoList.Count(); }
  std::string NewestStep() { return Data().UndoList.Current() ? Data().UndoList.Current()->Caption : ""; }
  int VisibleSize() {
    for (const QSpinBox* size : form->findChildren<QSpinBox*>())
      if (size->isVisible()) return size->value();
    return -1;
  }

  THdrImage original;
};

TEST_F(ToolsTest, EachToolTakesItsSettingsWhenMade) {
  Tools().scrollSpeed = 2;
  Tools().lineWidth = 7;
  Tools().lineStyle = 3;
  Tools().brushSize = 5;
  Tools().brushTip = 0;
  Tools().cloneSize = 40;
  Tools().cloneMode = 2;
  Tools().clonePressure = 7;
  Choose(tkScroll);
  ASSERT_EQ(View().ToolKind(), tkScroll);
  EXPECT_EQ(dynamic_cast<TVirtualScroll&>(*View().Tool()).Factor(), 8);
  Choose(tkLine);
  auto& line = dynamic_cast<TVirtualLine&>(*View().Tool());
  EXPECT_EQ(line.Size(), 7);
  EXPECT_EQ(line.Style(), 3);
  EXPECT_EQ(VisibleSize(), 7);
  Choose(tkBrush);
  auto& brush = dynamic_cast<TVirtualBrush&>(*View().Tool());
  EXPECT_EQ(brush.Size(), 5);
  EXPECT_EQ(brush.Tip(), 0);
  EXPECT_EQ(VisibleSize(), 5);
  Choose(tkClone);
  auto& clone = dynamic_cast<TVirtualClone&>(*View().Tool());
  EXPECT_EQ(clone.Size(), 40);
  EXPECT_EQ(clone.Mode(), cmLinked);
  EXPECT_FLOAT_EQ(clone.Pressure(), 0.5f);
  EXPECT_TRUE(Menu().IsChecked(Menu().toolEntries[tkClone]));
  EXPECT_TRUE(boxes.empty());
}

// Up and down by 1, by 10 with Ctrl, within 1..400; the field of the option bar follows.
TEST_F(ToolsTest, TheWheelChangesTheSizeOfTheCursorTool) {
  Choose(tkBrush);
  const struct { int turn; Qt::KeyboardModifiers keys; int size; } turns[] = {
      {120, {}, 13}, {120, Qt::ControlModifier, 23}, {-120, {}, 22},
      {-120, Qt::ControlModifier, 12}, {-120, Qt::ControlModifier, 2}, {-120, Qt::ControlModifier, 1}};
  for (const auto& t : turns) {
    Wheel(t.turn, t.keys);
    EXPECT_EQ(Tools().brushSize, t.size);
    EXPECT_EQ(View().Tool() ? dynamic_cast<TVirtualCursor&>(*View().Tool()).Size() : 0, t.size);
    EXPECT_EQ(VisibleSize(), t.size);
  }
  Tools().lineWidth = 395;
  Choose(tkLine);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Tools().lineWidth, 400);
  EXPECT_FLOAT_EQ(View().Zoom(), 1);  // the wheel did not zoom
}

TEST_F(ToolsTest, ABrushOfSizeTwoWithTheRoundTipPaintsTwoByTwoInTheButtonsColour) {
  Tools().brushSize = 2;
  Tools().brushTip = 1;
  Tools().foreground = 0x0000FF;  // red
  Tools().background = 0x00FF00;  // green
  Choose(tkBrush);
  const struct { TPoint at; Qt::MouseButton button; THdrPixel colour; } clicks[] = {
      {{100, 80}, Qt::LeftButton, Px(0, 0, 1)}, {{300, 200}, Qt::RightButton, Px(0, 1, 0)}};
  for (const auto& c : clicks) {
    Stroke({c.at}, c.button);
    const TRect box{c.at.x, c.at.y, c.at.x + 2, c.at.y + 2};
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) EXPECT_TRUE(SameColor(Pixel({x, y}), c.colour)) << x << ", " << y;
    EXPECT_EQ(FirstDifference(Image(), original, box, false), "");
    EXPECT_EQ(NewestStep(), Text(txBrushTool));
    original.Assign(&Image());
  }
  EXPECT_EQ(Steps(), 2);
}

// Levels 0, 7 and 9: 3, 50 and 100 % of the way to the foreground colour, black.
TEST_F(ToolsTest, ThePressureMovesAPixelPartOfTheWay) {
  Tools().brushSize = 1;
  const struct { int level; float share; } levels[] = {{0, 0.03f}, {7, 0.5f}, {9, 1}};
  for (const auto& l : levels) {
    Tools().brushPressure = std::uint8_t(l.level);
    Choose(tkBrush);
    const TPoint at{200 + 10 * l.level, 150};
    Stroke({at});
    const THdrPixel &after = Pixel(at), &before = Original(at);
    const float way = before.b + before.g + before.r;
    ASSERT_GT(way, 0.3f);
    // The paint colour carries the pressure as its alpha byte.
    EXPECT_NEAR(1 - (after.b + after.g + after.r) / way, std::nearbyint(l.share * 255) / 255, 1e-5) << l.level;
    Choose(tkSelection);
  }
}

TEST_F(ToolsTest, AStrokeInsideAnInvertedSelectionLeavesTheSelectionsInsideUntouched) {
  TFrameImageBox& view = View();
  view.SelectAll();
  view.Selection()->SetShape(1, {200, 150, 440, 330});
  view.Selection()->SetInverted(true);
  Tools().brushSize = 30;
  Choose(tkBrush);
  Stroke({{100, 240}, {180, 235}, {300, 245}, {420, 240}, {540, 238}});
  EXPECT_EQ(Steps(), 1);
  TRect all = Image().BoundsRect();
  const THdrAlpha inside = view.SelectionMask(all, true);
  int untouched = 0, changed = 0;
  for (int y = 0; y < Image().Height(); ++y)
    for (int x = 0; x < Image().Width(); ++x)
      if (inside.Row(y)[x] == 1) (SameColor(Pixel({x, y}), Original({x, y})) ? untouched : changed) += 1;
  EXPECT_EQ(changed, 0);
  EXPECT_GT(untouched, 10000);
  EXPECT_FALSE(SameColor(Pixel({120, 240}), Original({120, 240})));  // outside the ellipse, on the stroke
  EXPECT_FALSE(SameColor(Pixel({520, 240}), Original({520, 240})));
}

// A zigzag across several tiles of the step, then a Shift click that joins the end of the
// stroke: two steps, each undone and redone exactly.
TEST_F(ToolsTest, UndoOfAStrokeRestoresEveryPixelAndRedoRepaintsIt) {
  Tools().brushSize = 40;
  Tools().brushPressure = 5;
  Choose(tkBrush);
  Stroke({{20, 20}, {150, 300}, {260, 40}, {400, 460}, {600, 100}});
  ASSERT_EQ(Steps(), 1);
  const auto* step = dynamic_cast<const TUndoDrawItem*>(Data().UndoList.Current());
  ASSERT_NE(step, nullptr);
  EXPECT_GT(step->SubList->Count(), 8);
  THdrImage painted;
  painted.Assign(&Image());
  EXPECT_NE(FirstDifference(painted, original), "");

  Stroke({{600, 300}}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(Steps(), 2);
  EXPECT_FALSE(SameColor(Pixel({600, 200}), painted.Row(200)[600]));  // on the line from (600, 100)
  Actions().Undo();
  EXPECT_EQ(FirstDifference(Image(), painted), "");
  Actions().Undo();
  EXPECT_EQ(FirstDifference(Image(), original), "");
  Actions().Redo();
  EXPECT_EQ(FirstDifference(Image(), painted), "");
}

TEST_F(ToolsTest, WhileAStrokeGoesOnTheStatusShowsItsRectangleAndNoShortcutUndoes) {
  Tools().brushSize = 10;
  Choose(tkBrush);
  Press({100, 100});
  QTest::mouseMove(&View(), At({150, 120}));
  EXPECT_EQ(form->StatusBar().Text(4).left(16).toStdString(), "96:96 => 155:125");  // the footprints' union
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Steps(), 1);
  Release({150, 120});
  EXPECT_EQ(form->StatusBar().Text(4).toStdString(), temp.Path("photo.jpg"));
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FirstDifference(Image(), original), "");
}

TEST_F(ToolsTest, TheCloneToolWithoutASourceDoesNothing) {
  Choose(tkClone);
  Stroke({{100, 100}, {200, 150}});
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(FirstDifference(Image(), original), "");
  Press({-20, 100}, Qt::LeftButton, Qt::ControlModifier);  // beside the image: still no source
  Release({-20, 100}, Qt::LeftButton, Qt::ControlModifier);
  Stroke({{100, 100}});
  EXPECT_EQ(Steps(), 0);
}

// A one-pixel square copies single pixels: the source point S is set with Ctrl, a first stroke
// at D1, a second one dragged from D2 four pixels to the right. "Fixed" always copies S;
// "Restore" starts every stroke at S; "Linked" keeps the first stroke's offset S - D1.
TEST_F(ToolsTest, TheCloneModesAcrossTwoStrokes) {
  const TPoint source{50, 60}, d1{300, 200}, d2{400, 300};
  const TPoint linked{d2.x + source.x - d1.x, d2.y + source.y - d1.y};
  const struct { int mode; TPoint second; int follows; } modes[] = {
      {cmFixed, source, 0}, {cmRestore, source, 1}, {cmLinked, linked, 1}};
  Tools().cloneSize = 1;
  Tools().cloneTip = 0;
  Tools().clonePressure = 9;
  for (const auto& m : modes) {
    Tools().cloneMode = std::uint8_t(m.mode);
    Choose(tkClone);
    original.Assign(&Image());
    Stroke({source}, Qt::LeftButton, Qt::ControlModifier);
    Stroke({d1});
    EXPECT_TRUE(SameColor(Pixel(d1), Original(source))) << m.mode;
    Stroke({d2, {d2.x + 4, d2.y}});
    for (int k = 0; k <= 4; ++k)
      EXPECT_TRUE(SameColor(Pixel({d2.x + k, d2.y}), Original({m.second.x + k * m.follows, m.second.y})))
          << m.mode << ": " << k;
    Choose(tkSelection);
  }
  EXPECT_EQ(Steps(), 6);
  EXPECT_EQ(NewestStep(), Text(txCloneTool));
}

// Shift from the press makes a drag of (10, 3) horizontal and one of (10, 8) a diagonal of
// 8 x 8; Shift pressed during a drag flips the constraint.
TEST_F(ToolsTest, TheLineToolsShiftConstraint) {
  Choose(tkLine);
  auto& line = dynamic_cast<TVirtualLine&>(*View().Tool());
  const struct { TPoint drag; Qt::KeyboardModifiers keys; TPoint end; } drags[] = {
      {{10, 3}, Qt::ShiftModifier, {10, 0}}, {{10, 8}, Qt::ShiftModifier, {8, 8}}, {{10, 3}, {}, {10, 3}}};
  const TPoint start{100, 100};
  for (const auto& d : drags) {
    Stroke({start, {start.x + d.drag.x, start.y + d.drag.y}}, Qt::LeftButton, d.keys);
    EXPECT_EQ(line.End(), (TPoint{start.x + d.end.x, start.y + d.end.y})) << d.drag.x << ", " << d.drag.y;
  }
  Press(start);
  QTest::mouseMove(&View(), At({140, 110}));
  QTest::keyPress(&View(), Qt::Key_Shift);
  EXPECT_EQ(line.End(), (TPoint{140, 100}));
  QTest::keyRelease(&View(), Qt::Key_Shift);
  EXPECT_EQ(line.End(), (TPoint{140, 110}));
  Release({140, 110});
}

// The corners of a thick diagonal's square ends reach further than seven tenths of its width.
TEST_F(ToolsTest, UndoOfAThickDiagonalLineRestoresEveryPixel) {
  Tools().lineWidth = 195;
  Tools().lineStyle = 0;
  Choose(tkLine);
  Stroke({{150, 350}, {350, 150}}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(Steps(), 1);
  ASSERT_NE(FirstDifference(Image(), original), "");
  Actions().Undo();
  EXPECT_EQ(FirstDifference(Image(), original), "");
}

// One kind-6 step over the line's box grown by the reach of its ends; nothing beyond it changes.
// A drag of 3 x 3 screen pixels and an Escape draw nothing.
TEST_F(ToolsTest, ALineIsOneStepOfItsOwnRectangle) {
  Tools().lineWidth = 5;
  Tools().lineStyle = 1;
  Tools().foreground = 0xFFFFFF;
  Choose(tkLine);
  Stroke({{200, 100}, {320, 140}}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(NewestStep(), Text(txLineTool));
  EXPECT_EQ(Data().CurrentStepKind(), skGivenRect);
  const TRect rect = LineToolRect({200, 100}, {320, 100}, 5);
  EXPECT_EQ(Data().CurrentStep()->Bounds(), rect);
  EXPECT_EQ(FirstDifference(Image(), original, rect, false), "");
  EXPECT_TRUE(SameColor(Pixel({260, 100}), Px(1, 1, 1)));
  EXPECT_TRUE(SameColor(Pixel({320, 140}), Original({320, 140})));

  Stroke({{100, 300}, {103, 303}});
  Press({100, 300});
  QTest::mouseMove(&View(), At({200, 300}));
  QTest::keyClick(&View(), Qt::Key_Escape);
  Release({200, 300});
  EXPECT_EQ(Steps(), 1);
  Stroke({{100, 300}, {104, 301}});  // four pixels draw
  EXPECT_EQ(Steps(), 2);
}

// Fast is 8 times the mouse; the arrows scroll by the factor.
TEST_F(ToolsTest, TheScrollToolDragsTheImageByItsSpeed) {
  Tools().scrollSpeed = 2;
  View().SetZoom(4);
  Choose(tkScroll);
  View().SetScroll(400, 400);
  const QPoint middle = View().ViewportRect().center();
  QTest::mousePress(&View(), Qt::LeftButton, {}, middle);
  QTest::mouseMove(&View(), middle + QPoint(-5, -3));
  QTest::mouseRelease(&View(), Qt::LeftButton, {}, middle + QPoint(-5, -3));
  EXPECT_EQ(View().ScrollX(), 440);
  EXPECT_EQ(View().ScrollY(), 424);
  QTest::keyClick(&View(), Qt::Key_Left);
  EXPECT_EQ(View().ScrollX(), 432);
  QTest::keyClick(&View(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(View().ScrollY(), 360);
}

}  // namespace
