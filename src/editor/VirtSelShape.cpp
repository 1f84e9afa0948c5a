/*
 * Draws a new selection with press, drag and release over the image view. MouseDown fixes the
 * anchor at a clamped, grid-snapped image point and deactivates the current selection. Each
 * MouseMove passes the placed point to Update, which builds the rectangle with Spanned and
 * repaints and notifies the view only when the rectangle changed. MouseUp hands the rectangle to
 * the view's CompleteSelection, or cancels when it is too small on screen. Pressing or releasing
 * Shift during the drag toggles the square constraint and re-spans from the last point, and Escape
 * cancels.
 */
#include "editor/VirtSelShape.h"

#include <algorithm>
#include <cmath>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "editor/VirtSelCtrl.h"
#include "process/Shapes.h"

namespace {

constexpr int DragLimit = 3;   // screen pixels: no larger drag makes no selection
// Arm length of the centre cross, converted by the view's OnScreen before painting.
constexpr int CrossArm = 4;
// The centre cross is painted only when both sides of the outline, in bitmap pixels, reach this
// length after OnScreen.
constexpr int CrossFrom = 13;

}  // namespace

TVirtualSelShape::TVirtualSelShape(THdrImageBox& view, int kind) : TVirtualChild(view), imageView(view), kind(kind) {}

// Clamped into the image (its right and bottom edges included) and snapped to the grid.
TPoint TVirtualSelShape::Placed(TPoint p) const {
  const THdrImage* image = imageView.Image();
  // Without an image the point comes back unclamped and unsnapped.
  if (!image) return p;
  return imageView.SnapPoint({std::clamp(p.x, 0, int(image->Width())), std::clamp(p.y, 0, int(image->Height()))});
}

TRect TVirtualSelShape::Spanned(TPoint p) const {
  if (constrain) {
    // Constraint: the shorter distance becomes both sides, and each side keeps its direction.
    // Anchor (10,10) with p (40,20) gives side 10 and p (20,20).
    const int side = std::min(std::abs(p.x - anchor.x), std::abs(p.y - anchor.y));
    p = {anchor.x + (p.x < anchor.x ? -side : side), anchor.y + (p.y < anchor.y ? -side : side)};
  }
  // From the centre, the anchor is the middle, so the opposite corner is p mirrored through it.
  // Anchor (50,50) with p (60,70) gives from (40,30) and the rectangle (40,30,60,70).
  const TPoint from = fromCentre ? TPoint{2 * anchor.x - p.x, 2 * anchor.y - p.y} : anchor;
  TRect spanned{std::min(from.x, p.x), std::min(from.y, p.y), std::max(from.x, p.x), std::max(from.y, p.y)};
  // Drawn from the centre, the mirrored corner may leave the image.
  if (const THdrImage* image = imageView.Image()) IntersectRect(spanned, spanned, image->BoundsRect());
  return spanned;
}

void TVirtualSelShape::Update(TPoint point) {
  // Kept before the equality test so that a Shift toggle can re-span from the pointer's last
  // place.
  last = point;
  const TRect spanned = Spanned(point);
  // An unchanged rectangle neither repaints nor notifies, so moves that keep the same rectangle
  // cost nothing.
  if (spanned.left == rect.left && spanned.top == rect.top && spanned.right == rect.right &&
      spanned.bottom == rect.bottom)
    return;
  rect = spanned;
  Changed();
  imageView.NotifySelection(seChanged, rect);
}

TRect TVirtualSelShape::PaintArea() const {
  // While dragging, the rectangle is grown by 3 screen pixels expressed in image pixels, rounded
  // up, plus one: zoom 0.5 gives 7 and zoom 4 gives 2. It is empty otherwise, so Changed after the
  // drag only erases the outline.
  return dragging ? InflateRect(rect, int(std::ceil(3 / imageView.Zoom())) + 1, int(std::ceil(3 / imageView.Zoom())) + 1)
                  : TRect{};
}

void TVirtualSelShape::Paint(const TRaster32& bitmap, const TRect& clip) {
  if (!dragging) return;
  const TPointF a = imageView.ImageToBitmap({float(rect.left), float(rect.top)});
  const TPointF b = imageView.ImageToBitmap({float(rect.right), float(rect.bottom)});
  TShapeData shape;
  shape.kind = kind;
  std::vector<TPointF> points;
  // b is the exclusive corner, so the outline's far corner is one bitmap pixel inside it.
  ShapeOutline(shape, {a.x, a.y, b.x - 1, b.y - 1}, points);
  StrokeOverlay(bitmap, clip, points, true, true);
  if (fromCentre && b.x - a.x >= imageView.OnScreen(CrossFrom) && b.y - a.y >= imageView.OnScreen(CrossFrom))
    PaintCross(bitmap, clip, imageView.ImageToBitmap({float(anchor.x), float(anchor.y)}), imageView.OnScreen(CrossArm));
}

bool TVirtualSelShape::SetCursorAt(const TViewMouse&) {
  imageView.setCursor(Qt::ArrowCursor);
  return true;
}

bool TVirtualSelShape::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton || !imageView.Image()) return false;
  // Both start at the placed press point, and rect starts empty there.
  anchor = last = Placed(mouse.image);
  rect = {anchor.x, anchor.y, anchor.x, anchor.y};
  // Shift held at the press starts the constraint; KeyDown and KeyUp toggle it afterwards.
  constrain = mouse.modifiers & Qt::ShiftModifier;
  dragging = true;
  if (TVirtualSelCtrl* selection = imageView.Selection()) selection->SetActive(false);
  imageView.NotifySelection(seStarted, rect);
  return true;
}

bool TVirtualSelShape::MouseMove(const TViewMouse& mouse) {
  if (!dragging) return false;
  Update(Placed(mouse.image));
  return true;
}

bool TVirtualSelShape::MouseUp(const TViewMouse& mouse) {
  if (!dragging || mouse.button != Qt::LeftButton) return false;
  const double zoom = imageView.Zoom();
  // Either side at or below DragLimit on screen cancels. At zoom 2, a width of 1 gives 2 and
  // cancels; a width of 2 gives 4 and passes.
  const bool tooSmall = rect.Width() * zoom <= DragLimit || rect.Height() * zoom <= DragLimit;
  if (tooSmall) {
    Cancel();
    return true;
  }
  // Cleared before Changed so PaintArea is empty and only the old outline is repainted.
  dragging = false;
  Changed();
  imageView.CompleteSelection(kind, rect, {}, constrain);
  return true;
}

bool TVirtualSelShape::KeyDown(QKeyEvent& key) {
  if (!dragging) return false;
  if (key.key() == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  // Other keys are declined and pass on to the next handler.
  if (key.key() != Qt::Key_Shift) return false;
  constrain = !constrain;
  // Emptied so that Update's equality test cannot skip the re-spanned rectangle.
  rect = {};
  Update(last);
  return true;
}

bool TVirtualSelShape::KeyUp(QKeyEvent& key) {
  if (!dragging || key.key() != Qt::Key_Shift) return false;
  constrain = !constrain;
  rect = {};
  Update(last);
  return true;
}

void TVirtualSelShape::Cancel() {
  // A second Cancel does nothing, so the view is told only once.
  if (!dragging) return;
  dragging = false;
  Changed();
  imageView.CancelSelectionDrawing();
}
