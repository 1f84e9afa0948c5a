/*
 * Base of the overlays. Each registers with its view at construction and leaves it at destruction,
 * keeps visible and active flags, and repaints through Changed using the area it last reported.
 * Every input handler declines by default.
 */
#include "editor/VirtualChild.h"

#include "editor/HdrVirtualBox.h"

TVirtualChild::TVirtualChild(THdrVirtualBox& view) : view(view) { view.AddChild(this); }

TVirtualChild::~TVirtualChild() {
  view.RemoveChild(this);
  view.RepaintImageRect(shownArea);
}

void TVirtualChild::SetVisible(bool on) {
  if (on == IsVisible()) return;
  // XOR flips the bit, which is right here because on differs from the current state.
  flags ^= vfVisible;
  Changed();
}

void TVirtualChild::SetActive(bool on) { flags = on ? flags | vfActive : flags & ~vfActive; }

void TVirtualChild::Changed() {
  view.RepaintImageRect(shownArea);
  // The old area is repainted first, then the new one, so a moved object leaves no trace behind.
  shownArea = PaintArea();
  view.RepaintImageRect(shownArea);
}

void TVirtualChild::Paint(const TRaster32&, const TRect&) {}
bool TVirtualChild::SetCursorAt(const TViewMouse&) { return false; }
bool TVirtualChild::MouseEnter() { return false; }
bool TVirtualChild::MouseLeave() { return false; }
bool TVirtualChild::MouseDown(const TViewMouse&) { return false; }
bool TVirtualChild::MouseMove(const TViewMouse&) { return false; }
bool TVirtualChild::MouseUp(const TViewMouse&) { return false; }
bool TVirtualChild::DoubleClick(const TViewMouse&) { return false; }
bool TVirtualChild::KeyDown(QKeyEvent&) { return false; }
bool TVirtualChild::KeyUp(QKeyEvent&) { return false; }
bool TVirtualChild::IsBusy() const { return false; }
void TVirtualChild::Cancel() {}
