#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "process/HdrConv.h"
#include "process/ParallelRows.h"
#include "process/RotateFree.h"
#include "process/WorkerPool.h"
#include "support/TestImages.h"

namespace {

// Runs a test body at a thread count and goes back to one per core afterwards.
class TThreadCount {
 public:
  explicit TThreadCount(int count) { SetThreadCount(count); }
  ~TThreadCount() { SetThreadCount(0); }
};

TEST(WorkerPool, EveryIndexRunsOnceAtAnyThreadCount) {
  for (int threads : {1, 2, 5}) {
    const TThreadCount scope(threads);
    EXPECT_EQ(WorkerThreads(), threads);
    for (int count : {0, 1, 7, 1000}) {
      std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
      ParallelFor(count, [&](int i) { ++visits[std::size_t(i)]; });
      for (int i = 0; i < count; ++i) ASSERT_EQ(visits[std::size_t(i)], 1) << threads << " threads, " << count;
    }
  }
}

TEST(WorkerPool, AFailureReachesTheCallerAndThePoolGoesOn) {
  const TThreadCount scope(3);
  EXPECT_THROW(ParallelFor(100, [](int i) { if (i == 57) throw std::runtime_error("row 57"); }), std::runtime_error);
  std::atomic<int> sum = 0;
  ParallelFor(100, [&](int i) { sum += i; });
  EXPECT_EQ(sum, 4950);
}

TEST(WorkerPool, WorkStartedFromInsideWorkRunsOnItsOwnThread) {
  const TThreadCount scope(4);
  std::atomic<int> inner = 0;
  ParallelFor(8, [&](int) {
    const auto outer = std::this_thread::get_id();
    ParallelFor(5, [&](int) {
      EXPECT_EQ(std::this_thread::get_id(), outer);
      ++inner;
    });
  });
  EXPECT_EQ(inner, 40);
}

TEST(WorkerPool, BandsCoverEveryRowOnce) {
  for (int threads : {1, 2, 5}) {
    const TThreadCount scope(threads);
    for (int rows : {1, 3, 1000}) {
      std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
      ForEachBand(10, 10 + rows, 4000, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) ++visits[std::size_t(y - 10)];
      });
      for (int y = 0; y < rows; ++y) ASSERT_EQ(visits[std::size_t(y)], 1) << threads << " threads, row " << y;
    }
  }
}

// Records every report with the thread it came from.
class TThreadedProgressLog final : public TProgressReporter {
 public:
  TThreadedProgressLog() { SetProgressReporter(this); }
  ~TThreadedProgressLog() override { SetProgressReporter(nullptr); }
  void Begin(int steps) override { stages.push_back({steps, {}, 0, Here()}); }
  void Step(int position) override { stages.back().positions.push_back(position), stages.back().elsewhere += !Here(); }
  void End() override { stages.back().elsewhere += !Here(); }
  bool Here() const { return std::this_thread::get_id() == caller; }

  struct TStage {
    int steps;
    std::vector<int> positions;
    int elsewhere;  // reports from another thread than the caller's
    bool begunHere;
  };
  std::vector<TStage> stages;
  std::thread::id caller = std::this_thread::get_id();
};

std::vector<int> Counting(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = i;
  return v;
}

// Passes on several threads still report every position once, in order, from the calling
// thread only: rows of a band pass, columns of a strip pass, target rows of a rotation.
// A report that throws (a preview whose values changed) reaches the caller only once no body
// runs any more: the job lives on the caller's stack.
TEST(WorkerPool, AThrowingReportReturnsOnlyAfterTheLastBody) {
  const TThreadCount scope(2);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> helperDone{false};
  // The caller's index is short, the helper's long: the caller waits, and its report throws.
  const auto body = [&](int) {
    const bool here = std::this_thread::get_id() == caller;
    std::this_thread::sleep_for(std::chrono::milliseconds(here ? 5 : 40));
    if (!here) helperDone = true;
  };
  int thrown = 0;
  for (int round = 0; round < 5; ++round) {
    helperDone = false;
    try {
      ParallelFor(2, body, [] { throw std::runtime_error("not wanted"); });
    } catch (const std::runtime_error&) {
      ++thrown;
      EXPECT_TRUE(helperDone) << round;
    }
  }
  EXPECT_GT(thrown, 0);
}

TEST(WorkerPool, ProgressComesFromTheCallingThreadInOrder) {
  const TThreadCount scope(5);
  THdrImage image;
  FillPattern(image, 700, 300);
  TThreadedProgressLog log;
  GaussianBlurFull(image, UnboundedRect, 2, 2, 0.5f);
  GaussianBlurFast(image, UnboundedRect, 3, 0.5f);
  RotateFree(image, false, 5, 10, Px(1, 1, 1, 1));
  ASSERT_EQ(log.stages.size(), 4u);
  const int steps[] = {300, 300, 700, 300};
  for (std::size_t i = 0; i < log.stages.size(); ++i) {
    const auto& stage = log.stages[i];
    EXPECT_EQ(stage.steps, steps[i]) << i;
    EXPECT_EQ(stage.positions, Counting(steps[i])) << i;
    EXPECT_TRUE(stage.begunHere) << i;
    EXPECT_EQ(stage.elsewhere, 0) << i;
  }
}

}  // namespace
