/*
 * Provides the footprint cursor shared by the line, brush and clone tools. MouseMove and
 * MouseLeave record the mouse's screen position and call Changed so the view repaints PaintArea.
 * While the footprint overlaps the image, Paint outlines it as a square or an ellipse on the
 * view's bitmap and SetCursorAt hides the system cursor. When the footprint is small on screen,
 * ticks are added around it. Derived tools extend PaintArea and Paint and call these base versions
 * first.
 */
#include "editor/VirtCursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "process/Footprint.h"
#include "process/Shapes.h"

namespace {

constexpr int TickSpan = 12;   // screen pixels: ticks show around footprints smaller than twice this
constexpr int TickGap = 4;     // between the footprint and its ticks
constexpr int OutlineReach = 3;  // the overlay line's thickness around its path

}  // namespace

TVirtualCursor::TVirtualCursor(THdrImageBox& view) : TVirtualChild(view), imageView(view) {}

void TVirtualCursor::SetSize(int value) {
  size = std::max(value, 1);
  Changed();
}

void TVirtualCursor::SetTip(int value) {
  // Values above 4 fall back to the square tip; any other value is kept as given.
  tip = value > 4 ? btSquare : value;
  Changed();
}

bool TVirtualCursor::HasMouse() const { return hasMouse; }

TPoint TVirtualCursor::MouseImage() const { return imageView.ScreenToImage(mouse); }

void TVirtualCursor::ShowFootprint(bool on) {
  footprintShown = on;
  Changed();
}

TPointF TVirtualCursor::OnBitmap(TPointF image) const {
  // ImageToBitmap places pixels by their edges, so pixel 3's centre is passed as 3.5 and the
  // result is moved back by half a pixel.
  const TPointF p = imageView.ImageToBitmap({image.x + 0.5f, image.y + 0.5f});
  return {p.x - 0.5f, p.y - 0.5f};
}

TRect TVirtualCursor::GrownOnScreen(const TRect& imageArea, int reach) const {
  // For example, a reach of 15 screen pixels at zoom 4 gives ceil(3.75) + 1 = 5 image pixels; the
  // extra pixel absorbs rounding.
  const int grow = int(std::ceil(reach / imageView.Zoom())) + 1;
  return InflateRect(imageArea, grow, grow);
}

bool TVirtualCursor::FootprintShownAt(QPoint screen) const {
  const THdrImage* image = imageView.Image();
  TRect inside;
  // A footprint that lies partly outside the image still shows, as long as it overlaps the image
  // by at least one pixel.
  return footprintShown && image &&
         IntersectRect(inside, FootprintAt(imageView.ScreenToImage(screen)), image->BoundsRect());
}

// Ticks reach arm pixels beyond each side; none when that is 3 or less.
int TVirtualCursor::TickArm(int onScreenSize) const {
  // With OnScreen(TickSpan) at 12, a footprint 10 pixels wide gives (24 - 10 + 1) / 2 = 7. A
  // footprint 20 wide gives 2, which becomes 0, so no ticks are drawn.
  const int arm = (2 * imageView.OnScreen(TickSpan) - onScreenSize + 1) / 2;
  return arm > 3 ? arm : 0;
}

TRect TVirtualCursor::PaintArea() const {
  if (!hasMouse || !FootprintShownAt(mouse)) return {};
  // TickArm(0) is the largest arm any footprint can get, so the area covers the ticks whatever the
  // footprint's size.
  return GrownOnScreen(FootprintAt(MouseImage()), TickArm(0) + OutlineReach);
}

void TVirtualCursor::Paint(const TRaster32& bitmap, const TRect& clip) {
  if (hasMouse && FootprintShownAt(mouse)) PaintFootprint(bitmap, clip);
}

void TVirtualCursor::PaintFootprint(const TRaster32& bitmap, const TRect& clip) const {
  const TRect r = FootprintAt(MouseImage());
  const TPointF a = imageView.ImageToBitmap({float(r.left), float(r.top)});
  const TPointF b = imageView.ImageToBitmap({float(r.right), float(r.bottom)});
  // At least one pixel on screen.
  const TShapeBox box{a.x, a.y, std::max(a.x, b.x - 1), std::max(a.y, b.y - 1)};
  std::vector<TPointF> outline;
  if (tip == btRound) {
    TShapeData ellipse;
    ellipse.kind = skEllipse;
    ShapeOutline(ellipse, box, outline);
  } else {
    outline = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
  }
  StrokeOverlay(bitmap, clip, outline, true, true);
  // The box width is measured in bitmap pixels, and the +1 counts both edge pixels.
  const int arm = TickArm(int(std::lrint(box.x2 - box.x1)) + 1);
  if (arm == 0) return;
  const float cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
  const TPointF ticks[] = {{box.x1 - TickGap, cy}, {box.x1 - arm, cy}, {box.x2 + TickGap, cy}, {box.x2 + arm, cy},
                           {cx, box.y1 - TickGap}, {cx, box.y1 - arm}, {cx, box.y2 + TickGap}, {cx, box.y2 + arm}};
  StrokeOverlaySegments(bitmap, clip, ticks);
}

bool TVirtualCursor::SetCursorAt(const TViewMouse& at) {
  // Over a shown footprint the outline stands in for the pointer; elsewhere the cross cursor
  // shows.
  imageView.setCursor(FootprintShownAt(at.screen) ? Qt::BlankCursor : Qt::CrossCursor);
  return true;
}

bool TVirtualCursor::MouseMove(const TViewMouse& at) {
  mouse = at.screen;
  hasMouse = true;
  Changed();
  // Returning false lets other handlers see the move as well.
  return false;
}

bool TVirtualCursor::MouseLeave() {
  hasMouse = false;
  Changed();
  return false;
}
