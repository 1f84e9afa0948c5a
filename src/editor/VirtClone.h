#pragma once
// The clone tool: paints the image over itself from a source point set with Ctrl and a click.
// "Fixed" copies the footprint around the source point at every stamp; "Restore" copies from
// the same offset to the stroke as its start had to the source point; "Linked" keeps the offset
// of the first stroke for the next ones. A cross marks where the next stamp copies from.

#include <optional>

#include "editor/VirtPaint.h"

enum TCloneMode : int { cmFixed = 0, cmRestore = 1, cmLinked = 2 };

class TVirtualClone : public TVirtualCommonPaint {
 public:
  explicit TVirtualClone(THdrImageBox& view);

  int Mode() const { return mode; }
  // Ignored during a stroke; a new mode forgets the source point and the offset.
  void SetMode(int value);
  float Pressure() const { return pressure; }
  // Limited to 0..1.
  void SetPressure(float value);
  std::optional<TPoint> SourcePoint() const { return source; }
  // Where the copy comes from for the pixel under the mouse.
  std::optional<TPoint> EffectiveSource() const;

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool MouseDown(const TViewMouse& mouse) override;
  bool MouseUp(const TViewMouse& mouse) override;

 protected:
  void Stamp(THdrImage& image, const THdrAlpha& footprint, TPointF at) override;
  // Ctrl held: the next click sets the source, under the cross cursor.
  void KeyModeChanged() override { ShowFootprint(!KeyMode()); }

 private:
  bool MarkerShown() const;

  std::optional<TPoint> source, offset;  // offset: from the stroke to the source
  int mode = cmRestore;
  float pressure = 1;
};
