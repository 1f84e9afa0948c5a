#pragma once
// A progress stage advanced by work spread over several threads. Any thread counts what it
// finished; only the thread that opened the stage reports, position after position in order,
// so a reporter that lets window events through always runs on that thread.

#include <atomic>
#include <thread>

#include "process/Progress.h"

class TSharedProgress {
 public:
  // Reports nothing.
  TSharedProgress() : TSharedProgress(nullptr, 1, 0, 1) {}
  // units pieces of work make the positions first .. first + span - 1: after d pieces the
  // position is first + d * span / units. Reports position first at once.
  TSharedProgress(TProgressStage& stage, int units, int first, int span)
      : TSharedProgress(&stage, units, first, span) {}
  TSharedProgress(TProgressStage& stage, int units) : TSharedProgress(&stage, units, 0, units) {}
  TSharedProgress(const TSharedProgress&) = delete;
  TSharedProgress& operator=(const TSharedProgress&) = delete;

  // Counts finished pieces; on the opening thread also reports.
  void Done(int pieces = 1);
  // Reports every position reached and not yet reported; does nothing on other threads.
  void Report();

 private:
  TSharedProgress(TProgressStage* stage, int units, int first, int span);

  TProgressStage* stage;
  int units, first, span;
  int reported = 0;  // pieces whose position went out
  std::atomic<int> done{0};
  std::thread::id owner;
};
