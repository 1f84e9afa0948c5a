/*
 * Implements the line tool. MouseDown starts a drag at the image pixel under the mouse, MouseMove
 * moves the end point, and MouseUp either finishes the line or drops it. While dragging, Shift
 * toggles the constraint on both press and release, and Escape cancels the line. During the drag
 * the footprint is hidden and a preview outline of the line's on-screen width is drawn instead.
 * Each end move reports teMoved, a finished line reports teFinished, and a cancelled one reports
 * teCancelled.
 */
#include "editor/VirtLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "process/Shapes.h"
#include "process/ToolLine.h"

namespace {

constexpr int DragLimit = 3;  // screen pixels: no larger line draws nothing

}  // namespace

TVirtualLine::TVirtualLine(THdrImageBox& view) : TVirtualCursor(view) {}

TRect TVirtualLine::CurrentRect() const {
  const TRect box = NormalizeRect(start, end);
  // The right and bottom edges are exclusive: start (5,8) and end (2,3) give {2, 3, 6, 9}.
  return {box.left, box.top, box.right + 1, box.bottom + 1};
}

// The preview's outline, as wide on screen as the line in the image.
TRect TVirtualLine::PaintArea() const {
  TRect area = TVirtualCursor::PaintArea();
  // For example, size 10 at zoom 2 grows the area by ceil(14) + 3 = 17 screen pixels.
  if (dragging) UnionRect(area, area, GrownOnScreen(CurrentRect(), int(std::ceil(Size() * ImageView().Zoom() * 0.7)) + 3));
  return area;
}

void TVirtualLine::Paint(const TRaster32& bitmap, const TRect& clip) {
  TVirtualCursor::Paint(bitmap, clip);
  if (!dragging) return;
  const auto from = OnBitmap({float(start.x), float(start.y)}), to = OnBitmap({float(end.x), float(end.y)});
  const int width = std::max(1, int(std::lrint(Size() * ImageView().Zoom())));
  // Under two screen pixels wide, a single stroked segment stands in for the outline.
  if (width == 1) {
    const TPointF line[] = {from, to};
    StrokeOverlay(bitmap, clip, line, false, true);
    return;
  }
  const std::array<TPointF, 4> outline = ThickSegmentOutline(width, from.x, from.y, to.x, to.y);
  StrokeOverlay(bitmap, clip, outline, true, true);
}

void TVirtualLine::Follow(TPoint mouseImage) {
  lastMouse = mouseImage;
  // lastMouse is kept so that FlipConstraint can recompute the end point without a mouse event.
  const TPoint moved = constrain ? ConstrainedEnd(start, mouseImage) : mouseImage;
  // Nothing is repainted or reported while the end point stays on the same pixel.
  if (moved == end) return;
  end = moved;
  Changed();
  ImageView().NotifyTool(*this, teMoved);
}

void TVirtualLine::FlipConstraint() {
  constrain = !constrain;
  Follow(lastMouse);
}

bool TVirtualLine::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton || dragging) return true;
  start = end = lastMouse = mouse.image;
  // Shift held at the press starts the drag constrained; Shift key events then flip the
  // constraint.
  constrain = mouse.modifiers & Qt::ShiftModifier;
  dragging = true;
  ShowFootprint(false);
  return true;
}

bool TVirtualLine::MouseMove(const TViewMouse& mouse) {
  TVirtualCursor::MouseMove(mouse);
  if (!dragging) return false;
  Follow(mouse.image);
  return true;
}

bool TVirtualLine::MouseUp(const TViewMouse& mouse) {
  if (!dragging || mouse.button != Qt::LeftButton) return dragging;
  const QPoint a = ImageView().ImageToScreen(start), b = ImageView().ImageToScreen(end);
  // The check is done on screen, so at zoom 8 a drag of one image pixel (8 screen pixels) draws a
  // line, while at zoom 1 a drag of 3 pixels is dropped.
  if (std::abs(a.x() - b.x()) <= DragLimit && std::abs(a.y() - b.y()) <= DragLimit) {
    Cancel();
    return true;
  }
  dragging = false;
  ShowFootprint(true);
  ImageView().NotifyTool(*this, teFinished);
  return true;
}

// Double clicks are swallowed so they start nothing during or after a drag.
bool TVirtualLine::DoubleClick(const TViewMouse&) { return true; }

bool TVirtualLine::KeyDown(QKeyEvent& key) {
  if (!dragging) return false;
  if (key.key() == Qt::Key_Escape) Cancel();
  else if (key.key() == Qt::Key_Shift) FlipConstraint();
  else return false;
  return true;
}

bool TVirtualLine::KeyUp(QKeyEvent& key) {
  // Shift flips the constraint on press and again on release, so holding it during a drag inverts
  // the state only while it is held.
  if (!dragging || key.key() != Qt::Key_Shift) return false;
  FlipConstraint();
  return true;
}

void TVirtualLine::Cancel() {
  if (!dragging) return;
  dragging = false;
  ShowFootprint(true);
  ImageView().NotifyTool(*this, teCancelled);
}
