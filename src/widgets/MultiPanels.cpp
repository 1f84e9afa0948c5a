/*
 * A panel that lines up its visible child widgets in a row or a column inside its borders and
 * margin, and paints its colour and borders. Every setter, each resize or show of the panel, each
 * child removed, and each child shown, hidden or resized runs LayoutControls. A suspend count can
 * put the layout off until ResumeLayout, and the laying flag keeps the geometry it sets on the
 * children from starting another layout.
 */
#include "widgets/MultiPanels.h"

#include <QChildEvent>
#include <QPainter>

#include "widgets/DarkLook.h"

TCustomMultiPanels::TCustomMultiPanels(QWidget* parent) : QWidget(parent) {
  SetColor(BaseColor);
}

void TCustomMultiPanels::SetColor(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
  update();
}

void TCustomMultiPanels::SetDirection(TPanelsDirection value) {
  direction = value;
  LayoutControls();
}

void TCustomMultiPanels::SetBorders(unsigned sides, int width) {
  borders = sides;
  borderWidth = width;
  LayoutControls();
  update();
}

void TCustomMultiPanels::SetMargin(int value) {
  margin = value;
  LayoutControls();
}

void TCustomMultiPanels::SetOffset(int value) {
  offset = value;
  LayoutControls();
}

void TCustomMultiPanels::SetSpacing(int value) {
  spacing = value;
  LayoutControls();
}

void TCustomMultiPanels::SetStretchLast(bool on) {
  stretchLast = on;
  LayoutControls();
}

void TCustomMultiPanels::ResumeLayout() {
  // Lays out only when the count drops to zero and a layout was asked for while suspended.
  if (suspended > 0 && --suspended == 0 && pending) LayoutControls();
}

void TCustomMultiPanels::LayoutControls() {
  if (suspended > 0) {
    pending = true;
    return;
  }
  pending = false;
  laying = true;
  const QRect inner = InnerRect();
  const QList<QWidget*> controls = LinedControls();
  const bool row = direction == pdRow;
  // Places start at the inner edge plus offset; in a row each child keeps its width and takes the
  // full inner height (in a column the reverse), with Gap() added after each.
  int position = (row ? inner.left() : inner.top()) + offset;
  const int end = row ? inner.right() + 1 : inner.bottom() + 1;
  for (QWidget* child : controls) {
    // With stretchLast the last child fills up to the inner edge, never below 0: an inner area
    // from 0 to 199, two children 50 wide and a gap of 4 leave the last one 200 - 54 = 146.
    const int along = stretchLast && child == controls.back() ? std::max(0, end - position) : LineSize(child);
    child->setGeometry(row ? QRect(position, inner.top(), along, inner.height())
                           : QRect(inner.left(), position, inner.width(), along));
    position += along + Gap();
  }
  laying = false;
  update();
}

QRect TCustomMultiPanels::InnerRect() const {
  // Each side is inset by the border width where its bit is set, plus the margin on every side.
  auto side = [this](TBorderSide bit) { return ((borders & bit) ? borderWidth : 0) + margin; };
  return rect().adjusted(side(bdLeft), side(bdTop), -side(bdRight), -side(bdBottom));
}

QList<QWidget*> TCustomMultiPanels::LinedControls() const {
  QList<QWidget*> controls;
  for (QObject* object : children()) {
    QWidget* child = qobject_cast<QWidget*>(object);
    // Top-level windows and hidden children stay out of the line.
    if (child && !child->isWindow() && !child->isHidden()) controls.append(child);
  }
  return controls;
}

int TCustomMultiPanels::LineSize(const QWidget* child) const {
  return direction == pdRow ? child->width() : child->height();
}

void TCustomMultiPanels::PaintPanel(QPainter& painter) {
  painter.fillRect(rect(), Color());
  // Without a border width only the face is painted.
  if (borderWidth <= 0) return;
  const QColor line = Shade(Color(), -0.35);
  const QRect r = rect();
  if (borders & bdLeft) painter.fillRect(QRect(r.left(), r.top(), borderWidth, r.height()), line);
  if (borders & bdTop) painter.fillRect(QRect(r.left(), r.top(), r.width(), borderWidth), line);
  // QRect's right() is its last pixel, so the +1 makes a border of borderWidth that ends on it.
  if (borders & bdRight) painter.fillRect(QRect(r.right() - borderWidth + 1, r.top(), borderWidth, r.height()), line);
  if (borders & bdBottom) painter.fillRect(QRect(r.left(), r.bottom() - borderWidth + 1, r.width(), borderWidth), line);
}

void TCustomMultiPanels::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPanel(painter);
}

void TCustomMultiPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void TCustomMultiPanels::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayoutControls();
}

bool TCustomMultiPanels::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    // The filter lets the panel see each child widget's show, hide and resize events.
    if (event->type() == QEvent::ChildAdded && child->isWidgetType()) child->installEventFilter(this);
    // A child is still being built when it is added: it joins the line when shown or resized.
    if (event->type() == QEvent::ChildRemoved) LayoutControls();
  }
  return QWidget::event(event);
}

bool TCustomMultiPanels::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Resize:
      // The laying flag skips the Resize events of the panel's own setGeometry calls, and the
      // parent check skips widgets that have moved to another parent.
      if (!laying && watched->parent() == this) LayoutControls();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
