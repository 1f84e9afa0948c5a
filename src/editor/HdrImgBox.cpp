#include "editor/HdrImgBox.h"

#include <QWheelEvent>
#include <limits>

#include "editor/ZoomSteps.h"

namespace {

THdrImageBox::TToolFactory& Factory() {
  static THdrImageBox::TToolFactory factory;
  return factory;
}

constexpr int LargeScroll = std::numeric_limits<int>::max() / 4;

}  // namespace

void THdrImageBox::SetToolFactory(TToolFactory factory) { Factory() = std::move(factory); }

THdrImageBox::THdrImageBox(QWidget* parent) : THdrVirtualBox(parent) { setFocusPolicy(Qt::StrongFocus); }

// The children leave the list while the view still exists.
THdrImageBox::~THdrImageBox() {
  tool.reset();
  selection.reset();
}

void THdrImageBox::SetTool(int kind) {
  if (kind == toolKind) return;
  const int oldKind = toolKind;
  tool.reset();
  toolKind = kind;
  if (kind != tkNone && Factory()) tool = Factory()(*this, kind);
  setFocus();
  if (OnToolChanged) OnToolChanged(oldKind, kind);
}

void THdrImageBox::SetSelection(std::unique_ptr<TViewSelection> newSelection) {
  selection = std::move(newSelection);
  if (OnSelectionChanged) OnSelectionChanged();
}

void THdrImageBox::RemoveSelection() {
  if (!selection) return;
  selection.reset();
  if (OnSelectionChanged) OnSelectionChanged();
}

void THdrImageBox::HideSelection() {
  if (!SelectionShown()) return;
  selection->SetVisible(false);
  if (OnSelectionChanged) OnSelectionChanged();
}

TPoint THdrImageBox::ZoomKeepPoint(bool atMouse) const {
  if (SelectionShown()) {
    const TRect r = selection->SelectionRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  const QPoint at = atMouse ? mapFromGlobal(QCursor::pos()) : ViewportRect().center();
  return ScreenToImage(at);
}

void THdrImageBox::ZoomCommand(int kind, bool atMouse) {
  if (kind == zkAutomatic) return SetAutoZoom(true);
  float zoom = Zoom();
  switch (kind) {
    case zkOriginal: zoom = 1; break;
    case zkLarger:
    case zkSmaller:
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

// Arrows scroll by a pixel, by 8 with Shift and to the end with Ctrl.
bool THdrImageBox::ScrollKey(QKeyEvent& key) {
  int dx = 0, dy = 0;
  switch (key.key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
  }
  const int amount = key.modifiers() & Qt::ControlModifier ? LargeScroll : key.modifiers() & Qt::ShiftModifier ? 8 : 1;
  ScrollBy(dx * amount, dy * amount);
  return true;
}

void THdrImageBox::ViewKeyDown(QKeyEvent& key) {
  if (ScrollKey(key)) return;
  if (key.key() == Qt::Key_Escape) {
    if (!IsLocked()) HideSelection();
    return;
  }
  if (ChildIsBusy()) return;
  static const std::pair<QString, int> keys[] = {{"0", zkAutomatic}, {"=", zkOriginal}, {"+", zkLarger},
                                                 {"-", zkSmaller},   {"/", zkSmallest}, {"*", zkLargest}};
  for (const auto& [text, kind] : keys)
    if (key.text() == text) return ZoomCommand(kind, false);
  key.ignore();
}

void THdrImageBox::wheelEvent(QWheelEvent* event) {
  const int turn = event->angleDelta().y();
  if (turn == 0) return;
  if (focusOnWheel) setFocus();
  if (!IsLocked() && IsCursorTool(toolKind)) {
    const int step = event->modifiers() & Qt::ControlModifier ? 10 : 1;
    if (OnToolSize) OnToolSize(turn > 0 ? step : -step);
    return;
  }
  ZoomCommand(turn > 0 ? zkLarger : zkSmaller, true);
}
