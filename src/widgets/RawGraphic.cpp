/*
 * Holds a QImage that callers draw into and shows it inside a solid border. Prepare sizes the
 * image to the inner area, in device pixels when device resolution is on, and reports whether the
 * image is new and so needs drawing. A resize or a screen change calls OnResized so the owner can
 * prepare and draw again. Painting fills the border and the inner colour first, then lays the
 * image over the inner area.
 */
#include "widgets/RawGraphic.h"

#include <QEvent>
#include <QPainter>

#include "widgets/DarkLook.h"

TRawGraphic::TRawGraphic(QWidget* parent)
    : QWidget(parent), color(Shade(BaseColor, -0.25)), borderColor(Shade(BaseColor, -0.5)) {
  // paintEvent fills every pixel itself, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRawGraphic::SetColor(const QColor& value) {
  color = value;
  update();
}

void TRawGraphic::SetBorder(int width, const QColor& colour) {
  borderWidth = std::max(0, width);
  borderColor = colour;
  update();
}

QRect TRawGraphic::InnerRect() const {
  return rect().adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
}

bool TRawGraphic::Prepare() {
  const qreal ratio = deviceResolution ? devicePixelRatioF() : 1.0;
  // Example: an inner area of 100 x 50 at ratio 2 gives a 200 x 100 image; an empty inner area
  // still gets a 1 x 1 image, so the image is never null after Prepare.
  const QSize size = (InnerRect().size() * ratio).expandedTo(QSize(1, 1));
  // When size and ratio already match, the pixels are left alone, so the caller's drawing
  // survives.
  if (bitmap.size() == size && bitmap.devicePixelRatio() == ratio) return false;
  bitmap = QImage(size, QImage::Format_RGB32);
  bitmap.setDevicePixelRatio(ratio);
  bitmap.fill(color);
  return true;
}

void TRawGraphic::Clear() {
  if (!bitmap.isNull()) bitmap.fill(color);
  update();
}

void TRawGraphic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), borderColor);
  const QRect inner = InnerRect();
  painter.fillRect(inner, color);
  // The source rectangle, in image pixels, is the inner size times the ratio, so an image left
  // over from a larger size is cropped to the inner area, not scaled.
  if (!bitmap.isNull()) painter.drawImage(inner.topLeft(), bitmap, QRect(QPoint(0, 0), inner.size() * bitmap.devicePixelRatio()));
}

void TRawGraphic::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResized) OnResized();
}

bool TRawGraphic::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A move to a screen with another pixel ratio need not resize the control, but a
  // device-resolution image then has the wrong pixel count, so the owner is told as for a resize.
  if (event->type() == QEvent::ScreenChangeInternal && deviceResolution && OnResized) OnResized();
  return handled;
}
