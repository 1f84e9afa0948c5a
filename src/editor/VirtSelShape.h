#pragma once
// Drawing a new selection of shape 0..4 with the selection tool: press, drag, release. Shift
// makes the sides equal; "Mode expand" draws from the centre; a drag of 3 screen pixels or less
// makes no selection.

#include "editor/VirtualChild.h"

class THdrImageBox;

class TVirtualSelShape : public TVirtualChild {
 public:
  TVirtualSelShape(THdrImageBox& view, int kind);

  int Kind() const { return kind; }
  void SetKind(int value) { kind = value; }
  bool ModeExpand() const { return fromCentre; }
  void SetModeExpand(bool on) { fromCentre = on; }
  bool IsDragging() const { return dragging; }

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool SetCursorAt(const TViewMouse& mouse) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool KeyDown(QKeyEvent& key) override;
  bool KeyUp(QKeyEvent& key) override;
  bool IsBusy() const override { return dragging; }
  void Cancel() override;

 private:
  TPoint Placed(TPoint image) const;
  TRect Spanned(TPoint point) const;
  void Update(TPoint point);

  THdrImageBox& imageView;
  int kind;
  TPoint anchor, last;
  TRect rect;
  bool dragging = false, constrain = false, fromCentre = false;
};
