#pragma once
// Histograms of a float image: the blue, green, red, alpha and luminosity values counted into
// bins (each sample split between its two nearest bins), with minimum, maximum, mean and
// median. Drawing them is the dialogs' business.

#include <array>
#include <vector>

#include "image/HdrImg.h"

enum THistogramChannel : int { hcBlue = 0, hcGreen = 1, hcRed = 2, hcAlpha = 3, hcLuminosity = 4 };

// Element layout of a channel's array: minimum, maximum, mean, median, then the bins.
enum THistogramSlot : int { hsMin = 0, hsMax = 1, hsMean = 2, hsMedian = 3, hsFirstBin = 4 };

struct THistogramStatistics {
  float min = 0, max = 0, mean = 0, median = 0;
};

class THistogramCount {
 public:
  // Which channels are counted: bit 0x01 blue, 0x02 green, 0x04 red, 0x08 alpha, 0x10 luminosity.
  explicit THistogramCount(int channels = 0x10);

  int BinCount() const { return binCount; }
  // Bin k stands for the value k / (n - 1).
  void SetBinCount(int n);
  void SetChannels(int channels);

  // Counts every ceil(width / 800)-th column and ceil(height / 800)-th row of rect.
  void Compute(const THdrImage& image, TRect rect);
  // Channel 0 to 3, anything else the luminosity.
  THistogramStatistics Statistics(int channel) const;
  std::vector<float> Bins(int channel) const;

 protected:
  static int Slot(int channel);
  bool Counts(int slot) const { return channels & (1 << slot); }
  // The array of a slot, laid out as THistogramSlot says; empty when it is not counted.
  const std::vector<float>& Array(int slot) const { return arrays[std::size_t(slot)]; }

 private:
  void Smooth(std::vector<float>& array) const;

  int binCount = 0;
  int channels;
  std::array<std::vector<float>, 5> arrays;
};
