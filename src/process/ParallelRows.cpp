/*
 * Cuts a row range into bands sized by pixel count, worker threads and rows, and runs them through
 * ParallelFor while the calling thread reports the shared progress.
 */
#include "process/ParallelRows.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int BandsPerThread = 4;
// Below this many pixels a band costs more to hand over than to work.
constexpr std::int64_t SmallestBand = 1 << 15;

}  // namespace

int BandCount(int first, int last, int width) {
  const int rows = last - first;
  if (rows <= 0) return 0;
  // Example: 1000 rows of 4000 pixels give 4,000,000 / 32768 = 122 bands, then at most four per
  // worker thread and one per row; never fewer than one.
  const std::int64_t bySize = std::max<std::int64_t>(std::int64_t(rows) * std::max(width, 1) / SmallestBand, 1);
  return int(std::min<std::int64_t>({bySize, std::int64_t(WorkerThreads()) * BandsPerThread, rows}));
}

int BandTop(int first, int last, int count, int index) {
  // In 64 bits so that rows times index cannot overflow; first 0, last 10, count 3 give tops 0, 3,
  // 6, 10, so neighbouring bands meet.
  return first + int(std::int64_t(last - first) * index / count);
}

void ForEachBand(int first, int last, int width, const std::function<void(int, int)>& band,
                 TSharedProgress& progress) {
  const int count = BandCount(first, last, width);
  ParallelFor(
      count, [&](int i) { band(BandTop(first, last, count, i), BandTop(first, last, count, i + 1)); },
      [&] { progress.Report(); });
  progress.Report();
}

void ForEachBand(int first, int last, int width, const std::function<void(int, int)>& band) {
  TSharedProgress silent;
  ForEachBand(first, last, width, band, silent);
}
