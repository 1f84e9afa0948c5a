/*
 * Draws a slider track as one line of caption over a thin two-tone bar, and fills the caption from
 * the slider's value according to the display mode. SetCaption and SetDisplayMode only store the
 * value and repaint. CaptionText and DisplayValue are worked out again at each paint from Value(),
 * so no cached text can go stale.
 */
#include "widgets/TextSlider.h"

#include <QPainter>

#include "widgets/DarkLook.h"

TTextSlider::TTextSlider(QWidget* parent) : TSlider(parent) {
  SetTrackHeight(Scaled(18));
}

void TTextSlider::SetCaption(const QString& format) {
  caption = format;
  Invalidate();
}

void TTextSlider::SetDisplayMode(int mode) {
  displayMode = mode;
  Invalidate();
}

QString TTextSlider::CaptionText() const {
  if (displayMode == sdCaption || ThumbCount() == 0) return caption;
  const QByteArray format = caption.toUtf8();
  // Gamma mode hands asprintf a double and every other formatting mode an int, so the caption's
  // conversion must match its mode.
  if (displayMode == sdGamma) return QString::asprintf(format.constData(), DisplayValue());
  return QString::asprintf(format.constData(), Value());
}

double TTextSlider::DisplayValue() const {
  const int v = ThumbCount() > 0 ? Value() : 0;
  switch (displayMode) {
    case sdPercent:
      return v / 100.0;
    case sdGamma:
      // Example: minimum -100 and v -50 give 1 - 0.8 * -50 / -100 = 0.6; v 50 with maximum 100
      // gives 1 + 4 * 0.5 = 3.
      if (v < 0) return 1 - 0.8 * v / Minimum();
      return Maximum() > 0 ? 1 + 4.0 * v / Maximum() : 1;
    default:
      return v;
  }
}

void TTextSlider::PaintTrack(QPainter& painter, const QRect& track) {
  const bool enabled = isEnabled();
  const int barHeight = std::max(2, Scaled(3));
  const QRect bar(track.left(), track.bottom() + 1 - barHeight, track.width(), barHeight);
  const QRect text(track.left(), track.top(), track.width(), bar.top() - track.top());
  painter.setPen(CaptionColor(enabled ? dsNormal : dsDisabled));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(CaptionText(), Qt::ElideRight, text.width()));
  // With no thumbs, the lit part is one pixel wide at the bar's left edge, because its width is
  // split - left + 1.
  const int split = ThumbCount() > 0 ? PositionOf(Value()) : bar.left();
  painter.fillRect(bar, Shade(BaseColor, -0.4));
  painter.fillRect(QRect(bar.left(), bar.top(), split - bar.left() + 1, bar.height()),
                   enabled ? Mix(HighlightColor, TextColor, 0.55) : Shade(BaseColor, 0.15));
}
