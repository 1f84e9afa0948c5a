/*
 * Times the blurs, the unsharp mask and the micro-detail filter on the whole benchmark picture.
 * Each runs through RunOnCopy, so only the filter call is measured, on a copy restored in every
 * iteration. The first argument is always the thread count from ThreadCounts. The second is the
 * radius, converted to float. MicroDetails adds a third argument for its linear or logarithmic
 * form.
 */
#include "BenchImages.h"
#include "process/HdrConv.h"

namespace {

// Centre is passed to both Gaussian blurs. Amount is passed to the unsharp mask and to
// MicroDetails, so their figures compare at one setting.
constexpr float Centre = 0.5f, Amount = 0.5f;

void BM_GaussianBlurFast(benchmark::State& state) {
  const auto radius = float(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { GaussianBlurFast(image, UnboundedRect, radius, Centre); });
}
BENCHMARK(BM_GaussianBlurFast)->ArgsProduct({ThreadCounts, {1, 10, 50}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnsharpMaskFast(benchmark::State& state) {
  const auto radius = float(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { UnsharpMaskFast(image, UnboundedRect, radius, Amount); });
}
BENCHMARK(BM_UnsharpMaskFast)->ArgsProduct({ThreadCounts, {1, 10, 50}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurFast(benchmark::State& state) {
  const auto radius = float(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { BlurFast(image, UnboundedRect, radius); });
}
BENCHMARK(BM_BlurFast)->ArgsProduct({ThreadCounts, {10}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussianBlurFull(benchmark::State& state) {
  const auto radius = float(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { GaussianBlurFull(image, UnboundedRect, radius, radius, Centre); });
}
BENCHMARK(BM_GaussianBlurFull)->ArgsProduct({ThreadCounts, {3, 20}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: the threads, the radius, then 0 linear or 1 logarithmic.
void BM_MicroDetails(benchmark::State& state) {
  const bool logarithmic = state.range(2) != 0;
  const auto radius = float(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { MicroDetails(image, logarithmic, UnboundedRect, radius, Amount); });
}
BENCHMARK(BM_MicroDetails)->ArgsProduct({ThreadCounts, {3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
