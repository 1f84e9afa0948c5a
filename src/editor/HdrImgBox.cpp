/*
 * Handles the image view's tools and selection on top of THdrVirtualBox. The view owns one current
 * tool child and an optional selection child, and keeps on top whichever matches the current tool
 * kind. It reports selection, tool and mouse events through optional callbacks. Tools other than
 * the selection tools come from a process-wide factory set with SetToolFactory. Keys and the mouse
 * wheel drive scrolling, zoom and tool size.
 */
#include "editor/HdrImgBox.h"

#include <QWheelEvent>
#include <limits>

#include "editor/VirtPolyLine.h"
#include "editor/VirtSelShape.h"
#include "editor/ZoomSteps.h"

namespace {

THdrImageBox::TToolFactory& Factory() {
  static THdrImageBox::TToolFactory factory;
  return factory;
}

// The Control-arrow scroll distance, large enough to reach the image edge yet well below int's
// maximum.
constexpr int LargeScroll = std::numeric_limits<int>::max() / 4;

}  // namespace

void THdrImageBox::SetToolFactory(TToolFactory factory) { Factory() = std::move(factory); }

THdrImageBox::THdrImageBox(QWidget* parent) : THdrVirtualBox(parent) { setFocusPolicy(Qt::StrongFocus); }

// The children leave the list while the view still exists.
THdrImageBox::~THdrImageBox() {
  tool.reset();
  selection.reset();
}

std::unique_ptr<TVirtualChild> THdrImageBox::MakeTool(int kind) {
  if (kind == tkSelection) {
    // The lasso shape gets a polyline tool, and every other shape gets a shape-drawing tool of
    // that kind.
    if (defaultShape == LassoShape) return std::make_unique<TVirtualPolyLine>(*this);
    return std::make_unique<TVirtualSelShape>(*this, defaultShape);
  }
  // When no factory is set, or for tkNone, the view has no tool.
  return kind != tkNone && Factory() ? Factory()(*this, kind) : nullptr;
}

void THdrImageBox::SetTool(int kind) {
  if (kind == toolKind) return;
  const int oldKind = toolKind;
  // The old tool is cancelled and destroyed before the new one is created, so the two never exist
  // side by side.
  if (tool) tool->Cancel();
  tool.reset();
  toolKind = kind;
  tool = MakeTool(kind);
  OrderSelection();
  // The selection tool gets no teCreated event.
  if (tool && kind != tkSelection) NotifyTool(*tool, teCreated);
  setFocus();
  // Listeners receive the old and new kinds; an unchanged kind returned early without calling
  // them.
  if (OnToolChanged) OnToolChanged(oldKind, kind);
}

void THdrImageBox::OrderSelection() {
  // The selection control is on top only while the selection tool is current; any other tool is
  // raised above it.
  if (toolKind == tkSelection && selection) BringToTop(selection.get());
  if (toolKind != tkSelection && tool) BringToTop(tool.get());
}

void THdrImageBox::SetDefaultShape(int shape) {
  const bool lassoBefore = defaultShape == LassoShape;
  defaultShape = shape;
  if (toolKind != tkSelection) return;
  // Switching to or from the lasso needs a different tool class, so the tool is rebuilt. Between
  // other shapes, the existing tool only changes its kind.
  if (lassoBefore != (shape == LassoShape)) {
    tool = MakeTool(tkSelection);
    OrderSelection();
  } else if (auto* drawing = dynamic_cast<TVirtualSelShape*>(tool.get())) {
    drawing->SetKind(shape);
  }
}

bool THdrImageBox::ModeExpand() const {
  const auto* drawing = dynamic_cast<const TVirtualSelShape*>(tool.get());
  return drawing && drawing->ModeExpand();
}

void THdrImageBox::SetModeExpand(bool on) {
  if (auto* drawing = dynamic_cast<TVirtualSelShape*>(tool.get())) drawing->SetModeExpand(on);
}

bool THdrImageBox::IsDrawing() const { return ChildIsBusy(); }

