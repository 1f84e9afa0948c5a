/*
 * Provides the stroke machinery shared by the brush and clone tools. BeginStroke fixes the clip
 * area and the selection mask. DrawSegment runs each segment through PaintSegment, which calls the
 * derived Stamp at each stamp position. EndStroke reports teFinished. A mode key (Shift for
 * painting, Ctrl for cloning) switches a key mode while no stroke runs, and derived tools react to
 * it in KeyModeChanged. TVirtualPaint adds Shift-click straight lines from the end of the last
 * stroke, with a preview. TVirtualBrush stamps the colour.
 */
#include "editor/VirtPaint.h"

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "process/Footprint.h"

namespace {

constexpr int OutlineReach = 3;  // screen pixels around an overlay line's path

TPointF PointF(TPoint p) { return {float(p.x), float(p.y)}; }

}  // namespace

TVirtualCommonPaint::TVirtualCommonPaint(THdrImageBox& view, Qt::Key modeKey) : TVirtualCursor(view), modeKey(modeKey) {}

// Without a mask, only the work rectangle is filled in, so the comparison in BeginStroke comes
// down to the work rectangle and the mask flag.
TVirtualCommonPaint::TSelectionState TVirtualCommonPaint::CurrentSelection() const {
  TSelectionState state;
  state.work = ImageView().WorkRect();
  state.masked = ImageView().HasMask();
  if (!state.masked) return state;
  const TVirtualSelCtrl& selection = *ImageView().Selection();
  state.inverted = selection.Inverted();
  state.box = selection.Box();
  state.kind = selection.ShapeKind();
  state.points = selection.Outline().points;
  return state;
}

void TVirtualCommonPaint::BeginStroke() {
  TSelectionState now = CurrentSelection();
  // The clip and the mask are rebuilt only when the selection differs from the one they were made
  // from; otherwise the stroke reuses them.
  if (!clipTaken || !(now == clipSource)) {
    area = {now.work, nullptr};
    outside.Clear();
    if (now.masked) {
      TRect placed = area.clip;
      outside = ImageView().SelectionMask(placed, true);
      // A mask that does not cover the clip rectangle exactly is no use.
      if (placed == area.clip && !outside.IsEmpty()) area.outside = &outside;
    }
    clipSource = std::move(now);
    clipTaken = true;
  }
  // strokeRect starts empty for each stroke and grows by every segment's rectangle.
  strokeRect = {};
  strokeActive = true;
  ImageView().NotifyTool(*this, teStrokeBegins);
}

// The editor saves what the segment changes before any stamp.
void TVirtualCommonPaint::DrawSegment(TPoint from, TPoint to) {
  THdrImage* image = ImageView().Image();
  // lastStrokePoint moves even without an image, so the next segment and the Shift line start from
  // here.
  lastStrokePoint = to;
  if (!image) return;
  const THdrAlpha* footprint = nullptr;
  const TRect changed = PaintSegment(
      area, PointF(from), PointF(to), Size(),
      [&](const TRect& rect) {
        segmentRect = rect;
        UnionRect(strokeRect, strokeRect, rect);
        ImageView().NotifyTool(*this, teSegment);
        // The footprint is looked up once per segment, with the size and tip current at that
        // moment, and every stamp of that segment uses it.
        footprint = &SharedFootprint(Size(), Tip());
      },
      [&](TPointF at) { Stamp(*image, *footprint, at); });
  // The view is invalidated once per segment, over everything PaintArea's stamps changed.
  ImageView().InvalidateImageRect(changed);
  ImageView().NotifyTool(*this, teMoved);
}

void TVirtualCommonPaint::EndStroke() {
  strokeActive = false;
  ImageView().NotifyTool(*this, teFinished);
}

