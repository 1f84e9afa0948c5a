/*
 * Draws selection shapes on a flat button. ShapePath turns a shape code and a box into a painter
 * path. PaintContent centres a square box of 55 % of the shorter side, picks the fill and the pen
 * by state, and draws the path of the shape for the current checked state. SetShape makes a plain
 * button with one shape and SetSwitchShapes a toggling switch with two; for a switch, PaintFace
 * leaves out the normal face, so only hover and press show one.
 */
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
      // The corner radii are a quarter of the width and a quarter of the height.
      path.addRoundedRect(r, r.width() / 4, r.height() / 4);
      break;
    case bsLosange:
      // A diamond through the midpoints of the box's four sides.
      path.moveTo(r.center().x(), r.top());
      path.lineTo(r.right(), r.center().y());
      path.lineTo(r.center().x(), r.bottom());
      path.lineTo(r.left(), r.center().y());
      path.closeSubpath();
      break;
    case bsTriangle:
      // The apex at the top middle, the base along the bottom edge.
      path.moveTo(r.center().x(), r.top());
      path.lineTo(r.right(), r.bottom());
      path.lineTo(r.left(), r.bottom());
      path.closeSubpath();
      break;
    case bsLasso: {
      // A loop with the rope's end hanging from it.
      const QRectF loop(r.left(), r.top(), r.width(), r.height() * 0.68);
      path.addEllipse(loop);
      // The knot sits 30 % across the loop and 6 % of its height above its bottom. The rope runs
      // from there as an open curve to the box's bottom edge, 18 % across.
      const QPointF knot(loop.left() + loop.width() * 0.3, loop.bottom() - loop.height() * 0.06);
      path.moveTo(knot);
      path.cubicTo(knot + QPointF(r.width() * 0.12, r.height() * 0.14), knot + QPointF(-r.width() * 0.2, r.height() * 0.2),
                   QPointF(r.left() + r.width() * 0.18, r.bottom()));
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
  // A single shape makes the button a plain one, so toggling is turned off.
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
  // Example: a 40 x 30 button gives side 30 * 11 / 20 = 16 and a 15-pixel box at (12.5, 7.5); the
  // half-pixel offset puts one-pixel strokes on pixel centres.
  const int side = std::min(width(), height()) * 11 / 20;
  const QRectF box((width() - side) / 2.0 + 0.5, (height() - side) / 2.0 + 0.5, side - 1, side - 1);
  const QColor fill = state == dsDisabled ? Mix(ShapeColor(), BaseColor, 0.4) : ShapeColor();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The outline is lighter than the fill, more so when checked; a disabled shape gets a fixed grey
  // from the base colour.
  painter.setPen(QPen(state == dsDisabled ? Shade(BaseColor, -0.25) : Shade(fill, Checked() ? 0.45 : 0.25), Scaled(1)));
  if (Shape() == bsLasso) {
    // A lasso is a rope, not an area.
    painter.setPen(QPen(fill, std::max(1.5, side / 8.0), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
  } else {
    painter.setBrush(fill);
  }
  painter.drawPath(ShapePath(Shape(), box));
  painter.restore();
}