TVirtualSelCtrl& THdrImageBox::EnsureSelection() {
  if (!selection) {
    selection = std::make_unique<TVirtualSelCtrl>(*this);
    OrderSelection();
  }
  return *selection;
}

void THdrImageBox::ShowSelection() {
  if (!Image() || Image()->IsEmpty()) return;
  if (!selection) {
    const int w = Image()->Width(), h = Image()->Height();
    // A first selection covers the middle, inset by a seventh on each side. For example, 700×350
    // gives {100, 50, 600, 300}.
    EnsureSelection().SetShape(0, {w / 7, h / 7, w - w / 7, h - h / 7});
  }
  selection->SetVisible(true);
  selection->SetActive(true);
  NotifySelection(seCompleted, selection->Box());
}

void THdrImageBox::SelectAll() {
  if (!Image() || Image()->IsEmpty()) return;
  TVirtualSelCtrl& s = EnsureSelection();
  s.SetShape(0, Image()->BoundsRect());
  s.SetVisible(true);
  s.SetActive(true);
  NotifySelection(seCompleted, s.Box());
}

void THdrImageBox::HideSelection() {
  // Nothing changes while the selection is in the middle of an operation.
  if (!SelectionShown() || selection->IsBusy()) return;
  selection->SetVisible(false);
  NotifySelection(seCancelled, {});
}

void THdrImageBox::RemoveSelection() {
  if (!selection) return;
  // This is read before the reset so that listeners hear of a cancel only when a visible selection
  // disappears.
  const bool wasShown = selection->IsVisible();
  selection.reset();
  if (wasShown) NotifySelection(seCancelled, {});
}

void THdrImageBox::SetSelectionShape(int kind) {
  if (selection) {
    if (selection->ChangeKind(kind)) NotifySelection(seChanged, selection->Box());
    return;
  }
  // With no selection yet, the kind becomes the default shape for the next drawing.
  SetDefaultShape(kind);
}

void THdrImageBox::TransformSelection(int kind) {
  if (!selection) return;
  selection->Transform(kind);
  NotifySelection(seChanged, selection->Box());
}

TRect THdrImageBox::WorkRect() const {
  if (!Image()) return {};
  TRect rect = Image()->BoundsRect();
  // The box of an inverted selection does not narrow the work area, so the whole image bounds are
  // returned.
  if (SelectionShown() && !selection->Inverted()) IntersectRect(rect, rect, selection->Box());
  return rect;
}

THdrAlpha THdrImageBox::SelectionMask(TRect& rect, bool opposite) const {
  if (!selection) {
    // Without a selection, the rect comes back empty along with an empty mask.
    rect = {};
    return {};
  }
  return selection->Mask(rect, opposite);
}

void THdrImageBox::FillSelection(std::uint32_t colour) {
  if (!selection || !Image()) return;
  selection->Fill(*Image(), colour);
  InvalidateImageRect(selection->Box());
}

void THdrImageBox::NotifySelection(int event, const TRect& rect) {
  if (OnSelectionChanged) OnSelectionChanged(event, rect);
}

void THdrImageBox::CompleteSelection(int kind, TRect rect, std::vector<TPointF> points, bool preserveAspect) {
  TVirtualSelCtrl& s = EnsureSelection();
  s.SetShape(kind, rect, std::move(points));
  s.SetPreserveAspectRatio(preserveAspect);
  s.SetVisible(true);
  s.SetActive(true);
  NotifySelection(seCompleted, s.Box());
}

void THdrImageBox::NotifyTool(TVirtualChild& child, int event) {
  if (OnToolEvent) OnToolEvent(child, event);
}

void THdrImageBox::CancelSelectionDrawing() {
  if (selection) selection->SetActive(true);
  // Listeners get the box of a selection that is still shown, or else an empty rect.
  NotifySelection(seCancelled, SelectionShown() ? selection->Box() : TRect{});
}

