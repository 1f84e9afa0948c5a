#include "BenchImages.h"
#include "dialogs/HdrHistog.h"

namespace {

// Arguments: the threads, then the channels counted (0x10 luminosity, 0x1F all five); the
// histogram of a 1024-pixel-wide view.
void BM_HistogramCompute(benchmark::State& state) {
  UseThreads(state);
  THistogramHdr histogram(int(state.range(1)));
  histogram.SetBinCount(1024);
  for (auto _ : state) {
    histogram.Compute(BenchSource(), UnboundedRect);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HistogramCompute)->ArgsProduct({ThreadCounts, {0x10, 0x1F}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
