/*
 * Keeps a vector of regions, each with a rectangle, a caption, a tag, flag bits and an optional
 * handler, and maps the widget's mouse events onto them. A mouse move updates the hover index, and
 * a left press records the pressed index. A release over that same region calls Click, which
 * checks the enabled flag and Clickable, flips a toggling region and then runs RegionClicked. Each
 * state change repaints only the affected rectangles through InvalidateRegion, which ignores -1
 * and indices out of range.
 */
#include "widgets/VirtualRegions.h"

#include <QMouseEvent>
#include <QPainter>

TVirtualRegions::TVirtualRegions(QWidget* parent) : THighlightedGraphic(parent) { setMouseTracking(true); }

int TVirtualRegions::AddRegion(const QRect& rect, const QString& text, int tag) {
  TRegion region;
  region.rect = rect;
  region.text = text;
  region.tag = tag;
  regions.push_back(std::move(region));
  // A new region is one more shown.
  VisibilityChanged(RegionCount() - 1);
  return RegionCount() - 1;
}

void TVirtualRegions::SetHandler(int index, THandler handler) { regions[index].handler = std::move(handler); }

void TVirtualRegions::SetEnabled(int index, bool on) { SetFlag(index, rfEnabled, on); }

void TVirtualRegions::SetChecked(int index, bool on) { SetFlag(index, rfChecked, on); }

void TVirtualRegions::SetFlag(int index, TRegionFlag flag, bool on) {
  // Example: flags 17 (enabled and visible) with rfChecked switched on give 19; setting a bit that
  // is already set leaves flags equal and returns without any repaint.
  const unsigned flags = on ? regions[index].flags | flag : regions[index].flags & ~flag;
  if (flags == regions[index].flags) return;
  regions[index].flags = flags;
  // Visibility has its own hook, so a subclass that lays regions out can place them again.
  if (flag == rfVisible)
    VisibilityChanged(index);
  else
    RegionChanged(index);
}

void TVirtualRegions::SetCaption(int index, const QString& text) {
  if (regions[index].text == text) return;
  regions[index].text = text;
  RegionChanged(index);
}

int TVirtualRegions::RegionAt(const QPoint& point) const {
  // If regions overlap, the lowest index wins.
  for (int i = 0; i < RegionCount(); ++i)
    if (HasFlag(i, rfVisible) && regions[i].rect.contains(point)) return i;
  return -1;
}

void TVirtualRegions::Click(int index) {
  if (index < 0 || index >= RegionCount() || !IsEnabled(index) || !Clickable(index)) return;
  if (HasFlag(index, rfToggles)) SetChecked(index, !IsChecked(index));
  RegionClicked(index);
}

void TVirtualRegions::RegionChanged(int index) { InvalidateRegion(index); }

void TVirtualRegions::VisibilityChanged(int index) { InvalidateRegion(index); }

void TVirtualRegions::RegionClicked(int index) {
  // A copy: the handler may rebuild the regions.
  const THandler handler = regions[index].handler ? regions[index].handler : onClick;
  if (handler) handler(*this, index);
}

bool TVirtualRegions::Clickable(int) const { return true; }

void TVirtualRegions::SetRegionRect(int index, const QRect& rect) {
  if (regions[index].rect == rect) return;
  // Both the old and the new rectangle are invalidated, so no stale pixels stay where the region
  // used to be.
  InvalidateRegion(index);
  regions[index].rect = rect;
  InvalidateRegion(index);
}

void TVirtualRegions::SetRegionVisible(int index, bool on) { SetFlag(index, rfVisible, on); }

void TVirtualRegions::Paint(QPainter& painter) {
  for (int i = 0; i < RegionCount(); ++i) {
    if (!HasFlag(i, rfVisible)) continue;
    const bool active = Clickable(i) && IsEnabled(i) && isEnabled();
    // A region looks pressed only while the mouse is still over it, so dragging off it drops the
    // pressed look.
    PaintRegion(painter, i, StateOf(active, i == pressed && i == hover, i == hover));
  }
}

void TVirtualRegions::HoverChanged() {
  // When the base reports no highlight, no region stays hovered.
  if (!Highlighted()) SetHover(-1);
}

void TVirtualRegions::mouseMoveEvent(QMouseEvent* event) {
  SetHover(RegionAt(event->position().toPoint()));
  THighlightedGraphic::mouseMoveEvent(event);
}

void TVirtualRegions::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mousePressEvent(event);
  const int index = RegionAt(event->position().toPoint());
  SetHover(index);
  pressed = index;
  InvalidateRegion(index);
}

void TVirtualRegions::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mouseReleaseEvent(event);
  const int index = pressed;
  pressed = -1;
  InvalidateRegion(index);
  // A click needs the press and the release on the same region; releasing elsewhere only clears
  // the pressed state.
  if (index >= 0 && index == RegionAt(event->position().toPoint())) Click(index);
}

void TVirtualRegions::SetHover(int index) {
  if (index == hover) return;
  InvalidateRegion(hover);
  hover = index;
  InvalidateRegion(hover);
}

void TVirtualRegions::InvalidateRegion(int index) {
  if (index >= 0 && index < RegionCount()) Invalidate(regions[index].rect);
}
