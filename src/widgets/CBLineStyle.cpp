#include "widgets/CBLineStyle.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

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

}  // namespace

void FillLineStyleList(QComboBox& list, bool withBody, const QColor& ink, const QColor& paper) {
  const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  const QSize size(list.width() - Scaled(30), Scaled(12));
  list.setIconSize(size);
  list.clear();
  if (withBody) list.addItem(LineIcon(size, QPen(ink, Scaled(5), Qt::SolidLine, Qt::FlatCap), paper), QString());
  const Qt::PenCapStyle cap = withBody ? Qt::RoundCap : Qt::FlatCap;
  for (Qt::PenStyle style : styles) list.addItem(LineIcon(size, QPen(ink, Scaled(3), style, cap), paper), QString());
}
