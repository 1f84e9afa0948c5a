/*
 * Keeps a row of round toggles as regions of the base region control: each toggle is a square as
 * high as the control, placed left to right with the gap between them, and LayoutToggles
 * recomputes those squares whenever the count, the gap or the height changes. The checked state of
 * each region is the toggle's bit, which Bits and SetBits read and write as a 64-bit mask.
 * Painting fills each circle by its checked state and then shades it for hover, press or disabled.
 */
#include "widgets/MultiUpDown.h"

#include <QPainter>
#include <algorithm>

#include "widgets/DarkLook.h"

TMultiUpDown::TMultiUpDown(QWidget* parent) : TVirtualRegions(parent), gap(Scaled(5)), onColor(HighlightColor) {
  resize(Scaled(14), Scaled(14));
  SetCount(1);
}

void TMultiUpDown::SetCount(int count) {
  count = std::clamp(count, 1, 100);
  for (int i = RegionCount(); i < count; ++i) {
    AddRegion(QRect(), QString());
    SetFlag(i, rfToggles, true);
  }
  // Regions past the count stay in the list, hidden, and keep their checked state; raising the
  // count again shows them without adding new ones.
  for (int i = 0; i < RegionCount(); ++i) SetRegionVisible(i, i < count);
  LayoutToggles();
}

void TMultiUpDown::SetGap(int pixels) {
  gap = pixels;
  LayoutToggles();
}

void TMultiUpDown::SetOnColor(const QColor& colour) {
  onColor = colour;
  Invalidate();
}

void TMultiUpDown::SetBits(std::uint64_t bits) {
  // Only the first 64 toggles map to bits, toggle i to bit i: bits 0b101 checks toggles 0 and 2
  // and clears toggle 1.
  for (int i = 0; i < std::min(RegionCount(), 64); ++i) SetChecked(i, (bits >> i) & 1);
}

std::uint64_t TMultiUpDown::Bits() const {
  std::uint64_t bits = 0;
  for (int i = 0; i < std::min(RegionCount(), 64); ++i)
    if (IsChecked(i)) bits |= std::uint64_t(1) << i;
  return bits;
}

QSize TMultiUpDown::sizeHint() const {
  int count = 0;
  for (int i = 0; i < RegionCount(); ++i) count += HasFlag(i, rfVisible);
  // Example: three visible toggles, height 14 and gap 5 give 3 * 14 + 2 * 5 = 52 pixels wide.
  return QSize(count * height() + (count - 1) * gap, height());
}

void TMultiUpDown::PaintRegion(QPainter& painter, int index, TDrawState state) {
  const QRectF r = QRectF(RegionRect(index)).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor fill = IsChecked(index) ? onColor : Shade(Color(), -0.35);
  if (state == dsHover) fill = Shade(fill, 0.2);
  if (state == dsPressed) fill = Shade(fill, -0.2);
  if (state == dsDisabled) fill = Mix(fill, Color(), 0.4);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The outline scales with the screen but is never thinner than one pixel.
  painter.setPen(QPen(Qt::black, std::max(1.0, Scaled(10) / 10.0)));
  painter.setBrush(fill);
  painter.drawEllipse(r);
  painter.restore();
}

void TMultiUpDown::resizeEvent(QResizeEvent* event) {
  TVirtualRegions::resizeEvent(event);
  LayoutToggles();
}

void TMultiUpDown::LayoutToggles() {
  const int side = height();
  // Toggle i starts at i * (side + gap): with height 14 and gap 5, toggle 2 starts at x = 38.
  // Hidden regions get rectangles too.
  for (int i = 0; i < RegionCount(); ++i) SetRegionRect(i, QRect(i * (side + gap), 0, side, side));
  updateGeometry();
  Invalidate();
}