bool TVirtualCommonPaint::MouseMove(const TViewMouse& mouse) {
  TVirtualCursor::MouseMove(mouse);
  if (!strokeActive) return false;
  // Each move draws from the previous end point, so a stroke is an unbroken chain of segments.
  DrawSegment(*lastStrokePoint, mouse.image);
  return true;
}

bool TVirtualCommonPaint::DoubleClick(const TViewMouse&) { return true; }

void TVirtualCommonPaint::SetKeyMode(bool on) {
  if (on == keyMode) return;
  keyMode = on;
  KeyModeChanged();
}

bool TVirtualCommonPaint::KeyDown(QKeyEvent& key) {
  // The mode key is ignored during a stroke, so the key mode cannot change while a stroke runs.
  if (key.key() != modeKey || strokeActive) return false;
  SetKeyMode(true);
  return true;
}

bool TVirtualCommonPaint::KeyUp(QKeyEvent& key) {
  if (key.key() != modeKey || strokeActive) return false;
  SetKeyMode(false);
  return true;
}

void TVirtualCommonPaint::Cancel() {
  // Cancelling ends a running stroke through EndStroke, which reports teFinished; pixels already
  // stamped stay in place.
  SetKeyMode(false);
  if (strokeActive) EndStroke();
}

TVirtualPaint::TVirtualPaint(THdrImageBox& view) : TVirtualCommonPaint(view, Qt::Key_Shift) {}

// The preview appears only between strokes, while the mode key is held, once a stroke has ended
// somewhere.
bool TVirtualPaint::LinePreviewShown() const { return KeyMode() && !StrokeActive() && lastStrokePoint && HasMouse(); }

TRect TVirtualPaint::PaintArea() const {
  TRect area = TVirtualCommonPaint::PaintArea();
  if (LinePreviewShown()) {
    const TRect line = NormalizeRect(*lastStrokePoint, MouseImage());
    UnionRect(area, area, GrownOnScreen({line.left, line.top, line.right + 1, line.bottom + 1}, OutlineReach));
  }
  return area;
}

void TVirtualPaint::Paint(const TRaster32& bitmap, const TRect& clip) {
  TVirtualCommonPaint::Paint(bitmap, clip);
  if (!LinePreviewShown()) return;
  const TPointF line[] = {OnBitmap(PointF(*lastStrokePoint)), OnBitmap(PointF(MouseImage()))};
  StrokeOverlay(bitmap, clip, line, false, true);
}

// A Shift click draws a line from the end of the last stroke.
bool TVirtualPaint::MouseDown(const TViewMouse& mouse) {
  const bool left = mouse.button == Qt::LeftButton;
  if (StrokeActive() || (!left && mouse.button != Qt::RightButton)) return true;
  // The button that started the stroke is recorded, so only releasing that same button ends the
  // stroke.
  button = left ? 0 : 1;
  BeginStroke();
  // A Shift click after an earlier stroke draws a segment from that stroke's end to the click; any
  // other press draws a single dot at the click.
  if (!lastStrokePoint || !(mouse.modifiers & Qt::ShiftModifier)) lastStrokePoint = mouse.image;
  DrawSegment(*lastStrokePoint, mouse.image);
  return true;
}

bool TVirtualPaint::MouseUp(const TViewMouse& mouse) {
  if (!StrokeActive() || mouse.button != (button == 0 ? Qt::LeftButton : Qt::RightButton)) return StrokeActive();
  EndStroke();
  // Shift pressed during the stroke was ignored, so its state at the release decides whether the
  // line preview shows right away.
  SetKeyMode(mouse.modifiers & Qt::ShiftModifier);
  return true;
}

TVirtualBrush::TVirtualBrush(THdrImageBox& view) : TVirtualPaint(view) {}

void TVirtualBrush::Stamp(THdrImage& image, const THdrAlpha& footprint, TPointF at) {
  // Every stamp paints the brush colour, converted to HDR, through the footprint inside the
  // stroke's clip area.
  StampColour(image, Area(), footprint, at, ColorToHdr(colour));
}
