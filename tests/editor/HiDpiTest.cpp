// The editor at the scale factor the test runs under (ctest runs these at 1, 1.5 and 2 through
// QT_SCALE_FACTOR): the window fits its screen, every side-panel control can be reached, and
// 100 % shows one image pixel per device pixel.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <tuple>

#include "EditorFixtures.h"
#include "MainWindowFixture.h"
#include "editor/SidePanel.h"
#include "editor/WindowPlacement.h"
#include "widgets/VerticalScroller.h"

namespace {

// Each pixel tells where it lies: red counts columns, green rows, in steps of whole bytes.
void PaintPositions(THdrImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.Row(y)[x] = Px(200 / 255.0f, y * 5 / 255.0f, x * 3 / 255.0f);
}

QRgb PositionColour(int x, int y) { return qRgb(x * 3, y * 5, 200); }

class HiDpiViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaintPositions(image);
    view.SetMargin(12);
  }
  void TearDown() override { THdrImageBox::SetDotForDot(true); }
  double Ratio() const { return view.devicePixelRatioF(); }
  // The image point a zoom or a scroll puts at the centre.
  TPoint Centre() const { return view.ScreenToImage({view.ViewportRect().width() / 2, view.ViewportRect().height() / 2}); }
  THdrImage image{64, 48};
  THdrImageBox view;
};

TEST_F(HiDpiViewTest, AtOneHundredPercentEachImagePixelIsOneDevicePixel) {
  view.SetImage(&image, false);
  view.SetZoom(1);
  ShowSized(view, 200, 150);
  const QImage shown = Grabbed(view);
  ASSERT_EQ(shown.size(), QSize(view.Mapping().DeviceLength(200), view.Mapping().DeviceLength(150)));
  const QRect at = view.ImageScreenRect();
  ASSERT_EQ(at.size(), QSize(64, 48));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(shown.pixel(at.left() + x, at.top() + y), PositionColour(x, y)) << x << "," << y << " at " << Ratio();
  // Nothing of the picture beyond its 64 x 48 pixels.
  const int middleRow = at.top() + 24;
  for (int x : {at.left() - 1, at.right() + 1}) EXPECT_NE(qBlue(shown.pixel(x, middleRow)), 200) << x;
  for (int y : {at.top() - 1, at.bottom() + 1}) EXPECT_NE(qBlue(shown.pixel(at.left() + 32, y)), 200) << y;
  EXPECT_FLOAT_EQ(view.Zoom(), 1);  // what the status bar shows as 100 %
}

// Off, 100 % means one logical pixel per image pixel, which the platform enlarges.
TEST_F(HiDpiViewTest, TheSettingOffKeepsLogicalPixels) {
  for (const bool dotForDot : {true, false}) {
    THdrImageBox::SetDotForDot(dotForDot);
    THdrImageBox other;
    other.SetImage(&image, false);
    other.SetZoom(1);
    ShowSized(other, 200, 150);
    const QImage shown = Grabbed(other);
    const int row = int(std::lrint(shown.height() / 2.0));
    int covered = 0;
    for (int x = 0; x < shown.width(); ++x) covered += qBlue(shown.pixel(x, row)) == 200;
    const int expected = dotForDot ? 64 : int(std::lrint(64 * other.devicePixelRatioF()));
    EXPECT_NEAR(covered, expected, dotForDot ? 0 : 1) << "dot for dot " << dotForDot;
  }
}

TEST_F(HiDpiViewTest, ImageToScreenAndBackRoundTripsAtEveryZoom) {
  view.SetImage(&image, false);
  ShowSized(view, 300, 200);
  for (const float zoom : {0.25f, 0.333f, 0.5f, 0.666f, 1.0f, 2.0f, 3.0f, 8.0f}) {  // steps of the zoom
    view.SetZoom(zoom);
    view.SetScroll(7, 5);
    for (int y = 0; y <= 48; y += 12)
      for (int x = 0; x <= 60; x += 12) {
        const QPoint screen = view.ImageToScreen({x, y});
        EXPECT_EQ(view.ScreenToImage(screen), (TPoint{x, y})) << zoom << " at " << Ratio();
        EXPECT_EQ(view.ScreenAt(view.LogicalAt(screen)), screen) << zoom << " at " << Ratio();
      }
  }
}

