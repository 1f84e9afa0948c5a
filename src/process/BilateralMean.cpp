#include "process/BilateralMean.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Admission is a mask of all ones or zero per lane, so that adding up needs no branch: a
// left-out neighbour adds +0, which leaves a sum started at +0 unchanged.
using TMask = std::int32_t __attribute__((vector_size(16)));

TVec4 Masked(TVec4 v, TMask mask) { return std::bit_cast<TVec4>(std::bit_cast<TMask>(v) & mask); }

TVec4 Abs(TVec4 v) { return std::bit_cast<TVec4>(std::bit_cast<TMask>(v) & 0x7FFF'FFFF); }

// Each colour channel is a value; a neighbour counts when all three lie within the range.
struct TChannelSamples {
  static TVec4 Of(const THdrPixel& p) { return Load(p); }
  static TMask Similar(TVec4 v, TVec4 centre, float range) {
    const TMask near = Abs(v - centre) <= range;
    return near & __builtin_shufflevector(near, near, 1, 2, 0, 3) & __builtin_shufflevector(near, near, 2, 0, 1, 3);
  }
};

// The mean of the three channels is the value, in every lane.
struct TLuminanceSamples {
  static TVec4 Of(const THdrPixel& p) { return TVec4{} + (p.b + p.g + p.r) / 3; }
  static TMask Similar(TVec4 v, TVec4 centre, float range) { return Abs(v - centre) <= range; }
};

}  // namespace

TBilateralMean::TBilateralMean(THdrImage& image, const TRect& rect, std::span<const float> weights, float range,
                               bool luminance, int bandTop, int bandBottom)
    : window(image, rect, int(weights.size() / 2), bandTop, bandBottom), weights(weights.size()), range(range),
      luminance(luminance), width(rect.Width()), radius(int(weights.size() / 2)), padded(width + 2 * radius),
      sums(width), weightSums(width), columns(2 * radius + 1) {
  for (std::size_t i = 0; i < weights.size(); ++i) this->weights[i] = TVec4{} + weights[i];
}

const TVec4* TBilateralMean::Means(int y) {
  window.Advance(y);
  if (luminance) SumRow<TLuminanceSamples>();
  else SumRow<TChannelSamples>();
  for (int x = 0; x < width; ++x) sums[x] /= weightSums[x];
  return sums.data();
}

template <class Samples>
void TBilateralMean::SumRow() {
  const THdrPixel* row = window.Row(0);
  for (int i = 0; i < int(padded.size()); ++i) padded[i] = Samples::Of(row[std::clamp(i - radius, 0, width - 1)]);
  const int taps = 2 * radius + 1;
  for (int d = -radius; d <= radius; ++d) columns[d + radius] = window.Row(d);
  // Pixel by pixel, the sums held in registers as they grow in arm order; neighbouring pixels
  // are independent work that overlaps.
  for (int x = 0; x < width; ++x) {
    const TVec4 centre = padded[x + radius];
    TVec4 sum{}, weightSum{};
    const auto add = [&](TVec4 v, int tap) {
      const TMask admitted = Samples::Similar(v, centre, range);
      sum += Masked(v * weights[tap], admitted);
      weightSum += Masked(weights[tap], admitted);
    };
    for (int tap = 0; tap < taps; ++tap) add(padded[x + tap], tap);
    for (int tap = 0; tap < taps; ++tap) add(Samples::Of(columns[tap][x]), tap);
    sums[x] = sum;
    weightSums[x] = weightSum;
  }
}
