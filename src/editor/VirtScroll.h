#pragma once
// The scroll tool: dragging moves the image with the mouse, faster by the speed factor (1, 4 or
// 8); a double click centres the image; the arrows scroll by the factor in pixels, 8 times that
// with Shift, to the edge with Ctrl.

#include "editor/VirtualChild.h"

class THdrImageBox;

class TVirtualScroll : public TVirtualChild {
 public:
  explicit TVirtualScroll(THdrImageBox& view);

  int Factor() const { return factor; }
  // Speeds 0, 1 and 2 give the factors 1, 4 and 8.
  void SetSpeed(int speed);

  bool SetCursorAt(const TViewMouse& mouse) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool DoubleClick(const TViewMouse& mouse) override;
  bool KeyDown(QKeyEvent& key) override;
  bool IsBusy() const override { return dragging; }
  void Cancel() override { dragging = false; }

 private:
  THdrImageBox& imageView;
  QPoint last;
  int factor = 1;
  bool dragging = false;
};
