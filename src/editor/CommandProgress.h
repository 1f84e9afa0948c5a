#pragma once
// The editor's progress reporter: a command runs in one or more passes of operations that
// report per row; the percentage over all passes appears after 1.2 s, at most every 0.3 s and
// only when it changed, and pending window messages are processed with each report (and, while
// responsive, every 40 ms from the start). When they asked for the work to stop
// (RequestWorkCancel), the step throws TWorkCancelled.

#include <chrono>
#include <functional>
#include <string>

#include "process/Progress.h"

class TCommandProgress final : public TProgressReporter {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  // The window's side: a report starts (show the format), shows a percentage, ends.
  struct THooks {
    std::function<void()> started;
    std::function<void(int percent)> show;
    std::function<void()> finished;
    std::function<void()> processEvents;
  };

  explicit TCommandProgress(THooks hooks, TClock clock = std::chrono::steady_clock::now);

  // A new command of passes passes (at least 1).
  void SetPasses(int passes);

  void Begin(int steps) override;
  void Step(int position) override;
  void End() override;
  void AddStages(int count) override;
  void SetResponsive(bool on) override { responsive = on; }

 private:
  void Show(int position);

  THooks hooks;
  TClock clock;
  int commandPasses = 1, passes = 1, pass = 0, total = 1, lastPercent = -1;
  bool reported = false, responsive = false;
  std::chrono::steady_clock::time_point start, lastReport, lastEvents;
};
