#include "BenchImages.h"
#include "process/BlendModes.h"
#include "process/Compositing.h"
#include "process/RadialSource.h"

namespace {

// Arguments: the threads, the blend mode; an opaque colour at opacity 50 %.
void BM_FillRectBlend(benchmark::State& state) {
  const int mode = int(state.range(1));
  RunOnCopy(state, [&](THdrImage& image) { FillRectBlend(image, UnboundedRect, mode, {0.2f, 0.5f, 0.8f, 1}, 0.5f); });
}
BENCHMARK(BM_FillRectBlend)->ArgsProduct({ThreadCounts, {bmMultiply, bmOverlay, bmHue}})->Unit(benchmark::kMillisecond)->UseRealTime();

// A disc of radius 500 in the middle of the picture, its source softened beforehand;
// "Progressive contour" 3, amount 90 %, "Normal".
void BM_RadialBlend(benchmark::State& state) {
  const TPoint centre{BenchWidth / 2, BenchHeight / 2};
  constexpr int radius = 500;
  THdrImage source;
  const TRect square = PrepareRadialSource(BenchSource(), centre, radius, rfSoften, {}, source);
  RunOnCopy(state, [&](THdrImage& image) {
    RadialBlend(&source, source.BoundsRect(), &image, square.left, square.top, 0.9f, 3 * 0.25f + 1, centre, radius,
                UnboundedRect, bmNormal);
  });
}
BENCHMARK(BM_RadialBlend)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
