#pragma once
// A histogram drawn as a square-root curve under lines of statistics.

#include <QColor>
#include <QImage>

#include "process/Histogram.h"

class THistogramHdr : public THistogramCount {
 public:
  using THistogramCount::THistogramCount;

  // lines: bit 0 the "Min" / "Max" line, bit 1 the "Avg" / "Med" line above the curve.
  // With recompute, the bins become the bitmap's width and are counted first.
  void Draw(const THdrImage& image, TRect rect, QImage& bitmap, int lines, int channel, bool recompute);

  // The drawing colours; with ChannelColours the colour channels draw in their own colour,
  // otherwise all in CurveColour.
  QColor Background = Qt::white, TextColour = Qt::black, CurveColour = Qt::black;
  bool ChannelColours = true;

 private:
  int DrawStatistics(class QPainter& painter, int width, int lines, const THistogramStatistics& s) const;
  void DrawCurve(QImage& bitmap, int top, int slot) const;
  QColor CurveColourOf(int slot) const;
};
