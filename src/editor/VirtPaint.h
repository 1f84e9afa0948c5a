#pragma once
// The painting tools. TVirtualCommonPaint draws strokes: each segment from the last stroke point
// to the mouse stamps the shared footprint along it, inside the work rectangle and the
// selection's inside, after the editor has saved the area the segment changes. TVirtualPaint
// adds the freehand input of either button with the Shift line mode; TVirtualBrush paints a
// colour.

#include <optional>
#include <vector>

#include "editor/VirtCursor.h"
#include "image/HdrAlpha.h"
#include "process/BrushStamp.h"

class TVirtualCommonPaint : public TVirtualCursor {
 public:
  explicit TVirtualCommonPaint(THdrImageBox& view);

  bool StrokeActive() const { return strokeActive; }
  // The union of the stroke's footprints within the clip rectangle.
  TRect StrokeRect() const { return strokeRect; }
  // What the segment about to be drawn may change (when the tool reports it).
  TRect SegmentRect() const { return segmentRect; }
  // Where the stroke paints: the work rectangle and, for a selection with a mask, the mask of
  // what lies outside it (1 outside), placed on that rectangle.
  const TStampArea& Area() const { return area; }
  TRect CurrentRect() const override { return strokeRect; }
  bool IsBusy() const override { return strokeActive; }

 protected:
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
};

class TVirtualPaint : public TVirtualCommonPaint {
 public:
  explicit TVirtualPaint(THdrImageBox& view);

  // The button that began the stroke: 0 left, 1 right.
  int Button() const { return button; }

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;
  bool DoubleClick(const TViewMouse& mouse) override;
  bool KeyDown(QKeyEvent& key) override;
  bool KeyUp(QKeyEvent& key) override;
  // Also while Shift draws a line from the last stroke.
  bool IsBusy() const override { return StrokeActive() || lineMode; }
  // Leaves the line mode and ends the stroke as a release would.
  void Cancel() override;

 private:
  bool LinePreviewShown() const;
  void SetLineMode(bool on);

  int button = 0;
  bool lineMode = false;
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
