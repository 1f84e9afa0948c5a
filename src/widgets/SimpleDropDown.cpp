/*
 * Splits the control into a main part and a scaled 16-pixel arrow strip at the right, and tracks
 * which part the mouse is over and which one was pressed. A part's state comes from these two
 * fields. A release over the part that was pressed calls MainClicked or ArrowClicked, so
 * subclasses supply the actions and the main part's painting.
 */
#include "widgets/SimpleDropDown.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/DarkLook.h"

TSimpleDropDown::TSimpleDropDown(QWidget* parent) : THighlightedGraphic(parent) {
  // Move events come without a button held, so the part under the mouse can light up.
  setMouseTracking(true);
  resize(Scaled(93), Scaled(22));
}

TDropPart TSimpleDropDown::PartAt(const QPoint& point) const {
  if (PartRect(dpArrow).contains(point)) return dpArrow;
  return PartRect(dpMain).contains(point) ? dpMain : dpNone;
}

QRect TSimpleDropDown::PartRect(TDropPart part) const {
  const int arrow = Scaled(16);
  switch (part) {
    case dpMain: return QRect(0, 0, width() - arrow, height());
    case dpArrow: return QRect(width() - arrow, 0, arrow, height());
    default: return QRect();
  }
}

void TSimpleDropDown::Paint(QPainter& painter) {
  painter.fillRect(rect(), isEnabled() ? FieldColor() : Shade(BaseColor, -0.1));
  const QRect arrow = PartRect(dpArrow);
  const TDrawState arrowState = PartState(dpArrow);
  // The arrow gets its own background only when hovered or pressed; otherwise it shares the field
  // colour.
  if (arrowState == dsHover || arrowState == dsPressed) painter.fillRect(arrow, FaceColor(arrowState, false));
  painter.setPen(FrameColor());
  painter.drawLine(arrow.left(), 1, arrow.left(), height() - 2);
  DrawChevron(painter, arrow, chDown, CaptionColor(arrowState));
  PaintMain(painter, PartRect(dpMain), PartState(dpMain));
  // The frame is drawn last so it lies over both parts, darker while the control is highlighted.
  DrawFrame(painter, rect(), Highlighted() ? Shade(BaseColor, -0.65) : FrameColor());
}

void TSimpleDropDown::mouseMoveEvent(QMouseEvent* event) {
  const TDropPart part = PartAt(event->position().toPoint());
  if (part == hover) return;
  hover = part;
  Invalidate();
}

void TSimpleDropDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mousePressEvent(event);
  // hover is set here too, so the pressed look shows at once even without an earlier move event.
  pressed = hover = PartAt(event->position().toPoint());
  Invalidate();
}

void TSimpleDropDown::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mouseReleaseEvent(event);
  const TDropPart part = pressed;
  pressed = dpNone;
  Invalidate();
  // pressed is cleared before the check, so the repaint shows the normal look whether or not the
  // click counts; releasing over the other part or outside cancels the click.
  if (part != PartAt(event->position().toPoint())) return;
  if (part == dpMain) MainClicked();
  if (part == dpArrow) ArrowClicked();
}

void TSimpleDropDown::HoverChanged() {
  // Once the mouse has left the control, no part keeps its hover look.
  if (!Highlighted()) hover = dpNone;
  Invalidate();
}

TDrawState TSimpleDropDown::PartState(TDropPart part) const {
  // A part looks pressed only while the mouse is over the part that was pressed: press the arrow
  // and drag onto the main part, and the arrow looks unpressed while the main part looks hovered.
  return StateOf(isEnabled(), pressed == part && hover == part, hover == part);
}
