#include "BenchImages.h"
#include "process/Denoise.h"

namespace {

// The dialogs' defaults: noise size "Normal", luminance 70 %, chrominance 30 %, details 5,
// no "Progressive", 255 bins, no prefilter.
constexpr int NoiseSize = 2, Details = 5;
constexpr float Luminance = 0.7f, Chrominance = 0.3f;

void BM_DenoiseFast(benchmark::State& state) {
  RunOnCopy(state, [](THdrImage& image) {
    DenoiseFast(image, NoiseSize, Details, false, false, Luminance, Chrominance, UnboundedRect);
  });
}
BENCHMARK(BM_DenoiseFast)->ArgsProduct({ThreadCounts})->Unit(benchmark::kMillisecond)->UseRealTime();

// The source is the unchanged copy of the whole picture.
void BM_DenoiseFull(benchmark::State& state) {
  RunOnCopy(state, [](THdrImage& image) {
    DenoiseFull(BenchSource(), image, NoiseSize, Details, false, false, Luminance, Chrominance, UnboundedRect);
  });
}
BENCHMARK(BM_DenoiseFull)->ArgsProduct({ThreadCounts})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: the threads, then 0 fast or 1 full.
void BM_FineDenoise(benchmark::State& state) {
  const bool full = state.range(1) != 0;
  RunOnCopy(state, [&](THdrImage& image) {
    FineDenoise(BenchSource(), image, Details, false, false, full, Luminance, Chrominance, UnboundedRect);
  });
}
BENCHMARK(BM_FineDenoise)->ArgsProduct({ThreadCounts, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FineDenoise)->ArgsProduct({ThreadCounts, {1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
