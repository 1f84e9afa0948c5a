#pragma once
// The selection on a view: an axis-aligned box holding one of the six outline shapes, with
// control points at its corners and edge midpoints that resize it, an inside that moves it,
// arrow keys that nudge it, and the mask that limits commands to its inside (or, inverted, to
// its outside).

#include <QPoint>
#include <array>
#include <functional>

#include "editor/VirtualChild.h"
#include "image/HdrAlpha.h"
#include "process/Shapes.h"

class THdrImageBox;

// What a selection tells its view: drawing or editing started, changed, completed, or was
// cancelled or hidden.
enum TSelectionEvent : int { seStarted = 0, seChanged = 2, seCompleted = 3, seCancelled = 4 };

class TVirtualSelCtrl : public TVirtualChild {
 public:
  // Handles: -1 none, -2 the inside, 0..3 the corners from the top-left clockwise, 4..7 the
  // midpoints of the top, right, bottom and left sides.
  enum THandle : int { shNone = -1, shInside = -2 };

  explicit TVirtualSelCtrl(THdrImageBox& view);

  // Image pixels; right and bottom exclusive.
  TRect Box() const { return box; }
  int ShapeKind() const { return outline.kind; }
  const TShapeData& Outline() const { return outline; }
  // A new outline of kind 0..4 in the box, or of kind 5 with points relative to the box.
  void SetShape(int kind, TRect newBox, std::vector<TPointF> points = {});
  // Kinds 0..4 keep the box; kind 5 is refused.
  bool ChangeKind(int kind);
  // 0 flip vertically, 1 horizontally, 2 and 3 quarter turns, 4 half turn; the shape becomes
  // a polygon, and the box turns about its centre for quarter turns.
  void Transform(int kind);
  void MoveBy(int dx, int dy);

  bool Inverted() const { return inverted; }
  void SetInverted(bool on);
  bool PreservesAspectRatio() const { return preserveAspect; }
  void SetPreserveAspectRatio(bool on);
  bool ShowsControlPoints() const { return showControlPoints; }
  void SetShowControlPoints(bool on);
  float AspectRatio() const { return aspectRatio; }

  // Visible and inverted or not a plain rectangle.
  bool HasMask() const;
  // 1 inside the shape and 0 outside over rect (clipped to the image and, unless inverted, to
  // the box), swapped for an inverted selection or when opposite; rect becomes the mask's place.
  THdrAlpha Mask(TRect& rect, bool opposite) const;
  // The shape filled with an opaque colour straight into the image.
  void Fill(THdrImage& image, std::uint32_t colour) const;
  bool ContainsPoint(TPoint image) const;
  int HandleAt(QPoint screen) const;

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool SetCursorAt(const TViewMouse& mouse) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool KeyDown(QKeyEvent& key) override;
  bool KeyUp(QKeyEvent& key) override;
  bool IsBusy() const override { return handle != shNone; }
  void Cancel() override;

 private:
  void Notify(int event);
  void UpdateEnablings();
  QPoint CornerOnScreen(int handle) const;
  TRect DraggedBox(TPoint delta, bool shift) const;
  TRect KeepingProportions(TRect moved) const;
  int Magnetic(int free) const;
  void Store(TRect moved);
  void FollowShift(bool shift);

  THdrImageBox& imageView;
  TRect box;
  TShapeData outline;
  bool inverted = false, preserveAspect = false, showControlPoints = true;
  bool cornerHandles = true, edgeHandles = false, sideDragging = true, handlesDrawn = true;
  float aspectRatio = 1;
  int handle = shNone;
  TRect startBox;
  TPoint dragStart, lastMouse;
  bool shiftAtStart = false, shiftNow = false;
};
