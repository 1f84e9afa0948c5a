// The benchmarks load image files, so their program is its own load helper; it also measures
// the peak memory of other programs' runs.
#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "io/LoadHelper.h"

int main(int argc, char* argv[]) {
  if (IsLoadHelperMode(argc, argv)) RunLoadHelper(argc, argv);
  if (IsPeakMeasureMode(argc, argv)) return RunPeakMeasure(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
