#pragma once
// A view with objects laid over the image (TVirtualChild): they paint after the image in list
// order, and take the mouse, the keys and the cursor before the view, the last one first, as
// long as they are visible and active and the view is not locked.

#include <QCursor>
#include <vector>

#include "editor/HdrScrollBox.h"
#include "editor/VirtualChild.h"

// One step towards the side an arrow key points to; (0, 0) for any other key.
QPoint ArrowStep(int key);

class THdrVirtualBox : public THdrScrollBox {
  Q_OBJECT

 public:
  explicit THdrVirtualBox(QWidget* parent = nullptr);

  // Called by the children themselves as they are made and destroyed.
  void AddChild(TVirtualChild* child);
  void RemoveChild(TVirtualChild* child);
  // Puts the child last: it paints over the others and takes input first.
  void BringToTop(TVirtualChild* child);
  const std::vector<TVirtualChild*>& Children() const { return children; }

  // A locked view (the editor is busy or a dialog is open) passes no input to its children.
  bool IsLocked() const { return locked; }
  virtual void SetLocked(bool on);
  // Some child is in the middle of an interaction.
  bool ChildIsBusy() const;
  // A mouse button pressed on the view is still down: a drag or a stroke goes on.
  bool MouseHeld() const { return heldButtons != Qt::NoButton; }

  void SetCursors(const QCursor& insideImage, const QCursor& outsideImage);

  TViewMouse MouseAt(QPoint screen, Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) const;

  // A key that the window hands on while another control has the focus. Sending it as an
  // event instead would bring it back through the window's key filter.
  void TakeKey(QKeyEvent& key) { keyPressEvent(&key); }

 protected:
  void PaintOverBitmap(const TRaster32& bitmap, const TRect& clip) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  // What the view itself does with input no child took.
  virtual void ViewMouseDown(const TViewMouse& mouse);
  virtual void ViewKeyDown(QKeyEvent& key);
  // Every move, also one a child took: what lies under the mouse matters during a drag too.
  virtual void ViewMouseMove(const TViewMouse& mouse);

 private:
  TViewMouse MouseOf(const QMouseEvent& event) const;
  // Offers the input to the children that take input, last first, until one takes it.
  template <class F>
  bool Offer(F take);
  void ChooseCursor(const TViewMouse& mouse);

  std::vector<TVirtualChild*> children;
  bool locked = false;
  Qt::MouseButtons heldButtons;
  QCursor insideCursor{Qt::CrossCursor}, outsideCursor{Qt::ArrowCursor};
};
