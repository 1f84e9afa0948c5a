/*
 * Keeps the installed reporter, a do-nothing one by default, and a single cancel flag in globals
 * that any caller reads and sets.
 */
#include "process/Progress.h"

namespace {

class TSilentReporter final : public TProgressReporter {
 public:
  void Begin(int) override {}
  void Step(int) override {}
  void End() override {}
};

TSilentReporter silent;
TProgressReporter* current = &silent;
bool cancelRequested = false;

}  // namespace

void RequestWorkCancel(bool on) { cancelRequested = on; }

bool WorkCancelRequested() { return cancelRequested; }

void StopIfCancelRequested() {
  if (!cancelRequested) return;
  // Cleared before throwing, so one request stops one piece of work.
  cancelRequested = false;
  throw TWorkCancelled();
}

void SetProgressReporter(TProgressReporter* reporter) { current = reporter ? reporter : &silent; }

TProgressReporter& Progress() { return *current; }
