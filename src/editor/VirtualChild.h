#pragma once
// Objects laid over a view: the active tool, the selection. They draw on the view's bitmap
// after the image, and take its mouse and keys before the view does, the last one first.

#include <QKeyEvent>
#include <QPoint>
#include <functional>

#include "image/Geometry.h"
#include "process/DrawTarget.h"

class THdrVirtualBox;

// A mouse event as the overlays see it: where in the view and in the image, and its keys.
struct TViewMouse {
  QPoint screen;
  TPoint image;
  Qt::MouseButton button = Qt::NoButton;  // the button that changed, for presses and releases
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers modifiers;
};

class TVirtualChild {
 public:
  enum TFlag : int { vfVisible = 1, vfActive = 2 };

  // Joins view's list at its end.
  explicit TVirtualChild(THdrVirtualBox& view);
  // Leaves the list, repainting where it was last shown.
  virtual ~TVirtualChild();
  TVirtualChild(const TVirtualChild&) = delete;
  TVirtualChild& operator=(const TVirtualChild&) = delete;

  THdrVirtualBox& View() const { return view; }
  bool IsVisible() const { return flags & vfVisible; }
  bool IsActive() const { return flags & vfActive; }
  bool TakesInput() const { return IsVisible() && IsActive(); }
  void SetVisible(bool on);
  void SetActive(bool on);

  // Repaints where the object was last shown and where it is now.
  virtual void Changed();
  // The image area the object draws on (for Changed); empty by default.
  virtual TRect PaintArea() const { return {}; }
  // Draws on the view's bitmap, within clip (bitmap coordinates).
  virtual void Paint(const TRaster32& bitmap, const TRect& clip);
  // Chooses the mouse cursor for a point of the view; false when it has no opinion.
  virtual bool SetCursorAt(const TViewMouse& mouse);
  virtual bool MouseEnter();
  virtual bool MouseLeave();
  virtual bool MouseDown(const TViewMouse& mouse);
  virtual bool MouseMove(const TViewMouse& mouse);
  virtual bool MouseUp(const TViewMouse& mouse);
  virtual bool DoubleClick(const TViewMouse& mouse);
  virtual bool KeyDown(QKeyEvent& key);
  virtual bool KeyUp(QKeyEvent& key);
  // An interaction such as a drag is going on.
  virtual bool IsBusy() const;
  virtual void Cancel();

  // Called by the owner with the object and the user data it set.
  std::function<void(TVirtualChild& child, int data)> OnEvent;
  int UserData = 0;

 private:
  THdrVirtualBox& view;
  int flags = vfVisible | vfActive;
  TRect shownArea;  // PaintArea when last changed, repainted when the object moves or goes
};
