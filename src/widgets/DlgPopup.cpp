/*
 * The pop-up frame with its close button. PopupBelow places and shows the window, Paint draws the
 * button and the frame, and the mouse handlers track the hover over CloseRect and close the window
 * on a left release inside it.
 */
#include "widgets/DlgPopup.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "widgets/ControlPaint.h"
#include "widgets/DarkLook.h"

TDlgPopup::TDlgPopup(QWidget* parent) : THighlightedGraphic(parent) {
  // A pop-up window closes by itself when a click lands outside it or it loses the focus.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  // Tracking delivers moves with no button held, so the close button can light up on hover.
  setMouseTracking(true);
  SetColor(Shade(BaseColor, -0.08));
}

void TDlgPopup::PopupBelow(const QWidget& anchor) {
  const QPoint below = anchor.mapToGlobal(QPoint(0, anchor.height()));
  const QScreen* screen = QGuiApplication::screenAt(below);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(below, size());
  QRect place(below, size());
  // Rather above the anchor than cut off at the bottom.
  if (place.bottom() > area.bottom()) place.moveBottom(anchor.mapToGlobal(QPoint(0, 0)).y() - 1);
  // Each axis is clamped into the available area; when the pop-up is wider or taller than that
  // area, max keeps the upper bound at the area's start, so the bounds stay ordered and the pop-up
  // begins at the left or top edge.
  place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() + 1 - place.width())));
  place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() + 1 - place.height())));
  move(place.topLeft());
  show();
}

QRect TDlgPopup::CloseRect() const {
  const int side = Scaled(16);
  // A square of 16 scaled pixels, inset 4 scaled pixels from the top and the right edge.
  return QRect(width() - side - Scaled(4), Scaled(4), side, side);
}

void TDlgPopup::Paint(QPainter& painter) {
  const QRect close = CloseRect();
  if (overClose) painter.fillRect(close, FaceColor(dsHover, false));
  painter.setPen(overClose ? TextColor : CaptionColor(dsNormal));
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(close, Qt::AlignCenter, QStringLiteral("X"));
  painter.setFont(font());
  DrawFrame(painter, rect(), Shade(BaseColor, -0.6));
}

void TDlgPopup::mouseMoveEvent(QMouseEvent* event) {
  const bool over = CloseRect().contains(event->position().toPoint());
  // Repaints only when the hover changes, and only the button's rectangle.
  if (over == overClose) return;
  overClose = over;
  Invalidate(CloseRect());
}

void TDlgPopup::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the button too, so a press that slides off closes nothing.
  if (event->button() == Qt::LeftButton && CloseRect().contains(event->position().toPoint())) close();
}
