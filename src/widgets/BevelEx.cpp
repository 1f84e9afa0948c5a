/*
 * Paints a thin separator across the control's thin side: horizontal when the control is at least
 * as wide as tall, otherwise vertical. The flat style draws one line mixed from the text and
 * window colours. The other styles draw two one-pixel lines in two shades of the window colour.
 */
#include "widgets/BevelEx.h"

#include <QPainter>

#include "widgets/DarkLook.h"

TBevelEx::TBevelEx(TBevelStyle style, QWidget* parent) : QWidget(parent), style(style) {
  resize(Scaled(100), 2);
}

void TBevelEx::SetStyle(TBevelStyle value) {
  style = value;
  update();
}

void TBevelEx::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor back = palette().color(QPalette::Window);
  const bool across = width() >= height();
  const int extent = across ? height() : width();
  // A strip of the given thickness, starting that many pixels into the control's thin side.
  auto strip = [&](int start, int thickness) {
    return across ? QRect(0, start, width(), thickness) : QRect(start, 0, thickness, height());
  };
  if (style == bvFlat) {
    const int thickness = Scaled(1);
    painter.fillRect(strip((extent - thickness) / 2, thickness), Mix(TextColor, back, 0.3));
    return;
  }
  const QColor dark = Shade(back, -0.35), light = Shade(back, 0.15);
  // The two lines are centred: a control 2 pixels thick puts them at 0, one 7 pixels thick at 2.
  // Lowered draws the dark line first, raised the light one.
  const int start = (extent - 2) / 2;
  painter.fillRect(strip(start, 1), style == bvLowered ? dark : light);
  painter.fillRect(strip(start + 1, 1), style == bvLowered ? light : dark);
}
