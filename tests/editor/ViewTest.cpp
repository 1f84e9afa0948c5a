/*
 * Checks the image view's display: the automatic zoom, how pixel values become screen colours, the
 * grid, zoom keys, scroll bars, partial repaints after scrolling, the picker while locked, and the
 * order of overlays. Each test builds its own image, attaches it with SetImage, shows the view at
 * a chosen size through ShowSized and reads the painted result back with Grabbed. Every test
 * shares the fixture's margin of 12. TMarker is a small overlay that logs which presses reach it
 * and paints a fixed green strip, so one test can see both the order in which overlays take input
 * and what they paint.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "EditorFixtures.h"
#include "process/ViewRaster.h"

namespace {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { view.SetMargin(12); }
  THdrImageBox view;
};

// A 100 x 100 image in an 800 x 600 view stays at 100 % and lands at ((800 - 100) / 2, (600 - 100)
// / 2) = (350, 250).
TEST_F(ViewTest, AutomaticZoomOfASmallImageStaysAtOneHundredPercent) {
  THdrImage image(100, 100);
  view.SetImage(&image, false);
  ShowSized(view, 800, 600);
  EXPECT_TRUE(view.AutoZoom());
  EXPECT_FLOAT_EQ(view.Zoom(), 1);
  EXPECT_EQ(view.ImageScreenRect(), QRect(350, 250, 100, 100));  // centred
}

TEST_F(ViewTest, PixelsOnScreenFollowTheDisplayRule) {
  THdrImage image(20, 10);
  image.FillRect({0, 0, 10, 10}, Px(1.7f, 0.5f, -1, 0.999f));
  image.FillRect({10, 0, 20, 10}, Px(0, 0, 0, 0.25f));
  view.SetImage(&image, true);
  ShowSized(view, 200, 100);
  const QRect at = view.ImageScreenRect();
  const QImage shown = Grabbed(view);
  EXPECT_EQ(shown.pixel(at.left() + 2, at.top() + 2), qRgb(0, 128, 255));  // 0.999 is opaque, 1.7 is 255
  // A quarter of black over white gives 255 × 0.75 = 191.25, so 191.
  EXPECT_EQ(qBlue(shown.pixel(at.left() + 12, at.top() + 9)), 191);        // a quarter black over white
  EXPECT_EQ(qBlue(shown.pixel(at.left() + 12, at.top() + 2)), 146);        // and over grey
}

// At 10 % the 1000-pixel image is 100 screen pixels wide, and a 50-pixel grid lands every 5 screen
// pixels, at each x where x % 5 is 0.
TEST_F(ViewTest, GridAtTenPercentAndTheTruncatedSpacing) {
  THdrImage image(1000, 400);
  view.SetImage(&image, false);
  view.ShowGrid(true);
  ASSERT_TRUE(view.SetGrid(50, guPixels, 96));
  view.SetZoomKeeping(0.1f, {500, 200});
  ShowSized(view, 300, 200);
  const QRect at = view.ImageScreenRect();
  ASSERT_EQ(at.width(), 100);
  const QImage shown = Grabbed(view);
  for (int x = 0; x < 100; ++x)
    EXPECT_EQ(shown.pixel(at.left() + x, at.top() + 2), x % 5 == 0 ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0, 0, 0)) << x;
  ASSERT_TRUE(view.SetGrid(35, guPixels, 96));
  const QImage without = Grabbed(view);
  EXPECT_EQ(without.pixel(at.left() + 7, at.top() + 1), qRgb(0, 0, 0));  // 3.5 pixels apart: no grid
  EXPECT_FALSE(view.SetGrid(1.5, guPixels, 96));                         // less than 2 pixels: refused
}

// The automatic zoom of 400 x 300 in 200 x 150 is below 1, so "=" has to zoom in to reach 100 %
// and switches the automatic zoom off.
TEST_F(ViewTest, ZoomKeysStepAndKeepTheCentre) {
  THdrImage image(400, 300);
  view.SetImage(&image, false);
  ShowSized(view, 200, 150);
  ASSERT_LT(view.Zoom(), 1);
  QTest::keyClick(&view, Qt::Key_Equal, Qt::NoModifier);
  EXPECT_FLOAT_EQ(view.Zoom(), 1);
  EXPECT_FALSE(view.AutoZoom());
  // the centre was taken at 42 %, where a screen pixel covers more than two image pixels
  const TPoint centre = view.ScreenToImage(view.ViewportRect().center());
  EXPECT_NEAR(centre.x, 200, 5);
  EXPECT_NEAR(centre.y, 150, 5);
  // The keys below are "+" to 200 %, "/" to the least zoom of 10 %, "*" to the most of 1600 %, and
  // "0" back to automatic.
  QTest::keyClick(&view, Qt::Key_Plus, Qt::NoModifier);
  EXPECT_FLOAT_EQ(view.Zoom(), 2);
  QTest::keyClick(&view, Qt::Key_Slash, Qt::NoModifier);
  EXPECT_FLOAT_EQ(view.Zoom(), 0.1f);
  EXPECT_FALSE(view.CanZoomOut());
  QTest::keyClick(&view, Qt::Key_Asterisk, Qt::NoModifier);
  EXPECT_FLOAT_EQ(view.Zoom(), 16);
  EXPECT_FALSE(view.CanZoomIn());
  QTest::keyClick(&view, Qt::Key_0, Qt::NoModifier);
  EXPECT_TRUE(view.AutoZoom());
}

// At zoom 1 the 300-pixel width overflows the 200-pixel view but the 100-pixel height fits, so
// only a horizontal bar appears and it takes 12 pixels of height; at 0.5 the image is 150 x 50 and
// fits, so no bar appears.
TEST_F(ViewTest, ScrollBarsOnlyWhenTheZoomedImageDoesNotFit) {
  THdrImage image(300, 100);
  view.SetImage(&image, false);
  ShowSized(view, 200, 200);
  view.SetZoom(1);
  EXPECT_EQ(view.ViewportRect().height(), 200 - 12);  // a horizontal bar only
  EXPECT_EQ(view.ViewportRect().width(), 200);
  view.SetZoom(0.5f);
  EXPECT_EQ(view.ViewportRect(), QRect(0, 0, 200, 200));
}

// Pixels changed behind the view's back show only where the view paints again.
TEST_F(ViewTest, ScrollingPaintsOnlyTheBandThatComesIntoView) {
  // The view paints black and is grabbed, then the image turns white without the view being told.
  // Scrolling by 16 copies the old black pixels up and paints only the 16 new rows at the bottom.
  THdrImage image(400, 400);
  image.FillRect(image.BoundsRect(), Px(0, 0, 0, 1));
  view.SetImage(&image, false);
  ShowSized(view, 200, 200);
  view.SetZoom(1);
  view.SetScroll(0, 100);  // away from the margin, whose scrolling changes the visible size
  Grabbed(view);
  image.FillRect(image.BoundsRect(), Px(1, 1, 1, 1));
  view.ScrollBy(0, 16);
  const QImage shown = Grabbed(view);
  const QRect viewport = view.ViewportRect();
  EXPECT_EQ(shown.pixel(100, viewport.bottom() - 20), qRgb(0, 0, 0));     // moved, not painted
  EXPECT_EQ(shown.pixel(100, viewport.bottom() - 4), qRgb(255, 255, 255));  // the new band
}

// Unlocked clicks do not reach the picker; locked ones report image coordinates, and only clicks
// on the image count.
TEST_F(ViewTest, PickerAnswersClicksOnlyWhileLocked) {
  THdrImage image(50, 50);
  view.SetImage(&image, false);
  ShowSized(view, 200, 200);
  std::vector<TPoint> picked;
  view.OnPickerClick = [&](TPoint p) { picked.push_back(p); };
  const QPoint inside = view.ImageToScreen({10, 20}) + QPoint(0, 0);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_TRUE(picked.empty());
  view.SetLocked(true);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // outside the image
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].x, 10);
  EXPECT_EQ(picked[0].y, 20);
}

// An overlay that takes presses and draws a square, to see the order of input and painting.
class TMarker : public TVirtualChild {
 public:
  // log is held by reference and must outlive the marker; the test declares it before the markers.
  TMarker(THdrVirtualBox& view, bool takes, std::vector<int>& log, int id)
      : TVirtualChild(view), takes(takes), log(log), id(id) {}
  // Logs every press it is offered and returns takes, which says whether it keeps the press or
  // lets it pass on.
  bool MouseDown(const TViewMouse&) override {
    log.push_back(id);
    return takes;
  }
  TRect PaintArea() const override { return {0, 0, 4, 4}; }
  // Writes opaque green, 0xFF00FF00 as ARGB, into the first pixel of each of the first four rows
  // and ignores the rectangle it is given.
  void Paint(const TRaster32& bitmap, const TRect&) override {
    for (int y = 0; y < 4; ++y) reinterpret_cast<std::uint32_t*>(bitmap.bits + y * bitmap.stride)[0] = 0xFF00FF00u;
  }
  bool takes;
  std::vector<int>& log;
  int id;
};

// Both markers take part, and first returns true from MouseDown while second returns false.
TEST_F(ViewTest, OverlaysTakeInputLastFirstAndPaintOverTheImage) {
  THdrImage image(50, 50);
  view.SetImage(&image, false);
  view.SetZoom(1);
  ShowSized(view, 100, 100);
  std::vector<int> log;
  TMarker first(view, true, log, 1), second(view, false, log, 2);
  second.Changed();
  const QPoint at = view.ImageToScreen({5, 5});
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
  // The newer overlay, second, is asked first; because it returns false, the press goes on to
  // first.
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  second.SetActive(false);
  view.SetLocked(true);
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(log.size(), 2u);  // a locked view passes nothing on
  const QImage shown = Grabbed(view);
  // Image pixel (0, 2) lies in the marker's green strip, so the overlay's paint covers the image
  // there.
  EXPECT_EQ(shown.pixel(view.ImageToScreen({0, 2})), qRgb(0, 255, 0));
}

}  // namespace
