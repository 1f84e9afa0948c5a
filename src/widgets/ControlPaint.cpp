/*
 * Supplies the shared state colours of the drawn controls and helpers that draw check marks,
 * chevrons, crosses and frames. A control turns its enabled, pressed and hover flags into one
 * state with StateOf and picks its face and caption colours by that state. The symbols are
 * antialiased strokes sized from their box. DrawFrame lines its four edges up with device pixels.
 */
#include "widgets/ControlPaint.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "widgets/DarkLook.h"

QColor FaceColor(TDrawState state, bool checked) {
  // Checked faces start from a mix of the highlight and base colours, and unchecked faces from the
  // base colour. The state then shades that start colour.
  if (checked) {
    const QColor base = Mix(HighlightColor, BaseColor, 0.55);
    switch (state) {
      case dsHover: return Shade(base, 0.1);
      case dsPressed: return Shade(base, -0.2);
      case dsDisabled: return Mix(HighlightColor, BaseColor, 0.2);
      default: return base;
    }
  }
  switch (state) {
    case dsHover: return Shade(BaseColor, 0.1);
    case dsPressed: return Shade(BaseColor, -0.3);
    case dsDisabled: return BaseColor;
    default: return Shade(BaseColor, -0.1);
  }
}

QColor CaptionColor(TDrawState state) { return state == dsDisabled ? Mix(TextColor, BaseColor, 0.4) : TextColor; }

QColor FieldColor() { return Shade(BaseColor, -0.3); }

QColor FrameColor() { return Shade(BaseColor, -0.5); }

QColor DisabledVeil() {
  QColor veil = BaseColor;
  veil.setAlpha(150);
  return veil;
}

TDrawState StateOf(bool enabled, bool pressed, bool hover) {
  // Disabled wins over pressed, and pressed wins over hover.
  if (!enabled) return dsDisabled;
  if (pressed) return dsPressed;
  return hover ? dsHover : dsNormal;
}

void DrawCheckMark(QPainter& painter, const QRect& box, const QColor& colour) {
  const QRectF r = QRectF(box).adjusted(box.width() * 0.2, box.height() * 0.25, -box.width() * 0.2, -box.height() * 0.25);
  QPainterPath mark;
  mark.moveTo(r.left(), r.center().y());
  mark.lineTo(r.left() + r.width() * 0.38, r.bottom());
  mark.lineTo(r.right(), r.top());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, std::max(1.5, box.height() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(mark);
  painter.restore();
}

void DrawChevron(QPainter& painter, const QRect& box, TChevron direction, const QColor& colour) {
  // half is a quarter of the box's shorter side. A 16x12 box gives 3, so a left chevron spans 6
  // across and 3 along its direction.
  const double half = std::min(box.width(), box.height()) / 4.0;
  const QPointF c = QRectF(box).center();
  QPolygonF arrow;
  switch (direction) {
    case chLeft: arrow << c + QPointF(half / 2, -half) << c + QPointF(-half / 2, 0) << c + QPointF(half / 2, half); break;
    case chRight: arrow << c + QPointF(-half / 2, -half) << c + QPointF(half / 2, 0) << c + QPointF(-half / 2, half); break;
    case chUp: arrow << c + QPointF(-half, half / 2) << c + QPointF(0, -half / 2) << c + QPointF(half, half / 2); break;
    case chDown: arrow << c + QPointF(-half, -half / 2) << c + QPointF(0, half / 2) << c + QPointF(half, -half / 2); break;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The stroke grows with the chevron but is never thinner than 1.2.
  painter.setPen(QPen(colour, std::max(1.2, half / 2.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(arrow);
  painter.restore();
}

void DrawCross(QPainter& painter, const QRect& box, const QColor& colour) {
  const QRectF r = QRectF(box).adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, std::max(1.5, box.height() / 9.0), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(r.topLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomLeft());
  painter.restore();
}

// The edges are filled, not stroked: at a fractional scale factor a stroked line of one
// logical pixel covers one device pixel here and two there.
void DrawFrame(QPainter& painter, const QRect& box, const QColor& colour) {
  // A painter without a device is treated as ratio 1.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRectF outer = OnDevicePixels(box, ratio);
  // Each edge is a whole number of device pixels, at least one. At ratio 1.5 that is 1 device
  // pixel (0.667 logical); at ratio 2 it is 2 device pixels (1 logical).
  const qreal line = std::max(1.0, std::floor(ratio)) / ratio;
  painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), line), colour);
  // The bottom and right edges are drawn inside the outer rectangle, so the frame never spills
  // past the box.
  painter.fillRect(QRectF(outer.left(), outer.bottom() - line, outer.width(), line), colour);
  painter.fillRect(QRectF(outer.left(), outer.top(), line, outer.height()), colour);
  painter.fillRect(QRectF(outer.right() - line, outer.top(), line, outer.height()), colour);
}

QRectF OnDevicePixels(const QRect& box, qreal ratio) {
  // Rounds a logical coordinate to the nearest device pixel. At ratio 1.5, x = 3 gives 4.5, which
  // nearbyint rounds to 4 in the default rounding mode, so the result is 2.667.
  auto snap = [ratio](int logical) { return std::nearbyint(logical * ratio) / ratio; };
  const qreal left = snap(box.left()), top = snap(box.top());
  // Width and height come from the snapped far edges, so boxes that touch share an edge with no
  // gap and no overlap.
  return QRectF(left, top, snap(box.left() + box.width()) - left, snap(box.top() + box.height()) - top);
}
