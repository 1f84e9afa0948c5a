/*
 * Draws a tab per page plus a round add button, and turns left clicks on them into commands on the
 * TFrameControl it was built with. Tabs() recomputes every tab and close box from the current
 * captions and bar height on each call, so painting and hit testing use the same geometry and
 * nothing is cached. AddButton() places itself after the last tab. The pointer position is tracked
 * with mouse tracking and each move repaints, so hovered tabs, close crosses and the add button
 * lighten. Page order, activity and visibility are read from the container each time.
 */
#include "editor/PageBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "editor/MultiFrame.h"
#include "widgets/DarkLook.h"

namespace {

// Takes the font by value, so the widget's own font stays unchanged.
QFont BoldFont(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

TFramePageBar::TFramePageBar(TFrameControl& pages, QWidget* parent) : QWidget(parent), pages(pages) {
  setMouseTracking(true);
  setFixedHeight(Scaled(25));
}

QSize TFramePageBar::sizeHint() const { return {Scaled(200), Scaled(25)}; }

std::vector<TFramePageBar::TTab> TFramePageBar::Tabs() const {
  std::vector<TTab> tabs;
  const QFontMetrics bold(BoldFont(font()));
  // closeSize follows the bar height: in scaled units a height of 25 gives a close box of 15.
  const int gap = Scaled(2), closeSize = height() - Scaled(10);
  int left = gap;
  for (TImageFrameChild* page : pages.Pages()) {
    // Width is the bold caption's advance plus 8 before the text, the close box and 12, but never
    // under 80: a 50-wide caption with a 15 close box gives 85, a 20-wide one is raised to 80.
    const int width = std::max(bold.horizontalAdvance(QString::fromStdString(page->Caption())) + Scaled(8) + closeSize +
                                   Scaled(12),
                               Scaled(80));
    // Tabs start 3 below the top and reach the bar's bottom edge.
    const QRect tab(left, Scaled(3), width, height() - Scaled(3));
    // QRect::right() is left + width - 1, so the +1 makes the close box end exactly 6 inside the
    // tab's right edge; it is centred vertically in the tab.
    const QRect close(tab.right() - Scaled(6) - closeSize + 1, tab.top() + (tab.height() - closeSize) / 2, closeSize,
                      closeSize);
    tabs.push_back({page, tab, close});
    left += width + gap;
  }
  return tabs;
}

QRect TFramePageBar::AddButton() const {
  const std::vector<TTab> tabs = Tabs();
  // With no tabs the button sits 4 from the left; otherwise 6 past the last tab's right edge.
  const int left = tabs.empty() ? Scaled(4) : tabs.back().tab.right() + Scaled(6);
  const int size = height() - Scaled(8);
  return QRect(left, (height() - size) / 2 + Scaled(1), size, size);
}

void TFramePageBar::PaintTab(QPainter& painter, const TTab& t) const {
  const bool isActive = t.page == pages.ActivePage(), shown = pages.IsShown(t.page);
  const bool hovered = t.tab.contains(hover);
  // Shown pages get a lighter fill and hidden ones a darker fill; hovering lightens either a
  // little more.
  QColor fill = shown ? Shade(BaseColor, 0.12) : Shade(BaseColor, -0.12);
  if (hovered) fill = Shade(fill, 0.08);
  QPainterPath shape;
  // The shape runs 4 below the tab, past the widget's bottom, so only the top corners show
  // rounded; the half-pixel inset puts the one-pixel outline on pixel centres.
  shape.addRoundedRect(QRectF(t.tab).adjusted(0.5, 0.5, -0.5, Scaled(4)), Scaled(4), Scaled(4));
  painter.setPen(Shade(BaseColor, -0.45));
  painter.fillPath(shape, fill);
  painter.drawPath(shape);
  // The active tab also gets a 2-pixel highlight strip just inside its top edge.
  if (isActive) painter.fillRect(QRect(t.tab.left() + 1, t.tab.top() + 1, t.tab.width() - 2, Scaled(2)), HighlightColor);
  painter.setFont(isActive ? BoldFont(font()) : font());
  painter.setPen(isActive ? TextColor : Shade(TextColor, -0.2));
  // The caption area runs from 8 inside the tab's left edge to the close box's left edge.
  const QRect text(t.tab.left() + Scaled(8), t.tab.top(), t.close.left() - t.tab.left() - Scaled(8), t.tab.height());
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(t.page->Caption()));
  const bool closeHovered = t.close.contains(hover);
  if (closeHovered) painter.fillRect(t.close, Shade(BaseColor, 0.3));
  // The cross pen is Scaled(3) wide but never narrower than 3; flat caps keep the stroke ends at
  // the inset corners.
  QPen cross(closeHovered ? TextColor : Shade(TextColor, -0.3), Scaled(3) > 2 ? Scaled(3) : 3);
  cross.setCapStyle(Qt::FlatCap);
  painter.setPen(cross);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF inner = QRectF(t.close).adjusted(Scaled(3), Scaled(3), -Scaled(3), -Scaled(3));
  painter.drawLine(inner.topLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomLeft());
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void TFramePageBar::PaintAddButton(QPainter& painter) const {
  const QRect button = AddButton();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Shade(BaseColor, -0.45));
  painter.setBrush(button.contains(hover) ? HighlightColor : Shade(BaseColor, 0.15));
  painter.drawEllipse(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(QPen(TextColor, Scaled(2)));
  const QPointF c = QRectF(button).center();
  // Each arm of the plus is 27% of the button's width from the centre.
  const qreal arm = button.width() * 0.27;
  painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
  painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void TFramePageBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), BaseColor);
  painter.setPen(Shade(BaseColor, -0.45));
  // A dark line along the bottom row separates the bar from the pages below.
  painter.drawLine(0, height() - 1, width(), height() - 1);
  for (const TTab& tab : Tabs()) PaintTab(painter, tab);
  PaintAddButton(painter);
}

void TFramePageBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // The add button is tested first and gets the Ctrl state, so its handler can choose between two
  // actions.
  if (AddButton().contains(at)) {
    if (OnAdd) OnAdd(ctrl);
    return;
  }
  for (const TTab& t : Tabs()) {
    // The close box lies inside its tab, so it must be tested before the tab body; OnClose wins
    // when set, else ClosePage, which asks the close query.
    if (t.close.contains(at)) {
      if (pages.OnClose)
        pages.OnClose(*t.page);
      else
        pages.ClosePage(t.page);
      return;
    }
    if (!t.tab.contains(at)) continue;
    // Add-to-view is set from Ctrl before activating, so ActivatePage shows the page beside the
    // others with Ctrl and alone without.
    pages.SetAddToView(ctrl);
    // A plain click on the tab that is already active leaves the active page as it is and only
    // hides the others.
    if (t.page == pages.ActivePage() && !ctrl)
      pages.ShowOnly(t.page);
    else
      pages.ActivatePage(t.page);
    return;
  }
}

void TFramePageBar::mouseMoveEvent(QMouseEvent* event) {
  // The whole bar repaints on each move, since the hovered tab, close box or button may have
  // changed.
  hover = event->position().toPoint();
  update();
}

void TFramePageBar::leaveEvent(QEvent*) {
  // (-1, -1) lies outside every tab and the add button, so nothing stays hovered after the pointer
  // leaves.
  hover = {-1, -1};
  update();
}
