#include "process/SharedProgress.h"

#include <algorithm>
#include <cstdint>

TSharedProgress::TSharedProgress(TProgressStage* stage, int units, int first, int span)
    : stage(stage), units(std::max(units, 1)), first(first), span(span), owner(std::this_thread::get_id()) {
  Report();
}

void TSharedProgress::Done(int pieces) {
  done.fetch_add(pieces, std::memory_order_relaxed);
  Report();
}

// The position before piece d is first + d * span / units, for d up to the last piece.
void TSharedProgress::Report() {
  if (!stage || std::this_thread::get_id() != owner) return;
  const int reached = std::min(done.load(std::memory_order_relaxed), units - 1);
  for (; reported <= reached; ++reported) stage->Step(first + int(std::int64_t(reported) * span / units));
}
