/*
 * Draws the two colour wells, the black-and-white square, the swap symbol and a hue bar, all
 * placed by PartRect from the control's height. It edits the shared colour pair when a mouse
 * button is released. Mouse tracking keeps the part under the mouse current so its frame can light
 * up, and leaving the control clears it. Each change made here goes through Changed, which
 * repaints and runs the handler. Changes made to the pair elsewhere need Refresh.
 */
#include "widgets/ColorMng.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ColorDialog.h"
#include "widgets/ColorPair.h"
#include "widgets/ControlPaint.h"
#include "widgets/DarkLook.h"

TColorManager::TColorManager(TColorPair& colours, QWidget* parent) : THighlightedGraphic(parent), colours(colours) {
  // With tracking on, moves without a pressed button also reach mouseMoveEvent, which the hover
  // frames and the cursor need.
  setMouseTracking(true);
  resize(sizeHint());
}

TColorPart TColorManager::PartAt(const QPoint& point) const {
  // The foreground well lies over the background well.
  for (TColorPart part : {cpForeground, cpBackground, cpBlackWhite, cpSwap, cpHueBar})
    if (PartRect(part).contains(point)) return part;
  return cpNone;
}

QRect TColorManager::PartRect(TColorPart part) const {
  // The left-hand square is the height less one scaled pixel at the top and bottom. With height 28
  // and Scaled(1) = 1: side is 26, the wells are 26*5/8 = 16 and the small squares 26-16-1 = 9. So
  // the two wells overlap across 6 pixels.
  const int side = height() - 2 * Scaled(1);
  const int well = side * 5 / 8;
  const int small = side - well - Scaled(1);
  const int top = Scaled(1);
  switch (part) {
    case cpForeground: return QRect(0, top, well, well);
    case cpBackground: return QRect(side - well, top + side - well, well, well);
    case cpBlackWhite: return QRect(0, top + side - small, small, small);
    case cpSwap: return QRect(side - small, top, small, small);
    case cpHueBar: {
      const int left = side + Scaled(6);
      // The bar starts 6 scaled pixels right of the square and is at least 1 wide, so HueColor
      // never divides by zero.
      return QRect(left, top + Scaled(3), std::max(1, width() - left), side - 2 * Scaled(3));
    }
    default: return QRect();
  }
}

QColor TColorManager::HueColor(int x) const {
  const QRect bar = PartRect(cpHueBar);
  // x maps linearly over the bar, and points outside it clamp to the ends. E.g. a bar from 32 with
  // width 118 gives hue (91-32)/118 = 0.5 at x 91.
  const double hue = std::clamp(double(x - bar.left()) / bar.width(), 0.0, 1.0);
  // fromHslF takes hues below 1; the right end wraps round to red.
  return QColor::fromHslF(hue < 1 ? hue : 0, 1, 0.5);
}

QSize TColorManager::sizeHint() const { return QSize(Scaled(150), Scaled(28)); }

void TColorManager::Paint(QPainter& painter) {
  PaintWell(painter, cpBackground, colours.Background());
  PaintWell(painter, cpForeground, colours.Foreground());

  const QRect bw = PartRect(cpBlackWhite);
  const QColor frameColour = hover == cpBlackWhite ? TextColor : FrameColor();
  painter.fillRect(bw, Qt::white);
  // The black part covers the top-left 60 % of the square, leaving white along the right and
  // bottom edges.
  painter.fillRect(QRect(bw.topLeft(), bw.size() * 0.6), Qt::black);
  DrawFrame(painter, bw, frameColour);

  PaintSwap(painter, PartRect(cpSwap));

  const QRect bar = PartRect(cpHueBar);
  // One vertical line per pixel column, each in HueColor of that column, so the colour drawn under
  // the mouse is the one a click picks.
  for (int x = bar.left(); x <= bar.right(); ++x) {
    painter.setPen(HueColor(x));
    painter.drawLine(x, bar.top(), x, bar.bottom());
  }
  if (!isEnabled()) painter.fillRect(bar, DisabledVeil());
  DrawFrame(painter, bar, FrameColor());
}

