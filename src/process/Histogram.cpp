/*
 * Counts sampled pixel values of a rectangle into one array per counted channel. Each array holds
 * minimum, maximum, mean and median, followed by binCount bins. SetBinCount and SetChannels size
 * and zero the arrays. Compute fills them, one channel per parallel task, and Statistics and Bins
 * read them back. Samples are limited to 0..1 and split linearly between two neighbouring bins.
 * With 401 or more bins, the bins are then smoothed by a running mean.
 */
#include "process/Histogram.h"

#include <algorithm>
#include <cmath>

#include "process/WorkerPool.h"

namespace {

constexpr int SamplingLimit = 800;
constexpr int SmoothingFrom = 401;

// Rounds up and never goes below 1: size 800 gives 1, 801 and 1600 give 2, and 0 gives 1.
int Step(int size) { return std::max((size + SamplingLimit - 1) / SamplingLimit, 1); }

// Limited to 0..1, NaN counted as 0.
float Counted(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }

float SampleOf(const THdrPixel& p, int slot) {
  switch (slot) {
    case hcBlue: return p.b;
    case hcGreen: return p.g;
    case hcRed: return p.r;
    case hcAlpha: return p.a;
    // Every slot other than 0..3 reads luminosity; its three weights sum to 1.
    default: return 0.11f * p.b + 0.59f * p.g + 0.3f * p.r;
  }
}

}  // namespace

THistogramCount::THistogramCount(int channels) : channels(channels) {}

// Channels 0 to 3 keep their own slot; every other channel number maps to the luminosity slot.
int THistogramCount::Slot(int channel) { return channel >= hcBlue && channel <= hcAlpha ? channel : hcLuminosity; }

void THistogramCount::SetBinCount(int n) {
  // Calling again with the same count keeps the arrays and their counts. Any change resizes and
  // zeroes every array, and a negative count becomes 0.
  if (n == binCount) return;
  binCount = std::max(n, 0);
  SetChannels(channels);
}

void THistogramCount::SetChannels(int value) {
  channels = value;
  // An uncounted slot, or a bin count of 0, leaves an empty array. A counted slot gets binCount +
  // 4 zeroed elements.
  for (int slot = 0; slot < int(arrays.size()); ++slot)
    arrays[std::size_t(slot)].assign(Counts(slot) && binCount > 0 ? std::size_t(binCount) + hsFirstBin : 0, 0.0f);
}

void THistogramCount::Compute(const THdrImage& image, TRect rect) {
  // Fewer than 2 bins would make top 0, so nothing is computed. The steps follow the image's size,
  // not the rect's.
  if (binCount < 2 || !image.ClipToBounds(rect)) return;
  const int sx = Step(image.Width()), sy = Step(image.Height());
  const float top = float(binCount - 1);
  // This matches the loops: a 1000-column rect with sx = 2 visits 500 columns.
  const double samples = double((rect.Width() + sx - 1) / sx) * double((rect.Height() + sy - 1) / sy);
  // Each channel is counted on its own thread, in the same order as alone.
  ParallelFor(int(arrays.size()), [&](int slot) {
    std::vector<float>& a = arrays[std::size_t(slot)];
    std::fill(a.begin(), a.end(), 0.0f);
    if (a.empty()) return;
    // The minimum starts at 1 and the maximum at 0 (from the fill), the ends of the counted range.
    a[hsMin] = 1;
    double sum = 0;
    for (int y = rect.top; y < rect.bottom; y += sy) {
      const THdrPixel* row = image.Row(y);
      for (int x = rect.left; x < rect.right; x += sx) {
        const float v = Counted(SampleOf(row[x], slot));
        a[hsMin] = std::min(a[hsMin], v);
        a[hsMax] = std::max(a[hsMax], v);
        sum += v;
        // With 256 bins (top 255), v = 0.5 gives p = 127.5, so bins 127 and 128 each get 0.5. For
        // v = 1, k is held at 255 and the fraction is 0, so no bin past the last is written.
        const float p = top * v;
        const int k = std::min(int(p), binCount - 1);
        const float fraction = p - float(k);
        a[std::size_t(hsFirstBin + k)] += 1 - fraction;
        if (fraction > 0) a[std::size_t(hsFirstBin + k + 1)] += fraction;
      }
    }
    a[hsMean] = float(sum / samples);
    double running = 0;
    // The median is the first bin where the running weight reaches half the samples, turned back
    // into a value as index / top.
    for (int i = hsFirstBin; i < int(a.size()); ++i) {
      running += a[std::size_t(i)];
      if (running >= samples / 2) {
        a[hsMedian] = float(i - hsFirstBin) / top;
        break;
      }
    }
    // Smoothing comes after the statistics, so they are taken from the unsmoothed bins.
    if (binCount >= SmoothingFrom) Smooth(a);
  });
}

// In place from the lowest bin up, so each mean already sees its smoothed lower neighbours.
void THistogramCount::Smooth(std::vector<float>& a) const {
  // The half-width grows with the bin count: 401 bins give r = 3 and 1001 bins give r = 5. Indices
  // past either end repeat the end bin.
  const int r = int(std::lrint(double(binCount - 1) / 255)) + 1;
  float* bins = a.data() + hsFirstBin;
  for (int i = 0; i < binCount; ++i) {
    double sum = 0;
    for (int j = i - r; j <= i + r; ++j) sum += bins[std::clamp(j, 0, binCount - 1)];
    bins[i] = float(sum / (2 * r + 1));
  }
}

THistogramStatistics THistogramCount::Statistics(int channel) const {
  const std::vector<float>& a = arrays[std::size_t(Slot(channel))];
  // A channel that is not counted reports all zeros.
  if (a.empty()) return {};
  return {a[hsMin], a[hsMax], a[hsMean], a[hsMedian]};
}

// Returns a copy of the whole array, so the four statistics come before the bins.
std::vector<float> THistogramCount::Bins(int channel) const { return arrays[std::size_t(Slot(channel))]; }
