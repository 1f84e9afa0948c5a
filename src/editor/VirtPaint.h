#pragma once
// The painting tools. TVirtualCommonPaint draws strokes: each segment from the last stroke point
// to the mouse stamps the shared footprint along it, inside the work rectangle and the
// selection's inside, after the editor has saved the area the segment changes; a modifier key
// held between strokes changes what the next press does. TVirtualPaint adds the freehand input
// of either button with Shift's line mode; TVirtualBrush paints a colour.

#include <optional>
#include <vector>

#include "editor/VirtCursor.h"
#include "image/HdrAlpha.h"
#include "process/BrushStamp.h"

class TVirtualCommonPaint : public TVirtualCursor {
 public:
  // modeKey is the modifier key of the tool's mode between strokes.
  TVirtualCommonPaint(THdrImageBox& view, Qt::Key modeKey);

  bool StrokeActive() const { return strokeActive; }
  // The union of the stroke's footprints within the clip rectangle.
  TRect StrokeRect() const { return strokeRect; }
  // What the segment about to be drawn may change (when the tool reports it).
  TRect SegmentRect() const { return segmentRect; }
  // Where the stroke paints: the work rectangle and, for a selection with a mask, the mask of
  // what lies outside it (1 outside), placed on that rectangle.
  const TStampArea& Area() const { return area; }
  TRect CurrentRect() const override { return strokeRect; }
  // The mode key held between strokes.
  bool KeyMode() const { return keyMode; }

  // Moving with a stroke draws the segment from the last stroke point.
  bool MouseMove(const TViewMouse& mouse) override;
  // Not a stroke: the second press of a double click is no press.
  bool DoubleClick(const TViewMouse& mouse) override;
  // The mode key, pressed or released between strokes.
  bool KeyDown(QKeyEvent& key) override;
  bool KeyUp(QKeyEvent& key) override;
  bool IsBusy() const override { return strokeActive || keyMode; }
  // Leaves the key mode and ends a stroke as a release would.
  void Cancel() override;

 protected:
  void SetKeyMode(bool on);
  // Repaints what the mode shows.
  virtual void KeyModeChanged() { Changed(); }
  // Takes the work rectangle and the selection's mask again when the selection changed.
  void BeginStroke();
  void DrawSegment(TPoint from, TPoint to);
  void EndStroke();
  // One stamp of the footprint at the position.
  virtual void Stamp(THdrImage& image, const THdrAlpha& footprint, TPointF at) = 0;

  std::optional<TPoint> lastStrokePoint;

 private:
  // What the clip and the mask were made from.
  struct TSelectionState {
    TRect work;
    bool masked = false, inverted = false;
    TRect box;
    int kind = 0;
    std::vector<TPointF> points;
    bool operator==(const TSelectionState&) const = default;
  };
  TSelectionState CurrentSelection() const;

  TSelectionState clipSource;
  bool clipTaken = false;
  THdrAlpha outside;
  TStampArea area;
  TRect strokeRect, segmentRect;
  bool strokeActive = false;
  const Qt::Key modeKey;
  bool keyMode = false;
};

class TVirtualPaint : public TVirtualCommonPaint {
 public:
  explicit TVirtualPaint(THdrImageBox& view);

  // The button that began the stroke: 0 left, 1 right.
  int Button() const { return button; }

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;

 private:
  // Shift held between strokes: a line from the last stroke point to the mouse.
  bool LinePreviewShown() const;

  int button = 0;
};

class TVirtualBrush : public TVirtualPaint {
 public:
  explicit TVirtualBrush(THdrImageBox& view);

  // Packed, its alpha the pressure.
  std::uint32_t Colour() const { return colour; }
  void SetColour(std::uint32_t value) { colour = value; }

 protected:
  void Stamp(THdrImage& image, const THdrAlpha& footprint, TPointF at) override;

 private:
  std::uint32_t colour = 0xFF000000;
};
