#include "BenchImages.h"
#include "process/ToneMap.h"

namespace {

// Arguments: the threads, the operator code, then 0 per channel or 1 luminance.
void BM_ToneMapGlobal(benchmark::State& state) {
  const int toneOperator = int(state.range(1));
  const bool luminance = state.range(2) != 0;
  RunOnCopy(state, [&](THdrImage& image) { ToneMapGlobal(image, toneOperator, luminance, 0, UnboundedRect); });
}
BENCHMARK(BM_ToneMapGlobal)
    ->ArgsProduct({ThreadCounts, {toLinear, toGamma, toReinhard, toJimAndRichard}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: the threads, the operator code, then 0 per channel or 1 luminance; radius 3.
void BM_ToneMapLocal(benchmark::State& state) {
  const int toneOperator = int(state.range(1));
  const bool luminance = state.range(2) != 0;
  RunOnCopy(state, [&](THdrImage& image) { ToneMapLocal(image, toneOperator, luminance, 0, UnboundedRect, 3); });
}
BENCHMARK(BM_ToneMapLocal)
    ->ArgsProduct({ThreadCounts, {toLinear, toGamma, toReinhard, toJimAndRichard}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
