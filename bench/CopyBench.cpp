#include <cmath>

#include "BenchImages.h"

const THdrImage& BenchSource() {
  static THdrImage* source = [] {
    auto* image = new THdrImage(BenchWidth, BenchHeight);
    for (int y = 0; y < BenchHeight; ++y) {
      THdrPixel* p = image->Row(y);
      for (int x = 0; x < BenchWidth; ++x) {
        const float wave = 0.5f + 0.5f * std::sin(x * 0.01f) * std::cos(y * 0.013f);
        p[x] = {wave * 4 * x / BenchWidth, wave, float((x * 7 + y * 13) % 97) / 96, 1};
      }
    }
    return image;
  }();
  return *source;
}

namespace {

void BM_Copy(benchmark::State& state) {
  THdrImage target;
  target.Assign(&BenchSource());  // builds the source and touches every page before timing
  for (auto _ : state) {
    target.Assign(&BenchSource());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy into a new image each time: the copy and the first touch of fresh memory, which every
// operation that makes a new picture pays.
void BM_CopyIntoNewImage(benchmark::State& state) {
  BenchSource();
  for (auto _ : state) {
    THdrImage target;
    target.Assign(&BenchSource());
    benchmark::DoNotOptimize(target.Row(0));
  }
}
BENCHMARK(BM_CopyIntoNewImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
