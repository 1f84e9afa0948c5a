/*
 * Implements the clone tool on top of the common paint stroke. A left click with Ctrl sets or
 * clears the source point. A plain left click starts a stroke and, in Restore or Linked mode,
 * records the offset from the click to the source. Each stamp copies from a shift that depends on
 * the mode. EffectiveSource tells both the cross marker and the repaint area where the next copy
 * comes from, and the marker is drawn only while the mouse is over the view and that point lies in
 * the image.
 */
#include "editor/VirtClone.h"

#include <algorithm>
#include <cmath>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"

namespace {

constexpr int MarkerArm = 12;    // screen pixels
constexpr int OutlineReach = 3;

}  // namespace

TVirtualClone::TVirtualClone(THdrImageBox& view) : TVirtualCommonPaint(view, Qt::Key_Control) {}

void TVirtualClone::SetMode(int value) {
  // A mode change during a stroke would change the copy shift between stamps, so it is refused.
  // Setting the same mode again keeps the source.
  if (StrokeActive() || value == mode) return;
  mode = value;
  source.reset();
  offset.reset();
  Changed();
}

void TVirtualClone::SetPressure(float value) { pressure = std::clamp(value, 0.0f, 1.0f); }

std::optional<TPoint> TVirtualClone::EffectiveSource() const {
  // Restore follows the mouse only during a stroke; Linked follows it whenever an offset exists.
  // For example, with source (10,10) and a stroke starting at (50,20), the offset is (-40,-10),
  // and a mouse at (60,25) copies from (20,15).
  const bool followsMouse = mode == cmRestore ? StrokeActive() : mode == cmLinked && offset.has_value();
  if (!followsMouse || !offset) return source;
  const TPoint at = MouseImage();
  return TPoint{at.x + offset->x, at.y + offset->y};
}

bool TVirtualClone::MarkerShown() const {
  const std::optional<TPoint> at = EffectiveSource();
  const THdrImage* image = ImageView().Image();
  return HasMouse() && at && image && PtInRect(image->BoundsRect(), *at);
}

TRect TVirtualClone::PaintArea() const {
  TRect area = TVirtualCommonPaint::PaintArea();
  if (MarkerShown()) {
    const TPoint at = *EffectiveSource();
    // The image area is grown by the cross's arm on screen plus the outline's thickness.
    UnionRect(area, area, GrownOnScreen({at.x, at.y, at.x + 1, at.y + 1}, ImageView().OnScreen(MarkerArm) + OutlineReach));
  }
  return area;
}

void TVirtualClone::Paint(const TRaster32& bitmap, const TRect& clip) {
  TVirtualCommonPaint::Paint(bitmap, clip);
  if (!MarkerShown()) return;
  const TPoint at = *EffectiveSource();
  PaintCross(bitmap, clip, OnBitmap({float(at.x), float(at.y)}), ImageView().OnScreen(MarkerArm));
}

// With Ctrl a click sets the source; without, it starts a stroke once there is a source.
bool TVirtualClone::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton || StrokeActive()) return true;
  if (mouse.modifiers & Qt::ControlModifier) {
    const THdrImage* image = ImageView().Image();
    source.reset();
    // A Ctrl click outside the image clears the source, so no stroke can start until a new source
    // is set.
    if (image && PtInRect(image->BoundsRect(), mouse.image)) source = mouse.image;
    offset.reset();
    Changed();
    return true;
  }
  if (!source) return true;
  BeginStroke();
  // Restore takes a fresh offset at every stroke. Linked takes one only on the first stroke after
  // the source was set, and later strokes reuse it.
  if (mode == cmRestore || (mode == cmLinked && !offset))
    offset = TPoint{source->x - mouse.image.x, source->y - mouse.image.y};
  DrawSegment(mouse.image, mouse.image);
  return true;
}

bool TVirtualClone::MouseUp(const TViewMouse& mouse) {
  if (!StrokeActive() || mouse.button != Qt::LeftButton) return StrokeActive();
  EndStroke();
  Changed();
  return true;
}

// "Fixed" copies the square around the source point wherever the stamp is.
void TVirtualClone::Stamp(THdrImage& image, const THdrAlpha& footprint, TPointF at) {
  // Fixed recomputes the shift at each stamp so it always points back at the source: a stamp at
  // (50.6, 20.2) with source (10,10) gets shift (10-50, 10-20) = (-40,-10).
  const TPoint shift = mode == cmFixed ? TPoint{source->x - int(std::floor(at.x)), source->y - int(std::floor(at.y))}
                                       : *offset;
  StampClone(image, Area(), footprint, at, shift, pressure);
}
