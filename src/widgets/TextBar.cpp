/*
 * Keeps a list of panels, each with a width, an alignment and a text, and paints them left to
 * right, each panel's left edge being the sum of the widths before it. Changing one panel's text
 * or alignment invalidates just that panel's rectangle. Adding a panel or changing the borders
 * repaints the whole bar.
 */
#include "widgets/TextBar.h"

#include <QPainter>

#include "widgets/DarkLook.h"

TTextBar::TTextBar(QWidget* parent) : TBufferdGraphic(parent) {
  SetColor(Shade(BaseColor, -0.18));
  resize(Scaled(400), Scaled(25) + 1);
}

int TTextBar::AddPanel(int width) {
  panels.push_back(TPanel{width, taLeft, QString()});
  Invalidate();
  return PanelCount() - 1;
}

void TTextBar::SetAlignment(int index, TTextAlignment alignment) {
  panels[index].alignment = alignment;
  Invalidate(PanelRect(index));
}

void TTextBar::SetText(int index, const QString& text) {
  if (panels[index].text == text) return;
  panels[index].text = text;
  Invalidate(PanelRect(index));
}

QRect TTextBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels[i].width;
  // Only the last panel stretches: panels of 100 and 50 on a 400-wide bar make the last span 100
  // to 400, while on a bar narrower than 150 it keeps its own width of 50.
  const int right = index == PanelCount() - 1 ? std::max(width(), left + panels[index].width) : left + panels[index].width;
  return QRect(left, 0, right - left, height());
}

void TTextBar::SetBorders(unsigned sides) {
  borders = sides;
  Invalidate();
}

void TTextBar::Paint(QPainter& painter) {
  const QColor line = Shade(BaseColor, -0.45);
  const QColor light = Shade(Color(), 0.1);
  const int pad = Scaled(6);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    // Every panel after the first gets a dark line and a light line just left of and at its left
    // edge, inset 4 scaled pixels from top and bottom.
    if (i > 0) {
      painter.setPen(line);
      painter.drawLine(r.left() - 1, r.top() + Scaled(4), r.left() - 1, r.bottom() - Scaled(4));
      painter.setPen(light);
      painter.drawLine(r.left(), r.top() + Scaled(4), r.left(), r.bottom() - Scaled(4));
    }
    // Indexed by TTextAlignment, whose values 0, 1 and 2 are left, right and centre.
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const QRect text = r.adjusted(pad, 0, -pad, 0);
    painter.setPen(TextColor);
    // Text wider than the padded panel is cut at the right with an ellipsis.
    painter.drawText(text, flags[panels[i].alignment] | Qt::AlignVCenter,
                     fontMetrics().elidedText(panels[i].text, Qt::ElideRight, text.width()));
  }
  // Border lines are drawn last, over the panels, for each side set in the bit set.
  painter.setPen(line);
  const QRect r = rect();
  if (borders & bdLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
  if (borders & bdTop) painter.drawLine(r.topLeft(), r.topRight());
  if (borders & bdRight) painter.drawLine(r.topRight(), r.bottomRight());
  if (borders & bdBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}
