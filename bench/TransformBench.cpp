#include "BenchImages.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "process/Transform.h"

namespace {

constexpr THdrPixel White{1, 1, 1, 1};

// Arguments: the threads, the interpolation index (1 "Bilinear", 4 "Bicubic", 8 "Lanczos"), then the new
// size in percent.
void BM_ResizeImage(benchmark::State& state) {
  const int index = int(state.range(1)), percent = int(state.range(2));
  RunOnCopy(state, [&](THdrImage& image) {
    ResizeImage(image, BenchWidth * percent / 100, BenchHeight * percent / 100, index);
  });
}
BENCHMARK(BM_ResizeImage)->ArgsProduct({ThreadCounts, {1, 4, 8}, {50, 200}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: the threads, the sampler mode (1 "Nearest", 5 "Bicubic"); 10 degrees on a canvas of the same size.
void BM_RotateFree(benchmark::State& state) {
  const int mode = int(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { RotateFree(image, false, mode, 10, White); });
}
BENCHMARK(BM_RotateFree)->ArgsProduct({ThreadCounts, {1, 5}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlipHorizontal(benchmark::State& state) {
  RunOnCopy(state, [](THdrImage& image) { FlipHorizontal(image, UnboundedRect); });
}
BENCHMARK(BM_FlipHorizontal)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate90Clockwise(benchmark::State& state) {
  THdrImage target;
  RunOnCopy(state, [&](THdrImage& image) { Rotate90Clockwise(image, target); });
}
BENCHMARK(BM_Rotate90Clockwise)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 pixels more each way, the picture in the centre.
void BM_ResizeCanvas(benchmark::State& state) {
  RunOnCopy(state, [](THdrImage& image) { ResizeCanvas(image, BenchWidth + 200, BenchHeight + 200, 4, White); });
}
BENCHMARK(BM_ResizeCanvas)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
