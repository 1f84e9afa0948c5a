#include "process/KernelSums.h"

#include <algorithm>
#include <cstdlib>

#include "process/VectorUnit.h"
#include "process/WideVectors.h"

TKernelSums::TKernelSums(std::vector<TTap> taps, int width)
    : taps(std::move(taps)), width(width), sources(this->taps.size()), sums(width) {
  for (const TTap& t : this->taps) {
    radiusX = std::max(radiusX, std::abs(t.dx));
    radiusY = std::max(radiusY, std::abs(t.dy));
  }
}

const TVec4* TKernelSums::Sum(const TRowWindow& window) {
  for (std::size_t i = 0; i < taps.size(); ++i) sources[i] = {window.Row(taps[i].dy), taps[i].dx, taps[i].weight};
  // Away from the sides every neighbour lies inside the row.
  const int first = std::min(radiusX, width), last = std::max(width - radiusX, first);
  Accumulate(first, last);
  auto sumBorderPixel = [&](int x) {
    for (std::size_t i = 0; i < taps.size(); ++i) sources[i].offset = std::clamp(x + taps[i].dx, 0, width - 1) - x;
    Accumulate(x, x + 1);
  };
  for (int x = 0; x < first; ++x) sumBorderPixel(x);
  for (int x = last; x < width; ++x) sumBorderPixel(x);
  return sums.data();
}

namespace {

// out[0..count) += in[k][0..count) * weights[k] for k = 0..taps-1, one tap after the other
// for each value, in vectors of Pixels pixels. Every lane rounds alike at any width, so the
// sums are the same bits for every width. Four vectors of sums grow side by side, so that
// none waits on its own previous addition.
template <int Pixels>
[[gnu::always_inline]] inline void AddTapsIn(float* out, int count, const float* const* in, const float* weights,
                                             int taps) {
  using V = typename TWide<Pixels>::Floats;
  using TUnaligned = typename TWide<Pixels>::Loaded;
  constexpr int width = 4 * Pixels;
  int i = 0;
  for (; i + 4 * width <= count; i += 4 * width) {
    auto* o = reinterpret_cast<TUnaligned*>(out + i);
    V s0 = o[0], s1 = o[1], s2 = o[2], s3 = o[3];
    for (int k = 0; k < taps; ++k) {
      const auto* row = reinterpret_cast<const TUnaligned*>(in[k] + i);
      const float weight = weights[k];
      s0 += row[0] * weight;
      s1 += row[1] * weight;
      s2 += row[2] * weight;
      s3 += row[3] * weight;
    }
    o[0] = s0;
    o[1] = s1;
    o[2] = s2;
    o[3] = s3;
  }
  for (; i < count; ++i) {
    float sum = out[i];
    for (int k = 0; k < taps; ++k) sum += in[k][i] * weights[k];
    out[i] = sum;
  }
}

using TAddTaps = void (*)(float*, int, const float* const*, const float*, int);

[[gnu::target("avx512f")]] void AddTaps512(float* out, int count, const float* const* in, const float* weights,
                                           int taps) {
  AddTapsIn<4>(out, count, in, weights, taps);
}

[[gnu::target("avx2")]] void AddTaps256(float* out, int count, const float* const* in, const float* weights,
                                        int taps) {
  AddTapsIn<2>(out, count, in, weights, taps);
}

void AddTaps128(float* out, int count, const float* const* in, const float* weights, int taps) {
  AddTapsIn<1>(out, count, in, weights, taps);
}

TAddTaps AddTapsForThisProcessor() {
  switch (WidestVectorUnit()) {
    case TVectorUnit::Avx512: return AddTaps512;
    case TVectorUnit::Avx2: return AddTaps256;
    default: return AddTaps128;
  }
}

const TAddTaps AddTaps = AddTapsForThisProcessor();

}  // namespace

void TKernelSums::Accumulate(int from, int to) {
  // Short stretches keep the running sums in the first-level cache while every tap passes,
  // a few taps at a time.
  constexpr int stretch = 256, tapsAtOnce = 8;
  for (int start = from; start < to; start += stretch) {
    const int count = std::min(to, start + stretch) - start;
    TVec4* out = sums.data() + start;
    std::fill(out, out + count, TVec4{});
    for (std::size_t first = 0; first < sources.size(); first += tapsAtOnce) {
      const int taps = int(std::min<std::size_t>(tapsAtOnce, sources.size() - first));
      const float* in[tapsAtOnce];
      float weights[tapsAtOnce];
      for (int k = 0; k < taps; ++k) {
        const TSource& s = sources[first + k];
        in[k] = &s.row[start + s.offset].b;
        weights[k] = s.weight;
      }
      AddTaps(reinterpret_cast<float*>(out), 4 * count, in, weights, taps);
    }
  }
}
