/*
 * Dispatches mouse, key, enter and leave input to overlay children from the top of the list down,
 * stopping at the first that takes it. A press or key press that no child takes goes to the view's
 * ViewMouseDown or ViewKeyDown hook, and every mouse move also reaches ViewMouseMove. Children
 * paint in list order over the bitmap, so the last one is both drawn on top and offered input
 * first. While locked, no child sees input.
 */
#include "editor/HdrVirtualBox.h"

#include <QMouseEvent>
#include <algorithm>

// The unit step of an arrow key; any other key gives a zero step.
QPoint ArrowStep(int key) {
  switch (key) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, -1};
    case Qt::Key_Down: return {0, 1};
    default: return {};
  }
}

THdrVirtualBox::THdrVirtualBox(QWidget* parent) : THdrScrollBox(parent) {}

// Holds pointers only: adding does not check for duplicates, and removing deletes nothing.
void THdrVirtualBox::AddChild(TVirtualChild* child) { children.push_back(child); }

void THdrVirtualBox::RemoveChild(TVirtualChild* child) { std::erase(children, child); }

void THdrVirtualBox::BringToTop(TVirtualChild* child) {
  const auto it = std::find(children.begin(), children.end(), child);
  // rotate moves the child to the end and keeps the others in order; a child not in the list is
  // ignored.
  if (it != children.end()) std::rotate(it, it + 1, children.end());
}

void THdrVirtualBox::SetLocked(bool on) { locked = on; }

bool THdrVirtualBox::ChildIsBusy() const {
  return std::any_of(children.begin(), children.end(), [](const TVirtualChild* c) { return c->IsBusy(); });
}

void THdrVirtualBox::SetCursors(const QCursor& insideImage, const QCursor& outsideImage) {
  insideCursor = insideImage;
  outsideCursor = outsideImage;
}

TViewMouse THdrVirtualBox::MouseAt(QPoint screen, Qt::MouseButton button, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) const {
  return {screen, ScreenToImage(screen), button, buttons, modifiers};
}

TViewMouse THdrVirtualBox::MouseOf(const QMouseEvent& event) const {
  return MouseAt(ScreenAt(event.position()), event.button(), event.buttons(), event.modifiers());
}

void THdrVirtualBox::PaintOverBitmap(const TRaster32& bitmap, const TRect& clip) {
  for (TVirtualChild* child : children)
    if (child->IsVisible()) child->Paint(bitmap, clip);
}

// A copy of the list: a child may go away while it handles the input.
template <class F>
bool THdrVirtualBox::Offer(F take) {
  // Returning false here also sends presses and keys to the view's own hooks while locked.
  if (locked) return false;
  const std::vector<TVirtualChild*> order = children;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // Skips children removed by an earlier handler and those not taking input now.
    if (std::find(children.begin(), children.end(), *it) == children.end() || !(*it)->TakesInput()) continue;
    if (take(**it)) return true;
  }
  return false;
}

void THdrVirtualBox::ChooseCursor(const TViewMouse& mouse) {
  // A child that sets the cursor wins; otherwise the cursor depends on whether the mouse is over
  // the image.
  if (Offer([&](TVirtualChild& c) { return c.SetCursorAt(mouse); })) return;
  const bool inside = ImageScreenRect().contains(mouse.screen);
  setCursor(inside ? insideCursor : outsideCursor);
}

void THdrVirtualBox::mousePressEvent(QMouseEvent* event) {
  // Held buttons are taken from each press and release.
  heldButtons = event->buttons();
  const TViewMouse mouse = MouseOf(*event);
  if (!Offer([&](TVirtualChild& c) { return c.MouseDown(mouse); })) ViewMouseDown(mouse);
}

void THdrVirtualBox::mouseMoveEvent(QMouseEvent* event) {
  const TViewMouse mouse = MouseOf(*event);
  ChooseCursor(mouse);
  // Whatever the children do, the view's own move hook runs too.
  Offer([&](TVirtualChild& c) { return c.MouseMove(mouse); });
  ViewMouseMove(mouse);
}

void THdrVirtualBox::mouseReleaseEvent(QMouseEvent* event) {
  heldButtons = event->buttons();
  const TViewMouse mouse = MouseOf(*event);
  Offer([&](TVirtualChild& c) { return c.MouseUp(mouse); });
}

void THdrVirtualBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const TViewMouse mouse = MouseOf(*event);
  Offer([&](TVirtualChild& c) { return c.DoubleClick(mouse); });
}

// A pop-up menu takes the mouse: the press that opened it gets no release here.
bool THdrVirtualBox::event(QEvent* event) {
  if (event->type() == QEvent::ContextMenu) heldButtons = Qt::NoButton;
  return THdrScrollBox::event(event);
}

void THdrVirtualBox::keyPressEvent(QKeyEvent* event) {
  if (!Offer([&](TVirtualChild& c) { return c.KeyDown(*event); })) ViewKeyDown(*event);
}

void THdrVirtualBox::keyReleaseEvent(QKeyEvent* event) {
  Offer([&](TVirtualChild& c) { return c.KeyUp(*event); });
}

void THdrVirtualBox::enterEvent(QEnterEvent*) {
  Offer([](TVirtualChild& c) { return c.MouseEnter(); });
}

void THdrVirtualBox::leaveEvent(QEvent*) {
  Offer([](TVirtualChild& c) { return c.MouseLeave(); });
}

void THdrVirtualBox::ViewMouseDown(const TViewMouse&) {}
void THdrVirtualBox::ViewMouseMove(const TViewMouse&) {}
// Ignoring the key lets Qt pass it on to the parent widget.
void THdrVirtualBox::ViewKeyDown(QKeyEvent& key) { key.ignore(); }
