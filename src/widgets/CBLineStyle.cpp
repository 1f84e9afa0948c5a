/*
 * Fills a combo box with line samples drawn as icons, optionally led by an outlined bar. The icons
 * are drawn at the list's device pixel ratio so they stay sharp on scaled screens. Each icon is
 * painted on a pixmap filled with the paper colour. The entries have empty text, so only their
 * order tells them apart.
 */
#include "widgets/CBLineStyle.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "widgets/ControlPaint.h"
#include "widgets/DarkLook.h"

namespace {

// A pixmap with a pixel for each device pixel, drawn on in logical pixels.
QPixmap DevicePixmap(QSize size, qreal ratio, const QColor& paper) {
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(paper);
  return pixmap;
}

QIcon LineIcon(QSize size, qreal ratio, const QPen& pen, const QColor& paper) {
  QPixmap line = DevicePixmap(size, ratio, paper);
  QPainter painter(&line);
  painter.setPen(pen);
  // A round cap reaches half the pen width past each end of the line, so moving each end in by the
  // full width keeps the caps inside the icon.
  const int margin = pen.capStyle() == Qt::RoundCap ? pen.width() : 0;
  painter.drawLine(margin, size.height() / 2, size.width() - margin, size.height() / 2);
  return QIcon(line);
}

// The line's body: a bar outlined in ink, its inside left to the paper.
QIcon BodyIcon(QSize size, qreal ratio, const QColor& ink, const QColor& paper) {
  QPixmap bar = DevicePixmap(size, ratio, paper);
  QPainter painter(&bar);
  // The bar is at most 8 scaled pixels high and at least 2 pixels lower than the icon.
  const int height = std::min(size.height() - 2, Scaled(8));
  DrawFrame(painter, QRect(0, (size.height() - height) / 2, size.width(), height), ink);
  return QIcon(bar);
}

}  // namespace

void FillLineStyleList(QComboBox& list, bool withBody, const QColor& ink, const QColor& paper) {
  const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  // The icon size is read from the list's current width, so the list must be laid out before it is
  // filled.
  const QSize size(list.width() - Scaled(30), Scaled(12));
  list.setIconSize(size);
  list.clear();
  const qreal ratio = list.devicePixelRatioF();
  if (withBody) list.addItem(BodyIcon(size, ratio, ink, paper), QString());
  // With a body the lines get round caps, otherwise flat ones.
  const Qt::PenCapStyle cap = withBody ? Qt::RoundCap : Qt::FlatCap;
  for (Qt::PenStyle style : styles) list.addItem(LineIcon(size, ratio, QPen(ink, Scaled(3), style, cap), paper), QString());
}
