#include "widgets/ShapeButton.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/DarkLook.h"

namespace {

QPainterPath ShapePath(TButtonShape shape, const QRectF& r) {
  QPainterPath path;
  switch (shape) {
    case bsRectangle:
      path.addRect(r);
      break;
    case bsEllipse:
      path.addEllipse(r);
      break;
    case bsRoundRect:
      path.addRoundedRect(r, r.width() / 4, r.height() / 4);
      break;
    case bsLosange:
      path.moveTo(r.center().x(), r.top());
      path.lineTo(r.right(), r.center().y());
      path.lineTo(r.center().x(), r.bottom());
      path.lineTo(r.left(), r.center().y());
      path.closeSubpath();
      break;
    case bsTriangle:
      path.moveTo(r.center().x(), r.top());
      path.lineTo(r.right(), r.bottom());
      path.lineTo(r.left(), r.bottom());
      path.closeSubpath();
      break;
    case bsLasso: {
      const double w = r.width(), h = r.height();
      path.moveTo(r.left() + w * 0.15, r.top() + h * 0.55);
      path.cubicTo(r.left() - w * 0.05, r.top() + h * 0.05, r.left() + w * 0.75, r.top() - h * 0.05, r.right(), r.top() + h * 0.35);
      path.cubicTo(r.right() + w * 0.02, r.top() + h * 0.7, r.left() + w * 0.55, r.top() + h * 0.8, r.left() + w * 0.35, r.top() + h * 0.62);
      path.cubicTo(r.left() + w * 0.28, r.top() + h * 0.75, r.left() + w * 0.45, r.top() + h * 0.9, r.left() + w * 0.3, r.bottom());
      path.cubicTo(r.left() + w * 0.2, r.bottom(), r.left() + w * 0.1, r.top() + h * 0.8, r.left() + w * 0.15, r.top() + h * 0.55);
      break;
    }
  }
  return path;
}

}  // namespace

TShapeButton::TShapeButton(TButtonShape shape, QWidget* parent)
    : TSimpleButton(parent), shapeOff(shape), shapeOn(shape) {}

void TShapeButton::SetShape(TButtonShape shape) {
  shapeOff = shapeOn = shape;
  SetToggles(false);
  Invalidate();
}

void TShapeButton::SetSwitchShapes(TButtonShape off, TButtonShape on) {
  shapeOff = off;
  shapeOn = on;
  SetToggles(true);
  Invalidate();
}

QColor TShapeButton::ShapeColor() const { return Mix(TextColor, Color(), Checked() ? 0.5 : 0.3); }

void TShapeButton::PaintFace(QPainter& painter, TDrawState state) {
  // A switch shows its state by shape and colour; the highlighted face marks a chosen shape.
  if (Toggles() && state == dsNormal) return;
  TSimpleButton::PaintFace(painter, state);
}

void TShapeButton::PaintContent(QPainter& painter, TDrawState state) {
  const int side = std::min(width(), height()) * 11 / 20;
  const QRectF box((width() - side) / 2.0 + 0.5, (height() - side) / 2.0 + 0.5, side - 1, side - 1);
  const QColor fill = state == dsDisabled ? Mix(ShapeColor(), BaseColor, 0.4) : ShapeColor();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(state == dsDisabled ? Shade(BaseColor, -0.25) : Shade(fill, Checked() ? 0.45 : 0.25), Scaled(1)));
  painter.setBrush(fill);
  painter.drawPath(ShapePath(Shape(), box));
  painter.restore();
}
