/*
 * Paints one line of text, elided at the right to fit inside 2-pixel insets at the sides, and
 * turns a left-button release inside the control into a call of the click handler. Only a control
 * with a handler gets the hand cursor and, under the mouse, the underlined highlight colour.
 */
#include "widgets/SimpleText.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ControlPaint.h"
#include "widgets/DarkLook.h"

TSimpleText::TSimpleText(const QString& text, QWidget* parent) : THighlightedGraphic(parent), text(text) {}

void TSimpleText::SetText(const QString& value) {
  if (value == text) return;
  text = value;
  Invalidate();
  // Layouts ask sizeHint again, since the text width has changed.
  updateGeometry();
}

void TSimpleText::SetAlignment(Qt::Alignment value) {
  alignment = value;
  Invalidate();
}

void TSimpleText::SetOnClick(THandler handler) {
  onClick = std::move(handler);
  setCursor(onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize TSimpleText::sizeHint() const {
  // The width includes the 2-pixel insets on both sides, so at this size the text fits without
  // elision.
  return QSize(fontMetrics().horizontalAdvance(text) + Scaled(4), fontMetrics().height() + Scaled(2));
}

void TSimpleText::Paint(QPainter& painter) {
  const bool lit = onClick && Highlighted();
  QFont face = font();
  face.setUnderline(lit);
  painter.setFont(face);
  painter.setPen(lit ? Shade(HighlightColor, 0.2) : CaptionColor(isEnabled() ? dsNormal : dsDisabled));
  const QRect area = rect().adjusted(Scaled(2), 0, -Scaled(2), 0);
  // The text is measured with the font it is drawn in, underline included, and cut with an
  // ellipsis to the inset width.
  painter.drawText(area, alignment, QFontMetrics(face).elidedText(text, Qt::ElideRight, area.width()));
}

void TSimpleText::mouseReleaseEvent(QMouseEvent* event) {
  // Pressing on the control and releasing outside it cancels the click.
  if (event->button() == Qt::LeftButton && onClick && rect().contains(event->position().toPoint())) onClick(*this);
}
