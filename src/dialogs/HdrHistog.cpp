#include "dialogs/HdrHistog.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "process/WorkerPool.h"
#include "widgets/MenuTxt.h"

namespace {

constexpr int SamplingLimit = 800;
constexpr int SmoothingFrom = 401;

int Step(int size) { return std::max((size + SamplingLimit - 1) / SamplingLimit, 1); }

// Limited to 0..1, NaN counted as 0.
float Counted(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }

float SampleOf(const THdrPixel& p, int slot) {
  switch (slot) {
    case hcBlue: return p.b;
    case hcGreen: return p.g;
    case hcRed: return p.r;
    case hcAlpha: return p.a;
    default: return 0.11f * p.b + 0.59f * p.g + 0.3f * p.r;
  }
}

QString StatisticText(TTextId label, float value) {
  return QString::fromStdString(std::string(Text(label)) + " : ") + QString::number(double(value), 'f', 2);
}

}  // namespace

THistogramHdr::THistogramHdr(int channels) : channels(channels) {}

int THistogramHdr::Slot(int channel) { return channel >= hcBlue && channel <= hcAlpha ? channel : hcLuminosity; }

void THistogramHdr::SetBinCount(int n) {
  if (n == binCount) return;
  binCount = std::max(n, 0);
  SetChannels(channels);
}

void THistogramHdr::SetChannels(int value) {
  channels = value;
  for (int slot = 0; slot < int(arrays.size()); ++slot)
    arrays[std::size_t(slot)].assign(Counts(slot) && binCount > 0 ? std::size_t(binCount) + hsFirstBin : 0, 0.0f);
}

void THistogramHdr::Compute(const THdrImage& image, TRect rect) {
  if (binCount < 2 || !image.ClipToBounds(rect)) return;
  const int sx = Step(image.Width()), sy = Step(image.Height());
  const float top = float(binCount - 1);
  const double samples = double((rect.Width() + sx - 1) / sx) * double((rect.Height() + sy - 1) / sy);
  // Each channel is counted on its own thread, in the same order as alone.
  ParallelFor(int(arrays.size()), [&](int slot) {
    std::vector<float>& a = arrays[std::size_t(slot)];
    std::fill(a.begin(), a.end(), 0.0f);
    if (a.empty()) return;
    a[hsMin] = 1;
    double sum = 0;
    for (int y = rect.top; y < rect.bottom; y += sy) {
      const THdrPixel* row = image.Row(y);
      for (int x = rect.left; x < rect.right; x += sx) {
        const float v = Counted(SampleOf(row[x], slot));
        a[hsMin] = std::min(a[hsMin], v);
        a[hsMax] = std::max(a[hsMax], v);
        sum += v;
        const float p = top * v;
        const int k = std::min(int(p), binCount - 1);
        const float fraction = p - float(k);
        a[std::size_t(hsFirstBin + k)] += 1 - fraction;
        if (fraction > 0) a[std::size_t(hsFirstBin + k + 1)] += fraction;
      }
    }
    a[hsMean] = float(sum / samples);
    double running = 0;
    for (int i = hsFirstBin; i < int(a.size()); ++i) {
      running += a[std::size_t(i)];
      if (running >= samples / 2) {
        a[hsMedian] = float(i - hsFirstBin) / top;
        break;
      }
    }
    if (binCount >= SmoothingFrom) Smooth(a);
  });
}

// In place from the lowest bin up, so each mean already sees its smoothed lower neighbours.
void THistogramHdr::Smooth(std::vector<float>& a) const {
  const int r = int(std::lrint(double(binCount - 1) / 255)) + 1;
  float* bins = a.data() + hsFirstBin;
  for (int i = 0; i < binCount; ++i) {
    double sum = 0;
    for (int j = i - r; j <= i + r; ++j) sum += bins[std::clamp(j, 0, binCount - 1)];
    bins[i] = float(sum / (2 * r + 1));
  }
}

THistogramStatistics THistogramHdr::Statistics(int channel) const {
  const std::vector<float>& a = arrays[std::size_t(Slot(channel))];
  if (a.empty()) return {};
  return {a[hsMin], a[hsMax], a[hsMean], a[hsMedian]};
}

std::vector<float> THistogramHdr::Bins(int channel) const { return arrays[std::size_t(Slot(channel))]; }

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
  return top;
}

// In the bitmap's own pixels, whatever its pixel ratio: one bin per pixel.
void THistogramHdr::DrawCurve(QImage& bitmap, int top, int slot) const {
  const int h = bitmap.height() - top;
  QPainter painter(&bitmap);
  painter.scale(1 / bitmap.devicePixelRatio(), 1 / bitmap.devicePixelRatio());
  painter.fillRect(QRect(0, top, bitmap.width(), h), Background);
  const QColor grid((TextColour.red() + Background.red()) / 2, (TextColour.green() + Background.green()) / 2,
                    (TextColour.blue() + Background.blue()) / 2);
  painter.setPen(grid);
  for (int k = 1; k <= 3; ++k) {
    const int x = int(std::lrint(k * binCount / 4.0));
    painter.drawLine(x, top + 7, x, bitmap.height() - 1);
  }
  const std::vector<float>& a = arrays[std::size_t(slot)];
  const float largest = *std::max_element(a.begin() + hsFirstBin, a.end());
  if (!(largest > 0)) return;
  painter.setPen(CurveColourOf(slot));
  for (int i = 0; i < binCount && i < bitmap.width(); ++i) {
    const int height = int(std::lrint((h - 7) * std::sqrt(double(a[std::size_t(hsFirstBin + i)]) / largest)));
    if (height > 0) painter.drawLine(i, bitmap.height() - 1, i, bitmap.height() - height);
  }
}

void THistogramHdr::Draw(const THdrImage& image, TRect rect, QImage& bitmap, int lines, int channel, bool recompute) {
  const int slot = Slot(channel);
  if (!Counts(slot) || image.IsEmpty() || bitmap.isNull()) return;
  if (recompute) {
    SetBinCount(bitmap.width());
    Compute(image, rect);
  }
  if (arrays[std::size_t(slot)].empty()) return;
  int top;  // the text is laid out in logical pixels, the curve below it in the bitmap's
  {
    QPainter painter(&bitmap);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const int width = int(bitmap.deviceIndependentSize().width());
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
