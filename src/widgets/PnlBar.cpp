/*
 * Builds the panel bar from nested multi-panel containers. The bar lines up its TPanelItem
 * sections, using each section's Size as its length along the line and a gap of the border width
 * plus a scaled 7 pixels; each section lines up its own controls with a scaled 2-pixel spacing.
 * Changing a section's size asks its parent bar to lay out again. After the base background and
 * borders, the bar paints a two-tone separator in the gap before each lined section that asks for
 * one.
 */
#include "widgets/PnlBar.h"

#include <QPainter>

#include "widgets/DarkLook.h"

TPanelItem::TPanelItem(int size, bool separatorBefore, QWidget* parent)
    : TCustomMultiPanels(parent), size(size), separatorBefore(separatorBefore) {
  SetSpacing(Scaled(2));
}

void TPanelItem::SetSize(int value) {
  size = value;
  // Only a parent that is a multi-panel container is laid out again; a section without one just
  // keeps the new size.
  if (auto* bar = dynamic_cast<TCustomMultiPanels*>(parentWidget())) bar->LayoutControls();
}

TPanelBar::TPanelBar(QWidget* parent) : TCustomMultiPanels(parent) { resize(Scaled(150), Scaled(30)); }

int TPanelBar::AddItem(int size, bool visible, bool separatorBefore) {
  // The bar is the section's Qt parent, and items keeps every section in index order, hidden ones
  // included.
  auto* item = new TPanelItem(size, separatorBefore, this);
  item->setVisible(visible);
  items.push_back(item);
  LayoutControls();
  return ItemCount() - 1;
}

int TPanelBar::ContentSize() const {
  int total = 0;
  int count = 0;
  for (const TPanelItem* item : items) {
    if (item->isHidden()) continue;
    total += item->Size();
    ++count;
  }
  // Example: visible sizes 40 and 60 with a gap of 8 give 40 + 60 + 1 * 8 = 108. With no visible
  // section the result is 0, not a negative gap.
  return count == 0 ? 0 : total + (count - 1) * Gap();
}

int TPanelBar::Gap() const { return BorderWidth() + Scaled(7); }

int TPanelBar::LineSize(const QWidget* child) const {
  // Sections report their own size; any other child goes by the base rule.
  if (auto* item = dynamic_cast<const TPanelItem*>(child)) return item->Size();
  return TCustomMultiPanels::LineSize(child);
}

void TPanelBar::PaintPanel(QPainter& painter) {
  TCustomMultiPanels::PaintPanel(painter);
  const QRect inner = InnerRect();
  const bool row = Direction() == pdRow;
  const QWidget* previous = nullptr;
  for (const QWidget* child : LinedControls()) {
    auto* item = dynamic_cast<const TPanelItem*>(child);
    // The first lined child has no gap before it, so it never gets a separator.
    if (previous && item && item->SeparatorBefore()) {
      const QRect a = previous->geometry(), b = child->geometry();
      // The middle of the gap: a previous section ending before x = 50 and the next starting at 58
      // give (50 + 58) / 2 = 54, so the dark line goes at 53 and the light one at 54.
      const int middle = row ? (a.right() + 1 + b.left()) / 2 : (a.bottom() + 1 + b.top()) / 2;
      const int inset = Scaled(3);
      painter.setPen(Shade(Color(), -0.3));
      if (row)
        painter.drawLine(middle - 1, inner.top() + inset, middle - 1, inner.bottom() - inset);
      else
        painter.drawLine(inner.left() + inset, middle - 1, inner.right() - inset, middle - 1);
      painter.setPen(Shade(Color(), 0.12));
      if (row)
        painter.drawLine(middle, inner.top() + inset, middle, inner.bottom() - inset);
      else
        painter.drawLine(inner.left() + inset, middle, inner.right() - inset, middle);
    }
    previous = child;
  }
}
