#include <gtest/gtest.h>

#include <vector>

#include "editor/CommandProgress.h"

namespace {

using namespace std::chrono_literals;

struct TProgressLog {
  std::chrono::steady_clock::time_point now{};
  std::vector<int> shown;
  int started = 0, finished = 0, processed = 0;
  TCommandProgress Reporter() {
    return TCommandProgress({[this] { ++started; }, [this](int p) { shown.push_back(p); }, [this] { ++finished; },
                             [this] { ++processed; }},
                            [this] { return now; });
  }
};

TEST(CommandProgress, ReportsAfterTheFirstSecondsAtMostEveryThirdOfASecond) {
  TProgressLog log;
  TCommandProgress progress = log.Reporter();
  progress.SetPasses(1);
  progress.Begin(100);
  EXPECT_EQ(log.started, 1);
  log.now += 1000ms;
  progress.Step(40);                // too early
  log.now += 300ms;
  progress.Step(50);                // 1.3 s: reported
  log.now += 100ms;
  progress.Step(60);                // 0.1 s later: not yet
  log.now += 300ms;
  progress.Step(60);
  log.now += 300ms;
  progress.Step(60);                // same percentage: not shown again, but events processed
  progress.End();
  EXPECT_EQ(log.shown, (std::vector<int>{50, 60, 100}));
  EXPECT_EQ(log.processed, 3);
  EXPECT_EQ(log.finished, 1);
}

TEST(CommandProgress, PassesShareTheHundredPercent) {
  TProgressLog log;
  TCommandProgress progress = log.Reporter();
  progress.SetPasses(2);
  progress.Begin(10);
  log.now += 2s;
  progress.Step(5);                 // half of the first pass: 25 %
  progress.End();
  EXPECT_EQ(log.finished, 0);
  progress.Begin(4);
  log.now += 1s;
  progress.Step(2);                 // half of the second: 75 %
  progress.End();
  EXPECT_EQ(log.shown, (std::vector<int>{25, 75, 100}));
  EXPECT_EQ(log.started, 1);
  EXPECT_EQ(log.finished, 1);
}

// A filter whose rows and then columns each report from 0: the command still rises once, and
// the next command of the same busy spell counts its own passes again.
TEST(CommandProgress, StagesAnOperationAddsArePassesOfItsCommand) {
  TProgressLog log;
  TCommandProgress progress = log.Reporter();
  progress.SetPasses(1);
  progress.AddStages(1);
  for (int stage = 0; stage < 2; ++stage) {
    progress.Begin(10);
    log.now += 2s;
    progress.Step(5);
    progress.End();
  }
  EXPECT_EQ(log.shown, (std::vector<int>{25, 75, 100}));
  EXPECT_EQ(log.finished, 1);
  progress.Begin(10);
  log.now += 2s;
  progress.Step(5);
  progress.End();
  EXPECT_EQ(log.shown.back(), 100);
  EXPECT_EQ(log.shown[log.shown.size() - 2], 50);
  EXPECT_EQ(log.finished, 2);
}

// Events that ask the work to stop make the report that processed them throw, once.
TEST(CommandProgress, ARequestToStopMadeByTheEventsEndsTheWork) {
  TProgressLog log;
  TCommandProgress progress({nullptr, nullptr, nullptr, [] { RequestWorkCancel(true); }}, [&log] { return log.now; });
  progress.SetPasses(1);
  progress.Begin(100);
  log.now += 1300ms;
  EXPECT_THROW(progress.Step(10), TWorkCancelled);
  EXPECT_FALSE(WorkCancelRequested());
  RequestWorkCancel(false);
  progress.End();
}

// A preview lets events through from its first step, every 40 ms, without showing anything
// before its time; and a change among them stops it at once.
TEST(CommandProgress, WhileResponsiveEventsGoThroughEveryFortyMilliseconds) {
  TProgressLog log;
  TCommandProgress progress = log.Reporter();
  progress.SetPasses(1);
  progress.SetResponsive(true);
  progress.Begin(100);
  for (int i = 0; i < 10; ++i) {
    log.now += 20ms;
    progress.Step(i);
  }
  EXPECT_EQ(log.processed, 5);
  EXPECT_TRUE(log.shown.empty());
  progress.End();

  TCommandProgress stopping({nullptr, nullptr, nullptr, [] { RequestWorkCancel(true); }}, [&log] { return log.now; });
  stopping.SetPasses(1);
  stopping.SetResponsive(true);
  stopping.Begin(100);
  log.now += 50ms;
  EXPECT_THROW(stopping.Step(1), TWorkCancelled);
  stopping.End();
}

TEST(CommandProgress, AQuickCommandShowsNothing) {
  TProgressLog log;
  TCommandProgress progress = log.Reporter();
  progress.SetPasses(1);
  progress.Begin(1000);
  for (int i = 0; i < 1000; ++i) progress.Step(i);
  progress.End();
  EXPECT_TRUE(log.shown.empty());
  EXPECT_EQ(log.finished, 1);
}

}  // namespace
