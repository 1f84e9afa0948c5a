/*
 * Times the undo steps on a copy of the benchmark picture: capturing a fixed square into a step,
 * writing that square back, and undoing then redoing a whole-image step at 100 and 6000 pixels a
 * side.
 */
#include "BenchImages.h"
#include "image/HdrUndo.h"

namespace {

const TRect Square{2000, 1000, 4000, 3000};

void BM_UndoCaptureRect(benchmark::State& state) {
  THdrImage image;
  image.Assign(&BenchSource());
  for (auto _ : state) {
    TUndoHdrItem step(image, Square);
    // Keeps the saved pixels observable, so that the capture cannot be optimised away.
    benchmark::DoNotOptimize(step.SavedImage());
  }
}
BENCHMARK(BM_UndoCaptureRect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRestoreRect(benchmark::State& state) {
  THdrImage image;
  image.Assign(&BenchSource());
  TUndoHdrItem step(image, Square);
  for (auto _ : state) {
    step.Restore();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UndoRestoreRect)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undo and redo of a whole-image step exchange storage: the time must not grow with the size.
void BM_UndoRedoWholeImage(benchmark::State& state) {
  THdrImage image(std::uint16_t(state.range(0)), std::uint16_t(state.range(0)));
  TUndoList list(3);
  list.Add(std::make_unique<TUndoHdrItem>(image));
  for (auto _ : state) {
    list.Undo();
    list.Redo();
  }
}
BENCHMARK(BM_UndoRedoWholeImage)->Arg(100)->Arg(6000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
