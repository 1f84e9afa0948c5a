#pragma once
// The line tool: press, drag and release draw a straight line of the tool's width and style.
// Shift keeps it horizontal, vertical or at 45 degrees; a drag of 3 screen pixels or less in both
// directions draws nothing. The editor draws the line when the tool reports it finished.

#include "editor/VirtCursor.h"

class TVirtualLine : public TVirtualCursor {
 public:
  explicit TVirtualLine(THdrImageBox& view);

  TPoint Start() const { return start; }
  TPoint End() const { return end; }
  // 0 the line's body, 1 to 5 the pen in the dash styles solid to dash-dot-dot.
  int Style() const { return style; }
  void SetStyle(int value) { style = value; }
  // The box of the two points.
  TRect CurrentRect() const override;

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool DoubleClick(const TViewMouse& mouse) override;
  bool KeyDown(QKeyEvent& key) override;
  bool KeyUp(QKeyEvent& key) override;
  bool IsBusy() const override { return dragging; }
  // Drops the line: nothing is drawn.
  void Cancel() override;

 private:
  void Follow(TPoint mouseImage);
  void FlipConstraint();

  TPoint start, end, lastMouse;
  int style = 0;
  bool dragging = false, constrain = false;
};
