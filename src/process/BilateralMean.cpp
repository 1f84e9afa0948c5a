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
    : window(image, rect, int(weights.size() / 2), bandTop, bandBottom), weights(weights.begin(), weights.end()), range(range),
      luminance(luminance), width(rect.Width()), radius(int(weights.size() / 2)), padded(width + 2 * radius),
      sums(width), weightSums(width) {}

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
  // Tap by tap over short stretches of the row: each pixel's sums still grow in arm order,
  // while the pixels of a stretch are independent work.
  constexpr int stretch = 256;
  for (int from = 0; from < width; from += stretch) {
    const int to = std::min(width, from + stretch);
    std::fill(sums.begin() + from, sums.begin() + to, TVec4{});
    std::fill(weightSums.begin() + from, weightSums.begin() + to, TVec4{});
    for (int d = -radius; d <= radius; ++d)
      AddArmTap<Samples>(from, to, weights[d + radius], [&](int x) { return padded[x + radius + d]; });
    for (int d = -radius; d <= radius; ++d) {
      const THdrPixel* neighbours = window.Row(d);
      AddArmTap<Samples>(from, to, weights[d + radius], [&](int x) { return Samples::Of(neighbours[x]); });
    }
  }
}

template <class Samples, class SampleAt>
void TBilateralMean::AddArmTap(int from, int to, float weight, SampleAt sampleAt) {
  const TVec4 w = TVec4{} + weight;
  for (int x = from; x < to; ++x) {
    const TVec4 v = sampleAt(x);
    const TMask admitted = Samples::Similar(v, padded[x + radius], range);
    sums[x] += Masked(v * weight, admitted);
    weightSums[x] += Masked(w, admitted);
  }
}