void TColorManager::PaintWell(QPainter& painter, TColorPart part, std::uint32_t value) {
  const QRect well = PartRect(part);
  const QColor colour = ColorFromValue(value);
  painter.fillRect(well, isEnabled() ? colour : Mix(colour, BaseColor, 0.5));
  DrawFrame(painter, well, Shade(BaseColor, -0.7));
  // The outer frame is always dark, and the inner one takes the highlight colour while the mouse
  // is over this well.
  DrawFrame(painter, well.adjusted(1, 1, -1, -1), hover == part ? HighlightColor : Shade(BaseColor, 0.35));
}

void TColorManager::PaintSwap(QPainter& painter, const QRect& box) {
  const QColor colour = hover == cpSwap ? HighlightColor : CaptionColor(isEnabled() ? dsNormal : dsDisabled);
  // The symbol is drawn within the middle 70 % of the box, and head sets the size of both
  // arrowheads.
  const QRectF r = QRectF(box).adjusted(box.width() * 0.15, box.height() * 0.15, -box.width() * 0.15, -box.height() * 0.15);
  const double head = r.width() * 0.32;
  QPainterPath bend;
  // A quadratic curve from beside the left arrowhead, bending through the top-right, down to above
  // the bottom arrowhead.
  bend.moveTo(r.left() + head * 0.8, r.top() + head * 0.5);
  bend.quadTo(r.right() - head * 0.5, r.top() + head * 0.5, r.right() - head * 0.5, r.bottom() - head * 0.8);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, std::max(1.0, r.width() / 9)));
  painter.drawPath(bend);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const QPointF a(r.left(), r.top() + head * 0.5), b(r.right() - head * 0.5, r.bottom());
  painter.drawPolygon(QPolygonF({a, a + QPointF(head, -head * 0.6), a + QPointF(head, head * 0.6)}));
  painter.drawPolygon(QPolygonF({b, b + QPointF(-head * 0.6, -head), b + QPointF(head * 0.6, -head)}));
  painter.restore();
}

void TColorManager::mouseMoveEvent(QMouseEvent* event) {
  const TColorPart part = PartAt(event->position().toPoint());
  setCursor(part == cpHueBar ? Qt::CrossCursor : Qt::ArrowCursor);
  if (part == hover) return;
  hover = part;
  Invalidate();
}

void TColorManager::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const TColorPart part = PartAt(point);
  const bool right = event->button() == Qt::RightButton;
  // Only left clicks act, apart from a right click on the hue bar, which sets the background
  // instead of the foreground.
  if (event->button() != Qt::LeftButton && !(right && part == cpHueBar)) return;
  switch (part) {
    case cpForeground:
    case cpBackground:
      ChooseWellColour(part);
      break;
    case cpBlackWhite:
      colours.SetForeground(0x000000);
      colours.SetBackground(0xFFFFFF);
      Changed();
      break;
    case cpSwap: {
      // The old foreground is saved first, because the next line overwrites it.
      const std::uint32_t foreground = colours.Foreground();
      colours.SetForeground(colours.Background());
      colours.SetBackground(foreground);
      Changed();
      break;
    }
    case cpHueBar:
      if (right)
        colours.SetBackground(ValueFromColor(HueColor(point.x())));
      else
        colours.SetForeground(ValueFromColor(HueColor(point.x())));
      Changed();
      break;
    default:
      break;
  }
}

void TColorManager::HoverChanged() {
  // When the mouse leaves, or enters while the control is disabled, no part stays marked as
  // hovered.
  if (!Highlighted()) hover = cpNone;
  Invalidate();
}

void TColorManager::ChooseWellColour(TColorPart part) {
  const bool foreground = part == cpForeground;
  const std::optional<QColor> chosen =
      ChooseColor(ColorFromValue(foreground ? colours.Foreground() : colours.Background()), this);
  // A cancelled dialog changes nothing and runs no handler.
  if (!chosen) return;
  if (foreground)
    colours.SetForeground(ValueFromColor(*chosen));
  else
    colours.SetBackground(ValueFromColor(*chosen));
  Changed();
}

void TColorManager::Changed() {
  Invalidate();
  if (onChange) onChange(*this);
}
