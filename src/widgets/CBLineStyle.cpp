#include "widgets/CBLineStyle.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "widgets/DarkLook.h"

namespace {

QIcon LineIcon(QSize size, const QPen& pen, const QColor& paper) {
  QPixmap line(size);
  line.fill(paper);
  QPainter painter(&line);
  painter.setPen(pen);
  const int margin = pen.capStyle() == Qt::RoundCap ? pen.width() : 0;
  painter.drawLine(margin, size.height() / 2, size.width() - margin, size.height() / 2);
  return QIcon(line);
}

// The line's body: a bar outlined in ink, its inside left to the paper.
QIcon BodyIcon(QSize size, const QColor& ink, const QColor& paper) {
  QPixmap bar(size);
  bar.fill(paper);
  QPainter painter(&bar);
  painter.setPen(QPen(ink, 1));
  const int height = std::min(size.height() - 2, Scaled(8));
  painter.drawRect(0, (size.height() - height) / 2, size.width() - 1, height - 1);
  return QIcon(bar);
}

}  // namespace

void FillLineStyleList(QComboBox& list, bool withBody, const QColor& ink, const QColor& paper) {
  const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  const QSize size(list.width() - Scaled(30), Scaled(12));
  list.setIconSize(size);
  list.clear();
  if (withBody) list.addItem(BodyIcon(size, ink, paper), QString());
  const Qt::PenCapStyle cap = withBody ? Qt::RoundCap : Qt::FlatCap;
  for (Qt::PenStyle style : styles) list.addItem(LineIcon(size, QPen(ink, Scaled(3), style, cap), paper), QString());
}
