/*
 * Shows the nine anchors as cells of a square the size of the control's shorter side, and turns a
 * left click in a cell into a new value. CellAt maps a point to its index by row-major division,
 * while CellRect places each cell with AlignRect, so the same anchor numbering also positions the
 * drawing. A click calls the change handler only when the value really changes.
 */
#include "widgets/PositionControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "image/Geometry.h"
#include "widgets/DarkLook.h"

TPositionControl::TPositionControl(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TPositionControl::SetValue(int anchor) {
  if (anchor == value || anchor < 0 || anchor > 8) return;
  value = anchor;
  update();
}

int TPositionControl::CellAt(QPoint point) const {
  const int side = CellSide();
  // The cell side is 0 when the shorter side is under 5 pixels, and the divisions below would then
  // fail.
  if (side <= 0 || point.x() < 0 || point.y() < 0 || point.x() >= Side() || point.y() >= Side()) return -1;
  const int row = point.y() / side, column = point.x() / side;
  // The cells cover only 3 * side pixels, so the strip left over at the right or bottom counts as
  // outside. Example: Side 32 gives side 10, and the point (31, 5) gives column 3, so the result
  // is -1.
  return row < 3 && column < 3 ? row * 3 + column : -1;
}

QRect TPositionControl::CellRect(int anchor) const {
  const int side = CellSide();
  // The anchor picks the cell's place in the square, so anchor 8 lies flush with the bottom-right
  // corner even when the square is not a multiple of three.
  const TRect cell = AlignRect(TRect{0, 0, side, side}, TRect{0, 0, Side(), Side()}, anchor);
  return QRect(cell.left, cell.top, side, side);
}

void TPositionControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int anchor = 0; anchor < 9; ++anchor) {
    painter.setPen(Qt::black);
    painter.setBrush(anchor == value ? HighlightColor : QColor(Qt::white));
    // Shrinking by one pixel keeps the one-pixel outline inside the cell's own pixels.
    painter.drawRect(CellRect(anchor).adjusted(0, 0, -1, -1));
  }
}

void TPositionControl::mousePressEvent(QMouseEvent* event) {
  const int cell = event->button() == Qt::LeftButton ? CellAt(event->position().toPoint()) : -1;
  if (cell < 0 || cell == value) return;
  SetValue(cell);
  if (onChange) onChange(cell);
}

// A double click is not a second choice.
void TPositionControl::mouseDoubleClickEvent(QMouseEvent*) {}
