/*
 * Builds a polygon selection in image pixels from clicks and drags. While drawing, the vertex list
 * ends with a moving point that MouseMove keeps under the mouse, and AddVertex either fixes it as
 * a new vertex or, when it sits on the first vertex, marks the polygon closed. Finish turns the
 * vertices into points relative to their bounds and hands them to the view's CompleteSelection,
 * while Cancel drops them.
 */
#include "editor/VirtPolyLine.h"

#include <algorithm>
#include <cmath>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "editor/VirtSelCtrl.h"

namespace {

constexpr int SnapReach = 8;  // screen pixels
constexpr int DragLimit = 3;

}  // namespace

TVirtualPolyLine::TVirtualPolyLine(THdrImageBox& view) : TVirtualChild(view), imageView(view) {}

TPoint TVirtualPolyLine::Placed(TPoint p) const {
  const THdrImage* image = imageView.Image();
  return {std::clamp(p.x, 0, image->Width() - 1), std::clamp(p.y, 0, image->Height() - 1)};
}

// At zoom 2 this is 4 image pixels; at zoom 16, 8 / 16 = 0.5 rounds to 0 and max lifts it to 1.
int TVirtualPolyLine::Tolerance() const { return std::max(1, int(std::lrint(8 / imageView.Zoom()))); }

bool TVirtualPolyLine::NearVertex(TPoint p) const {
  const int a = Tolerance();
  // end() - 1 leaves out the moving point, which would always match itself.
  return std::any_of(vertices.begin(), vertices.end() - 1,
                     [&](TPoint v) { return std::abs(v.x - p.x) < a && std::abs(v.y - p.y) < a; });
}

// The pixels the vertices cover.
TRect TVirtualPolyLine::Bounds() const {
  const TRect b = PointsBounds<int>(vertices);
  return {b.left, b.top, b.right + 1, b.bottom + 1};
}

// A click closes on the first vertex with at least four points, else adds a vertex unless one
// lies near.
void TVirtualPolyLine::AddVertex() {
  const TPoint moving = vertices.back();
  const TPoint first = vertices.front();
  // Four entries are three fixed vertices plus the moving point that MoveTo snapped exactly onto
  // the first; with fewer, the first vertex counts as near, so nothing is added.
  if (vertices.size() >= 4 && moving.x == first.x && moving.y == first.y) {
    closed = true;
    return;
  }
  // The copy becomes the fixed vertex while the back keeps following the mouse.
  if (!NearVertex(moving)) vertices.push_back(moving);
}

void TVirtualPolyLine::MoveTo(TPoint p) {
  const QPoint onScreen = imageView.ImageToScreen(p), firstOnScreen = imageView.ImageToScreen(vertices.front());
  const int reach = imageView.OnScreen(SnapReach);
  // The snap is measured on screen, so it reaches equally far at any zoom.
  if (vertices.size() > 2 && std::abs(onScreen.x() - firstOnScreen.x()) < reach &&
      std::abs(onScreen.y() - firstOnScreen.y()) < reach)
    p = vertices.front();
  TPoint& moving = vertices.back();
  if (moving.x == p.x && moving.y == p.y) return;
  moving = p;
  Changed();
  imageView.NotifySelection(seChanged, Bounds());
}

TRect TVirtualPolyLine::PaintArea() const {
  if (!drawing) return {};
  // 3 screen pixels for the overlay stroke, turned into image pixels, plus one: 4 at zoom 1, 2 at
  // zoom 4.
  const int margin = int(std::ceil(3 / imageView.Zoom())) + 1;
  return InflateRect(Bounds(), margin, margin);
}

void TVirtualPolyLine::Paint(const TRaster32& bitmap, const TRect& clip) {
  if (!drawing) return;
  // Adding half a zoom step puts the lines through pixel centres.
  const float half = float(imageView.Zoom()) / 2;
  std::vector<TPointF> points;
  for (TPoint v : vertices) {
    const TPointF p = imageView.ImageToBitmap({float(v.x), float(v.y)});
    points.push_back({p.x + half, p.y + half});
  }
  StrokeOverlay(bitmap, clip, points, closed, true);
}

bool TVirtualPolyLine::SetCursorAt(const TViewMouse&) {
  imageView.setCursor(Qt::CrossCursor);
  return true;
}

bool TVirtualPolyLine::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton || !imageView.Image()) return false;
  if (!drawing) {
    const TPoint p = Placed(mouse.image);
    vertices = {p, p};
    drawing = true;
    closed = false;
    if (TVirtualSelCtrl* selection = imageView.Selection()) selection->SetActive(false);
    imageView.NotifySelection(seStarted, Bounds());
    return true;
  }
  if (!closed) AddVertex();
  Changed();
  return true;
}

bool TVirtualPolyLine::MouseMove(const TViewMouse& mouse) {
  if (!drawing || closed) return drawing;
  MoveTo(Placed(mouse.image));
  // Holding the button adds a vertex on each move, so a drag traces freehand; NearVertex drops
  // points within the tolerance of an existing vertex.
  if (freehand && (mouse.buttons & Qt::LeftButton) && !closed) AddVertex();
  return true;
}

bool TVirtualPolyLine::MouseUp(const TViewMouse& mouse) {
  if (!drawing || mouse.button != Qt::LeftButton) return false;
  // Only a release after the closing click finishes; other releases keep drawing.
  if (closed) Finish();
  return true;
}

bool TVirtualPolyLine::MouseLeave() {
  if (!drawing || closed || vertices.size() < 2) return false;
  // The moving point falls back onto the last fixed vertex, so the outline shows only the fixed
  // edges.
  vertices.back() = vertices[vertices.size() - 2];
  Changed();
  return true;
}

bool TVirtualPolyLine::KeyDown(QKeyEvent& key) {
  if (!drawing) return false;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) Finish();
  else if (key.key() == Qt::Key_Escape) Cancel();
  else return false;
  return true;
}

void TVirtualPolyLine::Cancel() {
  if (!drawing) return;
  drawing = false;
  Changed();
  vertices.clear();
  imageView.CancelSelectionDrawing();
}

// The last point goes when it closes onto the first vertex or lies on the one before it; then
// too few points or too small a polygon make no selection.
void TVirtualPolyLine::Finish() {
  const int a = Tolerance();
  if (vertices.size() >= 2) {
    const TPoint last = vertices.back(), before = vertices[vertices.size() - 2];
    const bool onFirst = last.x == vertices.front().x && last.y == vertices.front().y;
    // A last point this close to the one before is a duplicate left by the finishing click.
    if (onFirst || (std::abs(last.x - before.x) < a && std::abs(last.y - before.y) < a)) vertices.pop_back();
  }
  const TRect bounds = Bounds();
  const double zoom = imageView.Zoom();
  // At zoom 1, bounds 4 wide give (4 - 1) * 1 = 3, not above DragLimit, so the polygon is dropped;
  // 5 wide passes.
  if (vertices.size() < 3 || (bounds.Width() - 1) * zoom <= DragLimit || (bounds.Height() - 1) * zoom <= DragLimit) {
    Cancel();
    return;
  }
  std::vector<TPointF> points;
  for (TPoint v : vertices) points.push_back({float(v.x - bounds.left), float(v.y - bounds.top)});
  drawing = false;
  Changed();
  vertices.clear();
  imageView.CompleteSelection(skPolygon, bounds, std::move(points), false);
}
