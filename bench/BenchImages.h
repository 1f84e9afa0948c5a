#pragma once
// The 6000 x 4000 float picture every benchmark works on, and the copy that serves as
// the baseline: read every figure as a ratio to BM_Copy.

#include <benchmark/benchmark.h>

#include <string>

#include "image/HdrImg.h"

constexpr int BenchWidth = 6000, BenchHeight = 4000;

// A varied high-dynamic-range picture (values up to about 4), built once.
const THdrImage& BenchSource();
// The same picture as a four-channel float OpenEXR file, written once into the temporary folder.
const std::string& BenchExrFile();

// Made before the first widget of a benchmark, offscreen unless a platform is set.
struct TApplicationReady {
  TApplicationReady();
};

// Restores work from the source outside the timed part of an iteration.
inline void ResetUntimed(benchmark::State& state, THdrImage& work) {
  state.PauseTiming();
  work.Assign(&BenchSource());
  state.ResumeTiming();
}

// Runs op on a fresh copy of the source in every iteration; only op is timed.
template <class Op>
void RunOnCopy(benchmark::State& state, Op op) {
  THdrImage work;
  for (auto _ : state) {
    ResetUntimed(state, work);
    op(work);
    benchmark::ClobberMemory();
  }
}
