#include "process/BilateralMean.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "process/VectorUnit.h"
#include "process/WideVectors.h"

// The wide vectors below live only inside functions built for their vector unit, where
// everything that takes or gives them is inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The turns that bring each colour lane of a pixel the verdict of its other two.
template <int Pixels>
struct TChannelTurns;
template <>
struct TChannelTurns<1> {
  using Mask = TWide<1>::Mask;
  [[gnu::always_inline]] static Mask Next(Mask m) { return __builtin_shufflevector(m, m, 1, 2, 0, 3); }
  [[gnu::always_inline]] static Mask AfterNext(Mask m) { return __builtin_shufflevector(m, m, 2, 0, 1, 3); }
};
template <>
struct TChannelTurns<2> {
  using Mask = TWide<2>::Mask;
  [[gnu::always_inline]] static Mask Next(Mask m) { return __builtin_shufflevector(m, m, 1, 2, 0, 3, 5, 6, 4, 7); }
  [[gnu::always_inline]] static Mask AfterNext(Mask m) {
    return __builtin_shufflevector(m, m, 2, 0, 1, 3, 6, 4, 5, 7);
  }
};
template <>
struct TChannelTurns<4> {
  using Mask = TWide<4>::Mask;
  [[gnu::always_inline]] static Mask Next(Mask m) {
    return __builtin_shufflevector(m, m, 1, 2, 0, 3, 5, 6, 4, 7, 9, 10, 8, 11, 13, 14, 12, 15);
  }
  [[gnu::always_inline]] static Mask AfterNext(Mask m) {
    return __builtin_shufflevector(m, m, 2, 0, 1, 3, 6, 4, 5, 7, 10, 8, 9, 11, 14, 12, 13, 15);
  }
};

// Each colour channel is a value; a neighbour counts when all three lie within the range.
struct TChannelSamples {
  static TVec4 Of(const THdrPixel& p) { return Load(p); }
  template <int Pixels>
  [[gnu::always_inline]] static auto Near(typename TWide<Pixels>::Mask near) {
    return near & TChannelTurns<Pixels>::Next(near) & TChannelTurns<Pixels>::AfterNext(near);
  }
};

// The mean of the three channels is the value, in every lane.
struct TLuminanceSamples {
  static TVec4 Of(const THdrPixel& p) { return TVec4{} + (p.b + p.g + p.r) / 3; }
  template <int Pixels>
  [[gnu::always_inline]] static auto Near(typename TWide<Pixels>::Mask near) { return near; }
};

