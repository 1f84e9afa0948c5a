/*
 * Wraps one content widget in a frameless scroll area that scrolls only vertically. It asks for
 * the content's minimum width, plus the bar's width while the bar is shown. An event filter on the
 * bar calls updateGeometry when the bar appears or disappears, so the layout asks for sizeHint
 * again.
 */
#include "widgets/VerticalScroller.h"

#include <QEvent>
#include <QScrollBar>

#include "widgets/DarkLook.h"

TVerticalScroller::TVerticalScroller(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setStyleSheet(ScrollBarStyle());
  verticalScrollBar()->installEventFilter(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setWidgetResizable(true);
  setWidget(content);
}

QSize TVerticalScroller::sizeHint() const {
  const int bar = verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->sizeHint().width() : 0;
  return {widget()->minimumSizeHint().width() + bar, widget()->sizeHint().height()};
}

// A minimum height of zero lets the layout shrink it as far as it likes; scrolling covers the
// rest.
QSize TVerticalScroller::minimumSizeHint() const { return {sizeHint().width(), 0}; }

bool TVerticalScroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}