// A move to a screen of another scale reaches the view as a screen change; here the scale
// the view maps with changes through the setting instead, as the offscreen screen keeps its.
TEST_F(HiDpiViewTest, AChangeOfScaleKeepsTheCentreAndRemakesTheBitmap) {
  view.SetImage(&image, false);
  ShowSized(view, 120, 90);
  view.SetZoomKeeping(4, {30, 20});
  ASSERT_EQ(Centre(), (TPoint{30, 20}));
  THdrImageBox::SetDotForDot(false);
  QEvent moved(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(&view, &moved);
  EXPECT_EQ(view.Mapping().ratio, 1);
  EXPECT_EQ(Centre(), (TPoint{30, 20}));
  const QImage shown = Grabbed(view);
  const QPoint at = view.ImageToScreen({30, 20});
  // One image pixel is now four logical pixels, four times the ratio in device pixels; where
  // the platform enlarges by a fractional ratio, the blocks' edges may move by a pixel.
  const double side = 4 * Ratio();
  const QPointF middle = QPointF(at) * Ratio() + QPointF(side / 2, side / 2);
  for (const auto& [dx, dy, pixel] : {std::tuple{0, 0, TPoint{30, 20}}, {1, 0, {31, 20}}, {0, 1, {30, 21}}}) {
    const QPoint probe = (middle + QPointF(dx * side, dy * side)).toPoint();
    EXPECT_EQ(shown.pixel(probe), PositionColour(pixel.x, pixel.y)) << dx << "," << dy << " at " << Ratio();
  }
}

// What the mouse tools see: the pixel under a logical position, fractional at 1.5.
TEST_F(HiDpiViewTest, TheMouseReachesEveryImagePixelAtOneHundredPercent) {
  view.SetImage(&image, false);
  view.SetZoom(1);
  ShowSized(view, 200, 150);
  TPoint reached{-1, -1};
  view.OnMouseMoved = [&reached](TPoint p) { reached = p; };
  for (int x = 0; x < 64; x += 7) {
    const QPoint device = view.ImageToScreen({x, x / 2});
    const QPointF logical = view.LogicalAt(device) + QPointF(0.5, 0.5) / Ratio();
    QMouseEvent move(QEvent::MouseMove, logical, view.mapToGlobal(logical), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(reached, (TPoint{x, x / 2})) << "at " << Ratio();
  }
}

// Grid lines fall on image pixel boundaries: every tenth pixel's first column at 200 %.
TEST_F(HiDpiViewTest, TheGridLiesOnImagePixelBoundaries) {
  view.SetImage(&image, false);
  view.SetZoom(2);
  view.SetGrid(10, guPixels, 96);
  view.ShowGrid(true);
  ShowSized(view, 200, 150);
  const QImage shown = Grabbed(view);
  const QRect at = view.ImageScreenRect();
  const int row = at.top() + 13;
  for (int x = 10; x < 64; x += 10) {
    const int column = view.ImageToScreen({x, 0}).x();
    EXPECT_EQ(shown.pixel(column, row), qRgb(0xC0, 0xC0, 0xC0)) << x << " at " << Ratio();
    EXPECT_EQ(shown.pixel(column - 1, row), PositionColour(x - 1, 6)) << x << " at " << Ratio();
    EXPECT_EQ(shown.pixel(column + 1, row), PositionColour(x, 6)) << x << " at " << Ratio();
  }
}

// The selection's outline (three device pixels wide) is centred on the device column where its
// left edge's image pixels begin, at every factor; rows clear of the handles.
TEST_F(HiDpiViewTest, TheSelectionOutlineLiesOnImagePixelBoundaries) {
  view.SetImage(&image, false);
  view.SetZoom(2);
  ShowSized(view, 200, 150);
  view.SelectAll();
  view.Selection()->SetShape(0, {10, 8, 40, 30});
  view.RepaintImageRect(image.BoundsRect());
  const QImage shown = Grabbed(view);
  auto outline = [&](QPoint p) {
    const TPoint under = view.ScreenToImage(p);
    return shown.pixel(p) != PositionColour(under.x, under.y);
  };
  for (const int y : {13, 24}) {
    const QPoint edge = view.ImageToScreen({10, y}) + QPoint(0, 1);
    for (int dx = -2; dx <= 2; ++dx)
      EXPECT_EQ(outline(edge + QPoint(dx, 0)), std::abs(dx) <= 1) << "row " << y << ", column " << dx << " at " << Ratio();
  }
}

class HiDpiWindowTest : public MainWindowTest {
 protected:
  TVerticalScroller& Scroller() { return *form->findChild<TVerticalScroller*>(); }
  // The side panel's controls that lie outside the scroller's visible part; with scroll, each
  // is scrolled to first.
  std::vector<std::string> ControlsOutside(bool scroll) {
    TVerticalScroller& scroller = Scroller();
    std::vector<std::string> outside;
    for (QWidget* control : scroller.widget()->findChildren<QWidget*>()) {
      const bool leaf = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
      if (!leaf || !control->isVisibleTo(scroller.widget())) continue;
      if (scroll) scroller.ensureWidgetVisible(control, 0, 0);
      QApplication::processEvents();
      const QRect at(control->mapTo(scroller.viewport(), QPoint(0, 0)), control->size());
      if (!scroller.viewport()->rect().contains(at))
        outside.push_back(QString("%1x%2 at %3,%4").arg(at.width()).arg(at.height()).arg(at.left()).arg(at.top()).toStdString());
    }
    return outside;
  }
};

TEST_F(HiDpiWindowTest, TheWindowNeverExceedsItsScreen) {
  const QRect area = form->screen()->availableGeometry();
  form.reset();
  for (const std::optional<TRect>& stored : {std::optional<TRect>{}, std::optional<TRect>{TRect{-50, -50, 4000, 3000}}}) {
    TSettings settings;
    settings.position = stored;
    TFrmMain window(settings, nullptr);
    window.show();
    QApplication::processEvents();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
  }
}

// 2560 x 1600 at scale 2 leaves 1280 x 800 logical pixels; the sections shown by default, and
// all of them.
TEST_F(HiDpiWindowTest, AtTheDefaultSizeOfALaptopScreenEverySectionShowsWithoutScrolling) {
  const TRect placed = DefaultWindowRect({0, 0, 1280, 800});
  form->resize(placed.Width(), placed.Height());
  auto& panel = static_cast<TSidePanel&>(*Scroller().widget());
  for (const int sections : {DefaultToolWindows, 0x3F}) {
    panel.SetSections(sections);
    QApplication::processEvents();
    EXPECT_FALSE(Scroller().verticalScrollBar()->isVisible()) << sections;
    EXPECT_EQ(ControlsOutside(false), std::vector<std::string>{}) << sections;
  }
}

TEST_F(HiDpiWindowTest, InAShortWindowThePanelScrollsToEveryControlAndKeepsItsWidth) {
  const int panelWidth = Scroller().widget()->width();
  form->setMinimumSize(0, 0);
  form->resize(900, 380);  // room for the menu, the tallest section, but not for all
  QApplication::processEvents();
  EXPECT_TRUE(Scroller().verticalScrollBar()->isVisible());
  QApplication::processEvents();  // the bar's arrival widens the scroller in a second layout
  EXPECT_EQ(Scroller().widget()->width(), panelWidth);
  EXPECT_EQ(Scroller().viewport()->width(), panelWidth);
  EXPECT_FALSE(ControlsOutside(false).empty());
  EXPECT_EQ(ControlsOutside(true), std::vector<std::string>{});
}

}  // namespace
