#pragma once
// The 6000 x 4000 float picture every benchmark works on, and the copy that serves as
// the baseline: read every figure as a ratio to BM_Copy.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/HdrImg.h"
#include "process/WorkerPool.h"

constexpr int BenchWidth = 6000, BenchHeight = 4000;

// A varied high-dynamic-range picture (values up to about 4), built once.
const THdrImage& BenchSource();
// The same picture as a four-channel float OpenEXR file, written once into the temporary folder.
const std::string& BenchExrFile();
// And as an 8-bit JPEG.
const std::string& BenchJpegFile();

// Made before the first widget of a benchmark, offscreen unless a platform is set.
struct TApplicationReady {
  TApplicationReady();
};

// Every operation is measured on one thread and on one per core: its first argument,
// "threads", is 1 or 0 (one per core).
inline const std::vector<std::int64_t> ThreadCounts{1, 0};

inline void UseThreads(const benchmark::State& state) { SetThreadCount(int(state.range(0))); }

// Restores work from the source outside the timed part of an iteration.
inline void ResetUntimed(benchmark::State& state, THdrImage& work) {
  state.PauseTiming();
  work.Assign(&BenchSource());
  state.ResumeTiming();
}

// Runs op on a fresh copy of the source in every iteration at the threads of the first
// argument; only op is timed.
template <class Op>
void RunOnCopy(benchmark::State& state, Op op) {
  UseThreads(state);
  THdrImage work;
  for (auto _ : state) {
    ResetUntimed(state, work);
    op(work);
    benchmark::ClobberMemory();
  }
}
