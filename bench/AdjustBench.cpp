/*
 * Registers one benchmark for each of nine whole-picture adjustments. Each is run through
 * RunOnCopy, so only the adjustment is timed, on a copy restored from the source. Each runs once
 * on one thread and once with one thread per core.
 */
#include "BenchImages.h"
#include "process/Adjust.h"

namespace {

void Register(const char* name, void (*op)(THdrImage&)) {
  benchmark::RegisterBenchmark(name, [op](benchmark::State& state) { RunOnCopy(state, op); })
      ->ArgName("threads")
      ->ArgsProduct({ThreadCounts})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// Initialising this constant calls the lambda once, before main starts the benchmark library, and
// that call does the registering. The 0 it returns only gives the lambda something to return.
const int registered = [] {
  Register("BM_AdjustContrast", [](THdrImage& i) { AdjustContrast(i, UnboundedRect, 0.3f); });
  Register("BM_AdjustColorBalance", [](THdrImage& i) { AdjustColorBalance(i, UnboundedRect, 0.2f, -0.1f, 0.3f); });
  Register("BM_AddBrightness", [](THdrImage& i) { AddBrightness(i, UnboundedRect, 0.1f); });
  Register("BM_AdjustSaturation", [](THdrImage& i) { AdjustSaturation(i, UnboundedRect, 0.3f); });
  Register("BM_GammaCorrect", [](THdrImage& i) { GammaCorrect(i, UnboundedRect, 1.8f); });
  Register("BM_ShiftHue", [](THdrImage& i) { ShiftHue(i, UnboundedRect, 0.1f); });
  Register("BM_Levels", [](THdrImage& i) { Levels(i, UnboundedRect, {1.4f, 0.1f, 0.9f, 0, 1}); });
  Register("BM_AutoWhiteBalance", [](THdrImage& i) { AutoWhiteBalance(i, UnboundedRect, 0.1f); });
  Register("BM_InvertColors", [](THdrImage& i) { InvertColors(i, UnboundedRect); });
  return 0;
}();

}  // namespace
