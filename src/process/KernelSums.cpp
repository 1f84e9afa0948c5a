#include "process/KernelSums.h"

#include <algorithm>
#include <cstdlib>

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

// Adds Taps sources to each of count sums in one visit, still one tap after the other.
template <int Taps, class TSource>
void AddTaps(TVec4* out, int count, const TSource* sources, int start) {
  const THdrPixel* in[Taps];
  float weight[Taps];
  for (int k = 0; k < Taps; ++k) {
    in[k] = sources[k].row + (start + sources[k].offset);
    weight[k] = sources[k].weight;
  }
  for (int i = 0; i < count; ++i) {
    TVec4 sum = out[i];
#pragma GCC unroll 4
    for (int k = 0; k < Taps; ++k) sum += Load(in[k][i]) * weight[k];
    out[i] = sum;
  }
}

}  // namespace

void TKernelSums::Accumulate(int from, int to) {
  // Short stretches keep the running sums in the first-level cache while every tap passes.
  constexpr int stretch = 256;
  for (int start = from; start < to; start += stretch) {
    const int count = std::min(to, start + stretch) - start;
    TVec4* out = sums.data() + start;
    std::fill(out, out + count, TVec4{});
    const TSource* s = sources.data();
    std::size_t left = sources.size();
    for (; left >= 4; left -= 4, s += 4) AddTaps<4>(out, count, s, start);
    switch (left) {
      case 3: AddTaps<3>(out, count, s, start); break;
      case 2: AddTaps<2>(out, count, s, start); break;
      case 1: AddTaps<1>(out, count, s, start); break;
      default: break;
    }
  }
}