// The arm sums of pixels from..to-1 (a multiple of Pixels apart): padded holds the row's
// samples from r pixels before its start, columns[tap] the vertical arm's rows. Admission is
// a mask of all ones or zero per lane, so that adding up needs no branch: a left-out
// neighbour adds +0, which leaves a sum started at +0 unchanged. Each pixel's sums grow in
// arm order in registers, the same in every lane at any width.
template <int Pixels, class Samples>
[[gnu::always_inline]] inline void SumArmsIn(const float* padded, const float* const* columns, const float* weights,
                                             int taps, float range, int from, int to, TVec4* sums,
                                             TVec4* weightSums) {
  using P = TWide<Pixels>;
  using F = typename P::Floats;
  using M = typename P::Mask;
  const auto at = [](const float* p) [[gnu::always_inline]] {
    return F(*reinterpret_cast<const typename P::Loaded*>(p));
  };
  for (int x = from; x < to; x += Pixels) {
    const F centre = at(padded + 4 * (x + taps / 2));
    F sum{}, weightSum{};
    const auto add = [&](F v, float weight) [[gnu::always_inline]] {
      const F distance = std::bit_cast<F>(std::bit_cast<M>(v - centre) & 0x7FFF'FFFF);
      const M admitted = Samples::template Near<Pixels>(distance <= range);
      sum += std::bit_cast<F>(std::bit_cast<M>(v * weight) & admitted);
      weightSum += std::bit_cast<F>(std::bit_cast<M>(F{} + weight) & admitted);
    };
    for (int tap = 0; tap < taps; ++tap) add(at(padded + 4 * (x + tap)), weights[tap]);
    for (int tap = 0; tap < taps; ++tap) add(at(columns[tap] + 4 * x), weights[tap]);
    *reinterpret_cast<typename P::Loaded*>(&sums[x]) = sum;
    *reinterpret_cast<typename P::Loaded*>(&weightSums[x]) = weightSum;
  }
}

// The whole row at the width of each vector unit, its last pixels one by one.
template <int Pixels, class Samples>
[[gnu::always_inline]] inline void SumArmsAt(const float* padded, const float* const* columns, const float* weights,
                                             int taps, float range, int width, TVec4* sums, TVec4* weightSums) {
  const int whole = width - width % Pixels;
  SumArmsIn<Pixels, Samples>(padded, columns, weights, taps, range, 0, whole, sums, weightSums);
  SumArmsIn<1, Samples>(padded, columns, weights, taps, range, whole, width, sums, weightSums);
}

template <class Samples>
[[gnu::target("avx512f")]] void SumArms512(const float* padded, const float* const* columns, const float* weights,
                                           int taps, float range, int width, TVec4* sums, TVec4* weightSums) {
  SumArmsAt<4, Samples>(padded, columns, weights, taps, range, width, sums, weightSums);
}

template <class Samples>
[[gnu::target("avx2")]] void SumArms256(const float* padded, const float* const* columns, const float* weights,
                                        int taps, float range, int width, TVec4* sums, TVec4* weightSums) {
  SumArmsAt<2, Samples>(padded, columns, weights, taps, range, width, sums, weightSums);
}

template <class Samples>
void SumArms128(const float* padded, const float* const* columns, const float* weights, int taps, float range,
                int width, TVec4* sums, TVec4* weightSums) {
  SumArmsAt<1, Samples>(padded, columns, weights, taps, range, width, sums, weightSums);
}

template <class Samples>
void SumArms(const float* padded, const float* const* columns, const float* weights, int taps, float range,
             int width, TVec4* sums, TVec4* weightSums) {
  const auto sumArms = WidestVectorUnit() == TVectorUnit::Avx512 ? SumArms512<Samples>
                       : WidestVectorUnit() == TVectorUnit::Avx2 ? SumArms256<Samples>
                                                                 : SumArms128<Samples>;
  sumArms(padded, columns, weights, taps, range, width, sums, weightSums);
}

}  // namespace

TBilateralMean::TBilateralMean(THdrImage& image, const TRect& rect, std::span<const float> weights, float range,
                               bool luminance, int bandTop, int bandBottom)
    : window(image, rect, int(weights.size() / 2), bandTop, bandBottom), weights(weights.begin(), weights.end()),
      range(range), luminance(luminance), width(rect.Width()), radius(int(weights.size() / 2)),
      top(rect.top), bottom(rect.bottom), padded(width + 2 * radius), sums(width), weightSums(width),
      columns(weights.size()), sampleRows(luminance ? weights.size() : 0, std::vector<TVec4>(width)),
      sampledRow(sampleRows.size(), -1) {}

const TVec4* TBilateralMean::Means(int y) {
  window.Advance(y);
  if (luminance) SumRow<TLuminanceSamples>(y);
  else SumRow<TChannelSamples>(y);
  for (int x = 0; x < width; ++x) sums[x] /= weightSums[x];
  return sums.data();
}

template <class Samples>
void TBilateralMean::SumRow(int y) {
  const THdrPixel* row = window.Row(0);
  for (int i = 0; i < int(padded.size()); ++i) padded[i] = Samples::Of(row[std::clamp(i - radius, 0, width - 1)]);
  for (int d = -radius; d <= radius; ++d) {
    const THdrPixel* neighbours = window.Row(d);
    if (!luminance) {
      columns[d + radius] = &neighbours->b;
      continue;
    }
    // The window's row at d holds the unprocessed row it names, the rectangle's border rows
    // standing in beyond it: a row's samples, once taken, serve every window that reaches it.
    const int source = std::clamp(y + d, top, bottom - 1), slot = source % int(sampleRows.size());
    if (sampledRow[slot] != source) {
      for (int x = 0; x < width; ++x) sampleRows[slot][x] = Samples::Of(neighbours[x]);
      sampledRow[slot] = source;
    }
    columns[d + radius] = reinterpret_cast<const float*>(sampleRows[slot].data());
  }
  SumArms<Samples>(reinterpret_cast<const float*>(padded.data()), columns.data(), weights.data(), 2 * radius + 1,
                   range, width, sums.data(), weightSums.data());
}
