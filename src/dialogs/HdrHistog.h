#pragma once
// Histograms of a float image: the blue, green, red, alpha and luminosity values counted into
// bins (each sample split between its two nearest bins), with minimum, maximum, mean and
// median, and drawn as a square-root curve under lines of statistics.

#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "image/HdrImg.h"

enum THistogramChannel : int { hcBlue = 0, hcGreen = 1, hcRed = 2, hcAlpha = 3, hcLuminosity = 4 };

// Element layout of a channel's array: minimum, maximum, mean, median, then the bins.
enum THistogramSlot : int { hsMin = 0, hsMax = 1, hsMean = 2, hsMedian = 3, hsFirstBin = 4 };

struct THistogramStatistics {
  float min = 0, max = 0, mean = 0, median = 0;
};

class THistogramHdr {
 public:
  // Which channels are counted: bit 0x01 blue, 0x02 green, 0x04 red, 0x08 alpha, 0x10 luminosity.
  explicit THistogramHdr(int channels = 0x10);

  int BinCount() const { return binCount; }
  // Bin k stands for the value k / (n - 1).
  void SetBinCount(int n);
  void SetChannels(int channels);

  // Counts every ceil(width / 800)-th column and ceil(height / 800)-th row of rect.
  void Compute(const THdrImage& image, TRect rect);
  // Channel 0 to 3, anything else the luminosity.
  THistogramStatistics Statistics(int channel) const;
  std::vector<float> Bins(int channel) const;

  // lines: bit 0 the "Min" / "Max" line, bit 1 the "Avg" / "Med" line above the curve.
  // With recompute, the bins become the bitmap's width and are counted first.
  void Draw(const THdrImage& image, TRect rect, QImage& bitmap, int lines, int channel, bool recompute);

  // The drawing colours; with ChannelColours the colour channels draw in their own colour,
  // otherwise all in CurveColour.
  QColor Background = Qt::white, TextColour = Qt::black, CurveColour = Qt::black;
  bool ChannelColours = true;

 private:
  static int Slot(int channel);
  bool Counts(int slot) const { return channels & (1 << slot); }
  void Smooth(std::vector<float>& array) const;
  int DrawStatistics(class QPainter& painter, int width, int lines, const THistogramStatistics& s) const;
  void DrawCurve(QImage& bitmap, int top, int slot) const;
  QColor CurveColourOf(int slot) const;

  int binCount = 0;
  int channels;
  std::array<std::vector<float>, 5> arrays;
};
