/*
 * Two layers over the region base. Text regions paint captions with a check-mark gutter, separator
 * lines and hover faces, and treat separators as unclickable. The grid places visible regions into
 * equal-width columns row by row, recomputing every region's rectangle when the width, the font,
 * the column count or any region's visibility changes.
 */
#include "widgets/TextRegions.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"

TTextRegions::TTextRegions(QWidget* parent) : TVirtualRegions(parent) {}

QString TTextRegions::DisplayText(int index) const {
  const QString caption = Caption(index);
  // A region that opens a dialog shows its caption passed through LabelText with lbEllipsis.
  return HasFlag(index, rfOpensDialog) ? QString::fromStdString(LabelText(caption.toStdString(), lbEllipsis)) : caption;
}

// The row height follows the font: its height plus 4 scaled pixels.
int TTextRegions::RowHeight() const { return fontMetrics().height() + Scaled(4); }

bool TTextRegions::Clickable(int index) const { return !IsSeparator(index); }

void TTextRegions::PaintRegion(QPainter& painter, int index, TDrawState state) {
  const QRect rect = RegionRect(index);
  if (IsSeparator(index)) return PaintSeparator(painter, rect);
  PaintFace(painter, rect, state);
  const int gutter = RowHeight();
  // The check mark sits in a square gutter one row wide at the left, inset 3 scaled pixels, in the
  // caption colour when disabled.
  if (IsChecked(index)) {
    const QRect mark(rect.left(), rect.center().y() - gutter / 2, gutter, gutter);
    DrawCheckMark(painter, mark.adjusted(Scaled(3), Scaled(3), -Scaled(3), -Scaled(3)),
                  state == dsDisabled ? CaptionColor(state) : HighlightColor);
  }
  painter.setPen(CaptionColor(state));
  // Text starts after the gutter, less the 6 scaled pixels TextRect already pads, so captions line
  // up whether checked or not.
  const QRect text = TextRect(rect).adjusted(gutter - Scaled(6), 0, 0, 0);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(DisplayText(index), Qt::ElideRight, text.width()));
}

void TTextRegions::PaintSeparator(QPainter& painter, const QRect& rect) const {
  const int y = rect.center().y();
  painter.setPen(Shade(BaseColor, -0.25));
  painter.drawLine(rect.left() + Scaled(6), y, rect.right() - Scaled(6), y);
  painter.setPen(Shade(BaseColor, 0.08));
  painter.drawLine(rect.left() + Scaled(6), y + 1, rect.right() - Scaled(6), y + 1);
}

void TTextRegions::PaintFace(QPainter& painter, const QRect& rect, TDrawState state) const {
  if (state == dsHover || state == dsPressed) painter.fillRect(rect, FaceColor(state, false));
}

QRect TTextRegions::TextRect(const QRect& rect) const { return rect.adjusted(Scaled(6), 0, -Scaled(6), 0); }

TTextGrid::TTextGrid(QWidget* parent) : TTextRegions(parent) {}

void TTextGrid::SetColumns(int count) {
  // At least one column, so the column width in Cells never divides by zero.
  columns = std::max(1, count);
  LayoutRegions();
}

int TTextGrid::PreferredHeight() const {
  int bottom = 0;
  // Hidden regions keep an empty rectangle whose bottom is -1, so they add 0 here.
  for (const QRect& cell : Cells()) bottom = std::max(bottom, cell.bottom() + 1);
  return bottom;
}

// Separators take half a row.
int TTextGrid::RegionHeight(int index) const { return IsSeparator(index) ? RowHeight() / 2 : RowHeight(); }

void TTextGrid::LayoutRegions() {
  const std::vector<QRect> cells = Cells();
  for (int i = 0; i < RegionCount(); ++i) SetRegionRect(i, cells[i]);
  Invalidate();
}

std::vector<QRect> TTextGrid::Cells() const {
  // Hidden regions keep an empty rectangle at their own index, so cells line up with region
  // indices for LayoutRegions.
  std::vector<QRect> cells(RegionCount());
  const int columnWidth = width() / columns;
  int top = 0;
  int column = 0;
  int rowHeight = 0;
  for (int i = 0; i < RegionCount(); ++i) {
    if (!HasFlag(i, rfVisible)) continue;
    // With width 300 and 2 columns cells are 150 wide; width 301 also gives 150, leaving a pixel
    // unused.
    cells[i] = QRect(column * columnWidth, top, columnWidth, RegionHeight(i));
    rowHeight = std::max(rowHeight, cells[i].height());
    // A row ends after as many cells as there are columns, and the next starts below its tallest
    // cell.
    if (++column == columns) {
      top += rowHeight;
      column = 0;
      rowHeight = 0;
    }
  }
  return cells;
}

void TTextGrid::VisibilityChanged(int) { LayoutRegions(); }

void TTextGrid::resizeEvent(QResizeEvent* event) {
  TTextRegions::resizeEvent(event);
  LayoutRegions();
}

void TTextGrid::changeEvent(QEvent* event) {
  TTextRegions::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayoutRegions();
}