TPoint THdrImageBox::ZoomKeepPoint(bool atMouse) const {
  if (SelectionShown()) {
    const TRect r = selection->Box();
    // Zoom keeps the middle of a shown selection fixed, ahead of the mouse position or the
    // viewport centre.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  const QPoint at = atMouse ? ScreenAt(mapFromGlobal(QCursor::pos())) : ViewportRect().center();
  return ScreenToImage(at);
}

void THdrImageBox::ZoomCommand(int kind, bool atMouse) {
  if (kind == zkAutomatic) return SetAutoZoom(true);
  float zoom = Zoom();
  switch (kind) {
    case zkOriginal: zoom = 1; break;
    case zkLarger:
    case zkSmaller:
      // At either end of the zoom steps, nothing changes.
      if (!NextZoomStep(Zoom(), kind == zkLarger, zoom)) return;
      break;
    case zkSmallest: zoom = MinZoom; break;
    case zkLargest: zoom = MaxZoom; break;
    default: return;
  }
  SetZoomKeeping(zoom, ZoomKeepPoint(atMouse));
}

bool THdrImageBox::CanZoomIn() const {
  float step;
  return NextZoomStep(Zoom(), true, step);
}

bool THdrImageBox::CanZoomOut() const {
  float step;
  return NextZoomStep(Zoom(), false, step);
}

void THdrImageBox::PaintOverBitmap(const TRaster32& bitmap, const TRect& clip) {
  THdrVirtualBox::PaintOverBitmap(bitmap, clip);
  if (ExtraPainter) ExtraPainter(bitmap, clip);
}

void THdrImageBox::ViewMouseDown(const TViewMouse& mouse) {
  // While the view is locked, a left click inside the image goes only to the picker callback.
  if (IsLocked()) {
    const bool inImage = Image() && PtInRect(Image()->BoundsRect(), mouse.image);
    if (mouse.button == Qt::LeftButton && inImage && OnPickerClick) OnPickerClick(mouse.image);
    return;
  }
  if (tool) setFocus();
}

void THdrImageBox::ViewMouseMove(const TViewMouse& mouse) {
  if (OnMouseMoved) OnMouseMoved(mouse.image);
}

bool THdrImageBox::ScrollKey(QKeyEvent& key, int unit) {
  const QPoint step = ArrowStep(key.key());
  if (step.isNull()) return false;
  // Control scrolls as far as LargeScroll allows, Shift moves eight units, and otherwise one unit.
  const int amount = key.modifiers() & Qt::ControlModifier ? LargeScroll
                     : key.modifiers() & Qt::ShiftModifier ? 8 * unit
                                                           : unit;
  ScrollBy(step.x() * amount, step.y() * amount);
  return true;
}

void THdrImageBox::ViewKeyDown(QKeyEvent& key) {
  if (ScrollKey(key, 1)) return;
  if (key.key() == Qt::Key_Escape) {
    // Escape hides the selection unless the view is locked, and the key is used up either way.
    if (!IsLocked()) HideSelection();
    return;
  }
  // Zoom keys are skipped while a child is in the middle of an operation.
  if (ChildIsBusy()) return;
  static const std::pair<QString, int> keys[] = {{"0", zkAutomatic}, {"=", zkOriginal}, {"+", zkLarger},
                                                 {"-", zkSmaller},   {"/", zkSmallest}, {"*", zkLargest}};
  for (const auto& [text, kind] : keys)
    if (key.text() == text) return ZoomCommand(kind, false);
  // An unhandled key is ignored so Qt passes it on to the parent widget.
  key.ignore();
}

void THdrImageBox::wheelEvent(QWheelEvent* event) {
  const int turn = event->angleDelta().y();
  if (turn == 0) return;
  if (focusOnWheel) setFocus();
  // Over cursor tools, the wheel resizes the tool by 10 per event with Control, or by 1 otherwise.
  // Only the sign of the wheel turn counts.
  if (!IsLocked() && IsCursorTool(toolKind)) {
    const int step = event->modifiers() & Qt::ControlModifier ? 10 : 1;
    if (OnToolSize) OnToolSize(turn > 0 ? step : -step);
    return;
  }
  // Otherwise, each wheel event zooms one step around the mouse position.
  ZoomCommand(turn > 0 ? zkLarger : zkSmaller, true);
}
