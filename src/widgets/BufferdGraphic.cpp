/*
 * Keeps a bitmap the size of the control in device pixels and renews only the invalidated region
 * of it before copying it to the screen. Invalidate adds an area to the stale region and asks Qt
 * for a repaint. paintEvent redraws that region through the subclass's Paint, then draws the
 * bitmap clipped to the event's region. A resize, or an enabled, font or palette change, marks the
 * whole control stale. The highlighted form records whether the mouse is over the control and
 * invalidates it on enter and leave.
 */
#include "widgets/BufferdGraphic.h"

#include <QPaintEvent>
#include <QPainter>

#include "widgets/DarkLook.h"

TBufferdGraphic::TBufferdGraphic(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the bitmap: Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetColor(BaseColor);
}

// The colour is kept in the palette, so Color() reads it back and setPalette's palette change
// reaches changeEvent, which repaints.
void TBufferdGraphic::SetColor(const QColor& value) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, value);
  setPalette(colours);
}

void TBufferdGraphic::Invalidate() { Invalidate(rect()); }

void TBufferdGraphic::Invalidate(const QRect& area) {
  stale += area;
  update(area);
}

void TBufferdGraphic::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  // A new size or device pixel ratio needs a new bitmap, e.g. 100x20 at ratio 1.5 needs 150x30.
  // Its content is undefined, so all of it is marked stale.
  if (buffer.size() != pixels) {
    buffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
    stale = rect();
  }
  if (!stale.isEmpty()) {
    QPainter painter(&buffer);
    // Filling rect() under this clip clears only the stale parts, and the rest of the bitmap keeps
    // what was drawn before.
    painter.setClipRegion(stale);
    painter.fillRect(rect(), Color());
    painter.setFont(font());
    Paint(painter);
    stale = QRegion();
  }
  QPainter screen(this);
  screen.setClipRegion(event->region());
  screen.drawImage(0, 0, buffer);
}

void TBufferdGraphic::resizeEvent(QResizeEvent* event) {
  stale = rect();
  QWidget::resizeEvent(event);
}

void TBufferdGraphic::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
      Invalidate();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

THighlightedGraphic::THighlightedGraphic(QWidget* parent) : TBufferdGraphic(parent) {}

void THighlightedGraphic::HoverChanged() { Invalidate(); }

void THighlightedGraphic::enterEvent(QEnterEvent* event) {
  hovered = true;
  HoverChanged();
  TBufferdGraphic::enterEvent(event);
}

void THighlightedGraphic::leaveEvent(QEvent* event) {
  hovered = false;
  HoverChanged();
  TBufferdGraphic::leaveEvent(event);
}
