#pragma once
// A progress reporter that records what an operation reports, installed for one scope.

#include <vector>

#include "process/Progress.h"

class TProgressLog final : public TProgressReporter {
 public:
  TProgressLog() { SetProgressReporter(this); }
  ~TProgressLog() override { SetProgressReporter(nullptr); }

  void Begin(int steps) override { stages.push_back({steps, {}, false}); }
  void Step(int position) override { stages.back().positions.push_back(position); }
  void End() override { stages.back().ended = true; }
  void AddStages(int count) override { announced += count; }

  struct TStage {
    int steps;
    std::vector<int> positions;
    bool ended;
  };
  std::vector<TStage> stages;
  int announced = 0;  // stages beyond one per operation
};
