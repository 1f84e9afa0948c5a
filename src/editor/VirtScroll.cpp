/*
 * Drags scroll the view by the mouse's movement times the speed factor, keeping the last screen
 * position between moves; a double click centres the image, and keys go to the view's ScrollKey
 * with the same factor.
 */
#include "editor/VirtScroll.h"

#include <algorithm>

#include "editor/HdrImgBox.h"

namespace {

constexpr int Factors[] = {1, 4, 8};

}  // namespace

TVirtualScroll::TVirtualScroll(THdrImageBox& view) : TVirtualChild(view), imageView(view) {}

// Out-of-range speeds are clamped: 5 gives factor 8 and -1 gives 1.
void TVirtualScroll::SetSpeed(int speed) { factor = Factors[std::clamp(speed, 0, 2)]; }

bool TVirtualScroll::SetCursorAt(const TViewMouse&) {
  imageView.setCursor(Qt::SizeAllCursor);
  return true;
}

bool TVirtualScroll::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton) return false;
  last = mouse.screen;
  dragging = true;
  return true;
}

// The image follows the mouse, factor times as fast.
bool TVirtualScroll::MouseMove(const TViewMouse& mouse) {
  if (!dragging) return false;
  // Dragging 10 screen pixels to the right with factor 4 gives ScrollBy(-40, 0).
  imageView.ScrollBy((last.x() - mouse.screen.x()) * factor, (last.y() - mouse.screen.y()) * factor);
  last = mouse.screen;
  return true;
}

bool TVirtualScroll::MouseUp(const TViewMouse& mouse) {
  if (!dragging || mouse.button != Qt::LeftButton) return false;
  dragging = false;
  return true;
}

bool TVirtualScroll::DoubleClick(const TViewMouse& mouse) {
  const THdrImage* image = imageView.Image();
  if (mouse.button != Qt::LeftButton || !image) return false;
  imageView.CentreOn({image->Width() / 2, image->Height() / 2});
  return true;
}

bool TVirtualScroll::KeyDown(QKeyEvent& key) { return imageView.ScrollKey(key, factor); }
