/*
 * Clearing and the median both walk only the set bits of the in-use bitmap between minBin and
 * maxBin.
 */
#include "process/CountData.h"

#include <algorithm>

TCountData::TCountData(int bins, int rangeConstant)
    : bins(std::clamp(bins, 1, MaxBins)), gauss(rangeConstant), counts(this->bins + 1, 0.0f) {}

void TCountData::ResetCounts() {
  ForEachUsedBin([this](int bin) {
    counts[bin] = 0;
    return false;
  });
  // Only the bitmap words spanning minBin to maxBin can hold set bits.
  if (!IsEmpty()) std::fill(used.begin() + (minBin >> 6), used.begin() + (maxBin >> 6) + 1, 0);
  minBin = 65535;
  maxBin = 0;
}

float TCountData::WeightedMedian() const {
  double total = 0;
  ForEachUsedBin([&](int bin) {
    total += counts[bin];
    return false;
  });
  const double half = total / 2;
  double running = 0;
  int median = 0;
  // Weights are >= 0, so the running sum reaches the total at the last bin in use.
  ForEachUsedBin([&](int bin) {
    running += counts[bin];
    median = bin;
    return running >= half;
  });
  // Median bin 128 of 255 bins gives about 0.502.
  return float(double(median) / bins);
}
