/*
 * Handles clicking, checking and pressing for the flat buttons, and paints the text button in its
 * three looks. A left press marks the button pressed, and the matching release clears the mark and
 * clicks only when released inside the control. Paint draws the face first and the content over
 * it, both in the state made from the enabled, pressed and hover flags.
 */
#include "widgets/Buttons.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/DarkLook.h"

TSimpleButton::TSimpleButton(QWidget* parent) : THighlightedGraphic(parent) {}

void TSimpleButton::SetChecked(bool on) {
  if (on == checked) return;
  checked = on;
  Invalidate();
}

void TSimpleButton::Click() {
  if (!isEnabled()) return;
  if (toggles) SetChecked(!checked);
  if (onClick) onClick(*this);
}

void TSimpleButton::PaintFace(QPainter& painter, TDrawState state) {
  if (state == dsHover || state == dsPressed || checked) painter.fillRect(rect(), FaceColor(state, checked));
}

void TSimpleButton::Paint(QPainter& painter) {
  const TDrawState state = State();
  PaintFace(painter, state);
  PaintContent(painter, state);
}

void TSimpleButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mousePressEvent(event);
  pressed = true;
  Invalidate();
}

void TSimpleButton::mouseReleaseEvent(QMouseEvent* event) {
  // A release of another button, or one with no earlier left press on this control, goes to the
  // base class.
  if (event->button() != Qt::LeftButton || !pressed) return THighlightedGraphic::mouseReleaseEvent(event);
  pressed = false;
  Invalidate();
  // Moving off the control before releasing cancels the click; the position is in the control's
  // own coordinates.
  if (rect().contains(event->position().toPoint())) Click();
}

TRectButton::TRectButton(const QString& text, QWidget* parent) : TSimpleButton(parent), text(text) {}

void TRectButton::SetText(const QString& value) {
  if (value == text) return;
  text = value;
  Invalidate();
  updateGeometry();
}

void TRectButton::SetLook(TRectLook value) {
  look = value;
  Invalidate();
}

QSize TRectButton::sizeHint() const {
  // The hint is 16 scaled pixels wider than the text and 8 taller than the font's line height.
  return QSize(fontMetrics().horizontalAdvance(text) + Scaled(16), fontMetrics().height() + Scaled(8));
}

void TRectButton::PaintFace(QPainter& painter, TDrawState state) {
  switch (look) {
    case rlPlain:
      TSimpleButton::PaintFace(painter, state);
      break;
    case rlFramed:
      painter.fillRect(rect(), FaceColor(state, Checked()));
      DrawFrame(painter, rect(), state == dsDisabled ? Shade(BaseColor, -0.25) : FrameColor());
      break;
    case rlFilled: {
      // Without a parent the base colour is used. An unlit face is that colour shaded by -0.12,
      // and a lit one takes the usual face colour.
      const QColor parentColour = parentWidget() ? parentWidget()->palette().window().color() : BaseColor;
      const bool lit = state == dsHover || state == dsPressed || Checked();
      painter.fillRect(rect(), lit ? FaceColor(state, Checked()) : Shade(parentColour, -0.12));
      break;
    }
  }
}

void TRectButton::PaintContent(QPainter& painter, TDrawState state) {
  painter.setPen(CaptionColor(state));
  painter.drawText(rect(), Qt::AlignCenter, text);
}
