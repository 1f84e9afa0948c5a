/*
 * Draws a histogram into a bitmap: up to two text bands of statistics at the top, laid out in
 * logical pixels, and below them a curve of one vertical line per bin in device pixels. With
 * recompute, Draw first sets the bin count to the bitmap's width and recounts. DrawStatistics
 * paints the bands and returns their height, which Draw turns into device pixels as DrawCurve's
 * top. Bar heights use the square root of each count relative to the largest, so small bins stay
 * visible.
 */
#include "dialogs/HdrHistog.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/MenuTxt.h"

namespace {

QString StatisticText(TTextId label, float value) {
  // Label, " : ", then the value with two decimals; for example, 0.5 shows as 0.50.
  return QString::fromStdString(std::string(Text(label)) + " : ") + QString::number(double(value), 'f', 2);
}

}  // namespace

int THistogramHdr::DrawStatistics(QPainter& painter, int width, int lines, const THistogramStatistics& s) const {
  const int lineHeight = painter.fontMetrics().height();
  int top = 0;
  const std::pair<TTextId, float> rows[][2] = {{{txMin, s.min}, {txMax, s.max}}, {{txAvg, s.mean}, {txMed, s.median}}};
  for (int line = 0; line < 2; ++line) {
    if (!(lines & (1 << line))) continue;
    const QRect band(0, top, width, lineHeight);
    painter.fillRect(band, Background);
    painter.setPen(TextColour);
    painter.drawText(band.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     StatisticText(rows[line][0].first, rows[line][0].second));
    painter.drawText(band.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                     StatisticText(rows[line][1].first, rows[line][1].second));
    top += lineHeight;
  }
  // The bands' height in logical pixels, which is 0 when neither bit is set.
  return top;
}

// In the bitmap's own pixels, whatever its pixel ratio: one bin per pixel.
void THistogramHdr::DrawCurve(QImage& bitmap, int top, int slot) const {
  const int h = bitmap.height() - top;
  QPainter painter(&bitmap);
  // Undoes the device pixel ratio so that coordinates address the bitmap's own pixels, giving one
  // bin per pixel.
  painter.scale(1 / bitmap.devicePixelRatio(), 1 / bitmap.devicePixelRatio());
  painter.fillRect(QRect(0, top, bitmap.width(), h), Background);
  // Gridlines use the colour midway between text and background.
  const QColor grid((TextColour.red() + Background.red()) / 2, (TextColour.green() + Background.green()) / 2,
                    (TextColour.blue() + Background.blue()) / 2);
  painter.setPen(grid);
  for (int k = 1; k <= 3; ++k) {
    // Three lines at the quarter marks of the bins; with 400 bins they fall at x 100, 200 and 300,
    // starting 7 pixels below top.
    const int x = int(std::lrint(k * BinCount() / 4.0));
    painter.drawLine(x, top + 7, x, bitmap.height() - 1);
  }
  const std::vector<float>& a = Array(slot);
  // The maximum skips the bins before hsFirstBin, so those bins do not set the scale.
  const float largest = *std::max_element(a.begin() + hsFirstBin, a.end());
  // Written as !(largest > 0) so that a NaN maximum stops here too, as does an all-zero histogram,
  // before any division.
  if (!(largest > 0)) return;
  painter.setPen(CurveColourOf(slot));
  for (int i = 0; i < BinCount() && i < bitmap.width(); ++i) {
    // For example, with h - 7 = 100, a bin holding a quarter of the largest count gets sqrt(0.25)
    // × 100 = 50 pixels.
    const int height = int(std::lrint((h - 7) * std::sqrt(double(a[std::size_t(hsFirstBin + i)]) / largest)));
    if (height > 0) painter.drawLine(i, bitmap.height() - 1, i, bitmap.height() - height);
  }
}

void THistogramHdr::Draw(const THdrImage& image, TRect rect, QImage& bitmap, int lines, int channel, bool recompute) {
  const int slot = Slot(channel);
  // Stops when Counts(slot) is false, the image is empty or there is no bitmap.
  if (!Counts(slot) || image.IsEmpty() || bitmap.isNull()) return;
  if (recompute) {
    SetBinCount(bitmap.width());
    Compute(image, rect);
  }
  // Even after counting, an empty array leaves nothing to draw.
  if (Array(slot).empty()) return;
  int top;  // the text is laid out in logical pixels, the curve below it in the bitmap's
  {
    QPainter painter(&bitmap);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const int width = int(bitmap.deviceIndependentSize().width());
    // Converts the band height from logical to device pixels, rounding up; for example, 26 logical
    // pixels at a ratio of 1.5 become 39.
    top = int(std::ceil(DrawStatistics(painter, width, lines, Statistics(slot)) * bitmap.devicePixelRatio()));
  }
  DrawCurve(bitmap, top, slot);
}

QColor THistogramHdr::CurveColourOf(int slot) const {
  if (!ChannelColours) return CurveColour;
  switch (slot) {
    case hcBlue: return QColor(0, 0, 255);
    case hcGreen: return QColor(0, 128, 0);
    case hcRed: return QColor(255, 0, 0);
    case hcAlpha: return QColor(192, 192, 192);
    default: return CurveColour;
  }
}
