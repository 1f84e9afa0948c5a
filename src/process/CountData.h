#pragma once
// A weighted histogram of one channel over 0..1, for weighted medians. The bins are fixed
// for a run; a bit per bin marks those in use, so clearing the histogram and finding its
// median cost the number of bins in use rather than the span between them.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "process/DenoiseWeights.h"

class TCountData {
 public:
  // bins: 255, or 1000 for "High density range"; the histogram has bins + 1 of them.
  TCountData(int bins, int rangeConstant);

  // Clears the bins in use.
  void ResetCounts();

  // Adds (range weight of difference) * TriangleWeight(distance) at the bin of value: the
  // Gaussian range weight with useGauss (luma), else the triangle (chroma).
  void AddCount(bool useGauss, float value, float difference, float distance) {
    AddWeight(BinOf(value), (useGauss ? gauss(difference) : TriangleWeight(difference)) * TriangleWeight(distance));
  }

  // round(bins * value), limited to 0..bins: values outside 0..1 count in the end bins, so
  // high-dynamic-range pixels pull towards 0 or 1. -1 for NaN, which is not counted.
  int BinOf(float value) const {
    const double position = double(bins) * value;  // exact
    if (position > 0) return position >= bins ? bins : int(std::lrint(position));
    return std::isnan(position) ? -1 : 0;
  }

  // Adds weight at bin, as BinOf gives it; a NaN weight is not counted.
  void AddWeight(int bin, float weight) {
    if (bin < 0 || std::isnan(weight)) return;
    counts[bin] += weight;
    used[bin >> 6] |= std::uint64_t(1) << (bin & 63);
    if (bin < minBin) minBin = std::uint16_t(bin);
    if (bin > maxBin) maxBin = std::uint16_t(bin);
  }

  int Bins() const { return bins; }

  // Nothing counted since the last reset.
  bool IsEmpty() const { return minBin > maxBin; }

  // i / bins for the first bin i, from the lowest in use, at which the running sum of
  // weights reaches half of their total; 0 when empty.
  float WeightedMedian() const;

 private:
  static constexpr int MaxBins = 1000;

  // Calls f(bin) for each bin in use, upwards, until f returns true.
  template <class F>
  void ForEachUsedBin(F f) const {
    if (IsEmpty()) return;
    for (int word = minBin >> 6; word <= maxBin >> 6; ++word)
      for (std::uint64_t bits = used[word]; bits != 0; bits &= bits - 1)
        if (f(word * 64 + std::countr_zero(bits))) return;
  }

  int bins;
  TGaussWeight gauss;
  std::uint16_t minBin = 65535, maxBin = 0;
  std::vector<float> counts;
  std::array<std::uint64_t, MaxBins / 64 + 1> used{};
};
