/*
 * Lays out a swatch row for the current background and a fixed colour grid below it, and sizes the
 * pop-up to fit both. A left click on a cell turns it into a colour for the handler. Cells are
 * numbered row by row with the background cell last, and CellAt, CellRect and CellColor share that
 * numbering. The background cell counts only while a background colour is set. The cell under the
 * mouse is tracked so that it can be framed.
 */
#include "widgets/ColorPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ColorPair.h"
#include "widgets/ControlPaint.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"

namespace {

// RGB, row by row.
const QRgb GridColors[TColorPopup::Rows * TColorPopup::Columns] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};

int Cell() { return Scaled(16); }
int Gap() { return Scaled(3); }
int Margin() { return Scaled(6); }
// The grid starts below the top margin, one cell-high row and 8 scaled pixels that hold the
// separator line.
int GridTop() { return Margin() + Cell() + Scaled(8); }

}  // namespace

TColorPopup::TColorPopup(QWidget* parent) : TDlgPopup(parent) {
  // Width is the margins plus 8 cells and 7 gaps. Height is the grid's top plus 5 cells, 4 gaps
  // and the bottom margin.
  resize(2 * Margin() + Columns * Cell() + (Columns - 1) * Gap(), GridTop() + Rows * Cell() + (Rows - 1) * Gap() + Margin());
}

void TColorPopup::SetBackgroundColor(std::optional<std::uint32_t> colour) {
  background = colour;
  Invalidate();
}

int TColorPopup::CellAt(const QPoint& point) const {
  for (int cell = 0; cell <= BackgroundCell; ++cell)
    if (CellRect(cell).contains(point)) return cell == BackgroundCell && !background ? -1 : cell;
  return -1;
}

QRect TColorPopup::CellRect(int cell) const {
  if (cell == BackgroundCell) return QRect(Margin(), Margin(), 2 * Cell() + Gap(), Cell());
  // E.g. cell 11 is in row 1, column 3.
  const int row = cell / Columns, column = cell % Columns;
  return QRect(Margin() + column * (Cell() + Gap()), GridTop() + row * (Cell() + Gap()), Cell(), Cell());
}

std::uint32_t TColorPopup::CellColor(int cell) const {
  // The table holds 0xRRGGBB values, and going through QColor repacks them with red in the low
  // byte. White is used only for the background cell when no background is set.
  return cell == BackgroundCell ? background.value_or(0xFFFFFF) : ValueFromColor(QColor(GridColors[cell]));
}

void TColorPopup::Paint(QPainter& painter) {
  TDlgPopup::Paint(painter);
  painter.setPen(Shade(BaseColor, -0.3));
  painter.drawLine(Margin(), GridTop() - Scaled(4), width() - Margin() - 1, GridTop() - Scaled(4));
  for (int cell = 0; cell <= BackgroundCell; ++cell) {
    if (cell == BackgroundCell && !background) continue;
    const QRect box = CellRect(cell);
    painter.fillRect(box, ColorFromValue(CellColor(cell)));
    DrawFrame(painter, box, Shade(BaseColor, -0.6));
    // The cell under the mouse gets a light frame two pixels outside it, with a dark frame between
    // that and the cell.
    if (cell == hover) {
      DrawFrame(painter, box.adjusted(-2, -2, 2, 2), TextColor);
      DrawFrame(painter, box.adjusted(-1, -1, 1, 1), Shade(BaseColor, -0.6));
    }
  }
  if (background) {
    const QRect swatch = CellRect(BackgroundCell);
    painter.setPen(CaptionColor(dsNormal));
    painter.drawText(QRect(swatch.right() + Scaled(6), swatch.top(), width(), swatch.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, Text(txBackground));
  }
}

void TColorPopup::mouseMoveEvent(QMouseEvent* event) {
  TDlgPopup::mouseMoveEvent(event);
  const int cell = CellAt(event->position().toPoint());
  if (cell == hover) return;
  hover = cell;
  Invalidate();
}

void TColorPopup::mouseReleaseEvent(QMouseEvent* event) {
  const int cell = event->button() == Qt::LeftButton ? CellAt(event->position().toPoint()) : -1;
  // Other buttons, and clicks outside the cells, go to the base pop-up.
  if (cell < 0) return TDlgPopup::mouseReleaseEvent(event);
  // The pop-up closes before the handler runs, so the handler sees it already hidden.
  close();
  if (onChoose) onChoose(CellColor(cell));
}

void TColorPopup::HoverChanged() {
  if (!Highlighted()) hover = -1;
  Invalidate();
}
