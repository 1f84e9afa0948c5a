#pragma once
// Drawing a lasso selection: each click adds a vertex, the moving point follows the mouse and
// snaps onto the first vertex nearby, which closes the polygon; holding the button draws
// freehand. Enter or the release on a closed polygon finishes, Escape cancels.

#include <vector>

#include "editor/VirtualChild.h"

class THdrImageBox;

class TVirtualPolyLine : public TVirtualChild {
 public:
  explicit TVirtualPolyLine(THdrImageBox& view);

  // The vertices in image pixels; the last is the moving point.
  const std::vector<TPoint>& Vertices() const { return vertices; }
  bool IsDrawing() const { return drawing; }
  bool IsClosed() const { return closed; }

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool SetCursorAt(const TViewMouse& mouse) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool MouseLeave() override;
  bool KeyDown(QKeyEvent& key) override;
  bool IsBusy() const override { return drawing; }
  void Cancel() override;

 private:
  TPoint Placed(TPoint image) const;
  // Image pixels within which a click adds no vertex: 8 screen pixels.
  int Tolerance() const;
  bool NearVertex(TPoint p) const;
  void AddVertex();
  void MoveTo(TPoint p);
  void Finish();
  TRect Bounds() const;

  THdrImageBox& imageView;
  std::vector<TPoint> vertices;
  bool drawing = false, closed = false, freehand = true;
};
