/*
 * Runs ParallelFor on one process-wide TPool. The calling thread publishes a TJob under the lock
 * and bumps generation to wake the helpers, then works on the job itself. Helpers take a seat,
 * claim indices from the job's atomic counter and count themselves out through working. The busy
 * flag lets only one Run spread work at a time; any other call runs its indices inline. Helpers
 * start on first use and are joined when the thread count changes or the pool is destroyed.
 */
#include "process/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The longest the caller sleeps between progress reports while the helpers finish.
constexpr auto WaitSlice = std::chrono::milliseconds(15);
constexpr int MostThreads = 64;

int EnvironmentLimit() {
  const char* text = std::getenv("QUINTAVELIO_THREADS");
  if (!text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Leading digits are read, so "8x" gives 8. Text with no digits, zero or a negative value gives
  // 0, meaning no limit. Values above 64 become 64.
  return end != text && value > 0 ? int(std::min<long>(value, MostThreads)) : 0;
}

// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
int CoreCount() { return std::max(int(std::thread::hardware_concurrency()), 1); }

// One call of ParallelFor: indices are claimed one at a time by whoever is free.
struct TJob {
  TJob(const std::function<void(int)>& body, int count) : body(body), count(count) {}

  // A reference, so the body must outlive the job; Run keeps it alive by waiting until every
  // worker has left.
  const std::function<void(int)>& body;
  int count;
  std::atomic<int> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;

  void Work() {
    // Each fetch_add hands one index to exactly one thread. Claims past count just overshoot and
    // end the loop.
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        body(i);
      } catch (...) {
        Fail(std::current_exception());
      }
    }
  }

  void Fail(std::exception_ptr error) {
    const std::lock_guard guard(failureLock);
    if (!failure) failure = error;
    // After this, every fetch_add returns at least count, so indices not yet claimed never run,
    // while those already running finish.
    next = count;  // the others stop at their next claim
  }
};

class TPool {
 public:
  ~TPool() { Stop(); }

  int Threads() {
    const std::lock_guard guard(lock);
    return ThreadsWanted();
  }

  void SetCount(int value) {
    // Joining the helpers here lets StartWorkers start the new number at the next Run.
    Stop();
    const std::lock_guard guard(lock);
    chosen = std::clamp(value, 0, MostThreads);
  }

  void Run(int count, const std::function<void(int)>& body, const std::function<void()>* wait) {
    if (count <= 0) return;
    // exchange returns true while another Run holds the pool, for example a nested call from a
    // body. That call runs inline instead of waiting for helpers that are busy with the outer job.
    if (count == 1 || busy.exchange(true)) {
      RunHere(count, body);
      return;
    }
    // Clears busy on every way out of Run, a rethrown failure included.
    struct TRelease {
      std::atomic<bool>& busy;
      ~TRelease() { busy = false; }
    } release{busy};
    // No more helpers than the indices beyond the caller's own: count 3 with 8 workers uses 2.
    const int helpers = std::min(StartWorkers(), count - 1);
    if (helpers == 0) {
      RunHere(count, body);
      return;
    }
    TJob job(body, count);
    {
      const std::lock_guard guard(lock);
      current = &job;
      // seats caps how many helpers join this job, and the new generation tells sleeping helpers
      // that a job is waiting.
      seats = helpers;
      working = 0;
      ++generation;
    }
    wake.notify_all();
    job.Work();
    std::unique_lock hold(lock);
    // Helpers that wake after this see no seat and skip the job, so job, a local, is never touched
    // once Run returns.
    seats = 0;  // late workers no longer join
    while (working > 0) {
      if (wait && !job.failure) {
        hold.unlock();
        // A report that throws (work no longer wanted) ends the job like a failing body: the
        // others stop at their next claim, and the job lives until the last has left it.
        try {
          (*wait)();
        } catch (...) {
          job.Fail(std::current_exception());
        }
        hold.lock();
      }
      // Returns early when the last worker notifies, and otherwise after 15 ms for the next
      // report.
      finished.wait_for(hold, WaitSlice, [&] { return working == 0; });
    }
    current = nullptr;
    hold.unlock();
    if (job.failure) std::rethrow_exception(job.failure);
  }

 private:
  static void RunHere(int count, const std::function<void(int)>& body) {
    for (int i = 0; i < count; ++i) body(i);
  }

  int ThreadsWanted() const {
    // A count set through SetThreadCount wins; otherwise the core count, capped by the environment
    // variable.
    if (chosen > 0) return chosen;
    const int fromEnvironment = EnvironmentLimit();
    return fromEnvironment > 0 ? std::min(CoreCount(), fromEnvironment) : CoreCount();
  }

  // The helpers beside the calling thread, started on first use.
  int StartWorkers() {
    const std::lock_guard guard(lock);
    const int wanted = ThreadsWanted() - 1;
    while (int(workers.size()) < wanted) workers.emplace_back([this] { Serve(); });
    return int(workers.size());
  }

  void Serve() {
    std::uint64_t seen = 0;
    std::unique_lock hold(lock);
    for (;;) {
      // Each worker keeps its own seen value, so it considers each job once, and a spurious wake
      // with no new generation goes back to sleep.
      wake.wait(hold, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      // A job already closed or with no seat left is skipped until the next generation.
      if (!current || seats == 0) continue;
      --seats;
      ++working;
      TJob& job = *current;
      hold.unlock();
      job.Work();
      hold.lock();
      // The last worker out wakes Run's wait.
      if (--working == 0) finished.notify_all();
    }
  }

  void Stop() {
    {
      const std::lock_guard guard(lock);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
    const std::lock_guard guard(lock);
    workers.clear();
    // Cleared after the joins, so that later Runs can start workers again.
    stopping = false;
  }

  std::mutex lock;
  std::condition_variable wake, finished;
  std::vector<std::thread> workers;
  TJob* current = nullptr;
  std::uint64_t generation = 0;
  int seats = 0, working = 0, chosen = 0;
  bool stopping = false;
  std::atomic<bool> busy{false};
};

TPool& Pool() {
  // Created on first use; its destructor joins the workers at program exit.
  static TPool pool;
  return pool;
}

}  // namespace

int WorkerThreads() { return Pool().Threads(); }

void SetThreadCount(int count) { Pool().SetCount(count); }

void ParallelFor(int count, const std::function<void(int)>& body) { Pool().Run(count, body, nullptr); }

void ParallelFor(int count, const std::function<void(int)>& body, const std::function<void()>& wait) {
  Pool().Run(count, body, &wait);
}
