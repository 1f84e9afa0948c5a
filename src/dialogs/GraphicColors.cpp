/*
 * Draws a fixed row of colour swatches as equal cells with a gap between them, outlines the
 * selected cell more thickly, and lets a click select a cell and call OnSelect. Painting and
 * hit-testing share one layout in Cell, which derives every size from the widget's height.
 */
#include "dialogs/GraphicColors.h"

#include <QMouseEvent>
#include <QPainter>

#include "process/FilterSettings.h"
#include "widgets/DarkLook.h"

namespace {

// The colour table matches the cells one to one, so indexing it by any cell number stays in range.
static_assert(SwatchColours.size() == TGraphicColors::Count);
constexpr int CellHeight = 25;

}  // namespace

TGraphicColors::TGraphicColors(QWidget* parent) : QWidget(parent) {
  const int h = Scaled(CellHeight);
  // Count cells of width 2h plus Count - 1 gaps; with h 25 and a gap of 4, that is 300 + 20 = 320
  // pixels wide.
  setFixedSize(Count * 2 * h + (Count - 1) * Scaled(4), h);
}

QRect TGraphicColors::Cell(int index) const {
  const int h = height();
  // Cell index starts at index × (2h + gap); for example, index 2 with h 25 and a gap of 4 begins
  // at x 108.
  return QRect(index * (2 * h + Scaled(4)), 0, 2 * h, h);
}

void TGraphicColors::SetSelected(int index) {
  // Out-of-range indices are ignored, so selected always stays a valid index into the colour
  // table.
  if (index < 0 || index >= Count) return;
  selected = index;
  update();
}

std::uint32_t TGraphicColors::SelectedColour() const { return SwatchColours[std::size_t(selected)]; }

void TGraphicColors::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < Count; ++i) {
    const QRect cell = Cell(i);
    const std::uint32_t c = SwatchColours[std::size_t(i)];
    // The packed value holds red in the low byte, then green, then blue.
    painter.fillRect(cell, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    painter.setPen(QPen(i == selected ? HighlightColor : Shade(BaseColor, -0.5), i == selected ? Scaled(3) : 1));
    // Shrunk by one so the outline's right and bottom edges fall inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
  }
}

void TGraphicColors::mousePressEvent(QMouseEvent* event) {
  for (int i = 0; i < Count; ++i)
    if (Cell(i).contains(event->position().toPoint())) {
      SetSelected(i);
      // OnSelect may be empty, so it is checked before the call.
      if (OnSelect) OnSelect();
    }
}
