/*
 * Runs a batch script's source files in child processes that re-run this program in worker mode.
 * The parent sends each worker a file index on its standard input and reads back one encoded
 * record per file from its output. The dispatcher hands out files only while the estimated memory
 * of the files in flight fits the limit, waits on the workers with poll, and prints their output
 * and report lines in file order whatever order they finish in. Each worker reports its picture's
 * size, which feeds the next estimates.
 */
#include "app/BatchWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>

#include "app/HeadlessHost.h"
#include "app/ScriptMode.h"
#include "io/SafeFile.h"
#include "process/WorkerPool.h"

extern char** environ;

namespace {

// A working set is this many pictures of 16 bytes a pixel: the page, a command's copy and the
// file's pixels on saving.
constexpr std::int64_t PicturesPerFile = 3;

// One file's outcome as a worker sends it: a header line of numbers, then the texts' bytes.
struct TWorkerRecord {
  TBatchFileResult result;
  std::int64_t pixels = 0;
  std::string out, err;  // what the file printed: messages, and failures
};

// The header gives status, seconds, pixels, then the byte counts of destination, message, out and
// err; e.g. destination "a.png" with empty texts ends the header in "5 0 0 0". The counts let the
// reader split texts that may hold newlines.
std::string EncodeRecord(const TWorkerRecord& record) {
  const TBatchFileResult& r = record.result;
  char header[160];
  std::snprintf(header, sizeof header, "%d %.6f %lld %zu %zu %zu %zu\n", int(r.status), r.seconds,
                static_cast<long long>(record.pixels), r.destination.size(), r.message.size(), record.out.size(),
                record.err.size());
  return header + r.destination + r.message + record.out + record.err;
}

// Takes one whole record off the front of buffer; false while it is not all there.
bool DecodeRecord(std::string& buffer, TWorkerRecord& record) {
  const std::size_t end = buffer.find('\n');
  if (end == std::string::npos) return false;
  int status = 0;
  double seconds = 0;
  long long pixels = 0;
  std::size_t sizes[4] = {};
  // A header that does not give all seven numbers returns false like an incomplete record, and the
  // buffer is left unchanged.
  if (std::sscanf(buffer.c_str(), "%d %lf %lld %zu %zu %zu %zu", &status, &seconds, &pixels, &sizes[0], &sizes[1],
                  &sizes[2], &sizes[3]) != 7)
    return false;
  std::size_t at = end + 1;
  // The texts may arrive in later reads, so this waits until every byte the sizes announce is
  // buffered.
  if (buffer.size() < at + sizes[0] + sizes[1] + sizes[2] + sizes[3]) return false;
  std::string* fields[] = {&record.result.destination, &record.result.message, &record.out, &record.err};
  for (int i = 0; i < 4; ++i) {
    fields[i]->assign(buffer, at, sizes[i]);
    at += sizes[i];
  }
  record.result.status = TBatchFileResult::TStatus(status);
  record.result.seconds = seconds;
  record.pixels = pixels;
  // Removes only this record; bytes of any following one stay for the next call.
  buffer.erase(0, at);
  return true;
}

struct TWorker {
  pid_t pid = -1;
  int in = -1, out = -1;  // its standard input and output, from here
  std::string buffer;
  // -1 while idle; HandOut sets it and Settle clears it.
  int index = -1;         // the file it works on
  // The bytes added to busyBytes for this file, taken off again when it is settled.
  std::int64_t estimate = 0;
};

bool SpawnWorker(const TBatchWorkersSetup& setup, int threads, TWorker& worker) {
  int toWorker[2], fromWorker[2];
  // Close-on-exec keeps every worker from inheriting other workers' pipe ends; the dup2 actions
  // give the child its own ends as standard input and output.
  if (pipe2(toWorker, O_CLOEXEC) != 0) return false;
  if (pipe2(fromWorker, O_CLOEXEC) != 0) {
    close(toWorker[0]);
    close(toWorker[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromWorker[1], STDOUT_FILENO);
  // The worker's own standard error is discarded; its failure messages travel in the record's err
  // text.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The argument order must match what RunBatchWorker reads: script name, thread count, then the
  // optional --all.
  const std::string program = "/proc/self/exe", threadText = std::to_string(threads);
  std::vector<const char*> argv = {program.c_str(), BatchWorkerSwitch, setup.scriptName.c_str(), threadText.c_str()};
  if (setup.allFiles) argv.push_back("--all");
  argv.push_back(nullptr);
  const bool spawned = posix_spawn(&worker.pid, program.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(argv.data()), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // With the child's ends closed here, a read sees end of file once the worker exits.
  close(toWorker[0]);
  close(fromWorker[1]);
  worker.in = toWorker[1];
  worker.out = fromWorker[0];
  if (!spawned) {
    close(worker.in);
    close(worker.out);
  }
  return spawned;
}

void EndWorker(TWorker& worker) {
  // Closing the input ends the worker's read loop, so waitpid returns once it has finished.
  close(worker.in);
  close(worker.out);
  int status = 0;
  waitpid(worker.pid, &status, 0);
}

// Hands out files, collects their records and shows them in file order.
class TDispatcher {
 public:
  TDispatcher(TBatchScript& batch, const TBatchWorkersSetup& setup, const TQuietStandardError& errors)
      : batch(batch), setup(setup), errors(errors), files(batch.SourceFiles()) {}

  bool Run(std::vector<TWorker>& workers, int& skipped) {
    Plan(skipped);
    for (;;) {
      // Each round fills idle workers, waits for and settles records, then prints what is next in
      // order; Collect returns false once no worker has a file.
      HandOut(workers);
      if (!Collect(workers)) break;
      Show();
    }
    // Prints the records settled in the last round.
    Show();
    return !failed;
  }

 private:
  // The files of this run, in order; those already done are settled at once.
  void Plan(int& skipped) {
    for (int index = 0; index < int(files.size()); ++index) {
      if (!batch.InShard(index)) continue;
      order.push_back(index);
      if (batch.AlreadyDone(index)) {
        ++skipped;
        // Already-done files get a Skipped record at once, so Show prints them in their place
        // without a worker.
        settled[index] = {{files[std::size_t(index)], batch.DestinationOf(index), TBatchFileResult::Skipped, 0, ""}, 0, "", ""};
      } else {
        todo.push_back(index);
      }
    }
  }

  // Sixteen bytes a pixel times three pictures of the largest file so far: e.g. 4000 x 3000 gives
  // 12,000,000 x 48 = 576,000,000 bytes.
  std::int64_t Estimate() const { return largestPixels * 16 * PicturesPerFile; }

  void HandOut(std::vector<TWorker>& workers) {
    for (TWorker& worker : workers) {
      // After a failure, or once every file has been handed out, nothing new starts.
      if (worker.index >= 0 || failed || next >= todo.size()) continue;
      // Until a file has told its size, one file at a time.
      const std::int64_t estimate = largestPixels > 0 ? Estimate() : setup.memoryLimit;
      // When nothing is busy a file always starts, even if its estimate exceeds the limit;
      // otherwise this round stops until a settle frees bytes.
      if (!FitsMemory(estimate, busyBytes, setup.memoryLimit)) return;
      const int index = todo[next++];
      if (setup.progress)
        errors.Write("file " + std::to_string(index + 1) + " of " + std::to_string(files.size()) + ": " +
                     files[std::size_t(index)]);
      worker.index = index;
      worker.estimate = estimate;
      busyBytes += estimate;
      // A failed write means the worker is gone: the file is settled as failed, which also stops
      // further handing out.
      if (!WriteAll(worker.in, std::to_string(index) + "\n")) Settle(worker, LostWorker(worker));
    }
  }

  // Waits for records; false when nothing is under way any more.
  bool Collect(std::vector<TWorker>& workers) {
    std::vector<pollfd> waits;
    for (const TWorker& worker : workers)
      if (worker.index >= 0) waits.push_back({worker.out, POLLIN, 0});
    if (waits.empty()) return false;
    // No timeout, so this blocks until a worker writes or exits; after an interrupted poll every
    // revents is still zero and the round reads nothing.
    if (poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) return false;
    for (TWorker& worker : workers) {
      // Workers are matched to poll results by descriptor, since waits holds only busy workers.
      const auto ready = std::find_if(waits.begin(), waits.end(), [&](const pollfd& w) { return w.fd == worker.out; });
      if (worker.index < 0 || ready == waits.end() || ready->revents == 0) continue;
      char chunk[65536];
      const ssize_t n = read(worker.out, chunk, sizeof chunk);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of file or a read error means the worker ended before sending its whole record.
      if (n <= 0) {
        Settle(worker, LostWorker(worker));
        continue;
      }
      worker.buffer.append(chunk, std::size_t(n));
      TWorkerRecord record;
      // One read may hold only part of a record; the rest stays buffered for later reads.
      if (DecodeRecord(worker.buffer, record)) {
        // The record carries no source text, so the name comes from the file list here.
        record.result.source = files[std::size_t(worker.index)];
        Settle(worker, std::move(record));
      }
    }
    return true;
  }

  TWorkerRecord LostWorker(const TWorker& worker) {
    const std::string text = "the batch worker of \"" + files[std::size_t(worker.index)] + "\" ended unexpectedly";
    return {{files[std::size_t(worker.index)], "", TBatchFileResult::Failed, 0, text}, 0, "", text + "\n"};
  }

  void Settle(TWorker& worker, TWorkerRecord record) {
    // A lost worker's record gives 0 pixels, which leaves the largest size unchanged.
    largestPixels = std::max(largestPixels, record.pixels);
    busyBytes -= worker.estimate;
    // One failed file stops new hand-outs; files already under way still finish.
    if (record.result.status == TBatchFileResult::Failed) failed = true;
    settled[worker.index] = std::move(record);
    worker.index = -1;
  }

  void Show() {
    // Prints strictly in plan order, stopping at the first file not yet settled even if later ones
    // are.
    while (shown < order.size()) {
      const auto found = settled.find(order[shown]);
      if (found == settled.end()) return;
      const TWorkerRecord& record = found->second;
      std::cout << record.out << std::flush;
      std::istringstream lines(record.err);
      for (std::string line; std::getline(lines, line);) errors.Write(line);
      if (setup.report) setup.report(record.result);
      settled.erase(found);
      ++shown;
    }
  }

  TBatchScript& batch;
  const TBatchWorkersSetup& setup;
  const TQuietStandardError& errors;
  const std::vector<std::string>& files;
  std::vector<int> order, todo;
  std::size_t next = 0, shown = 0;
  std::map<int, TWorkerRecord> settled;
  std::int64_t largestPixels = 0, busyBytes = 0;
  bool failed = false;
};

}  // namespace

// A busy count at or below zero means nothing is in flight, so any size fits; e.g. with limit 8
// and busy 5, a file of 4 waits.
bool FitsMemory(std::int64_t bytes, std::int64_t busy, std::int64_t limit) { return busy <= 0 || busy + bytes <= limit; }

std::int64_t DefaultBatchMemoryLimit() {
  // Half of physical memory: e.g. 4,194,304 pages of 4096 bytes gives 8 GiB.
  return std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 2;
}

// Spawns every worker before any file is handed out, and fails if one cannot start. Threads are
// shared out: e.g. 16 threads over 3 workers gives 5 each, never fewer than 1.
bool RunSourceFilesInWorkers(TBatchScript& batch, const TBatchWorkersSetup& setup, const TQuietStandardError& errors,
                             int& skipped) {
  // The pixel operations' threads are shared out among the workers.
  const int threads = std::max(1, WorkerThreads() / setup.workers);
  std::vector<TWorker> workers(std::size_t(setup.workers));
  // A worker whose pipe closes must not take this process with it.
  signal(SIGPIPE, SIG_IGN);
  for (TWorker& worker : workers)
    if (!SpawnWorker(setup, threads, worker)) {
      errors.Write("cannot start the batch workers");
      // Workers after the failing one were never spawned and keep pid -1, so this check passes
      // them by.
      for (TWorker& started : workers)
        if (started.pid > 0) EndWorker(started);
      return false;
    }
  const bool completed = TDispatcher(batch, setup, errors).Run(workers, skipped);
  // Idle workers are ended too; closing their input ends their loop.
  for (TWorker& worker : workers) EndWorker(worker);
  return completed;
}

int RunBatchWorker(const std::vector<std::string>& args) {
  std::vector<std::string> lines;
  // args[1] is the script file, args[2] the thread count, and an optional args[3] is --all.
  if (args.size() < 3 || !ReadLines(args[1], lines)) return 1;
  SetThreadCount(std::max(1, std::atoi(args[2].c_str())));
  TWorkerRecord record;
  // Messages and failures go into the record rather than being printed, so that the parent can
  // print them in file order.
  THeadlessHost host([&](const std::string& line) { record.err += line + "\n"; }, false,
                     [&](const std::string& line) { record.out += line + "\n"; });
  TBatchScript batch(host);
  TBatchRunOptions options;
  options.allFiles = args.size() > 3 && args[3] == "--all";
  batch.SetRunOptions(options);
  if (!batch.PlanSourceRun(lines)) return 1;
  for (std::string line; std::getline(std::cin, line);) {
    const int index = std::atoi(line.c_str());
    // Cleared before each file so that texts from the previous file do not carry over.
    record = {};
    // An index outside the list ends the worker; the parent then sees end of file and settles that
    // file as lost.
    if (index < 0 || index >= int(batch.SourceFiles().size())) return 1;
    record.result = batch.RunPlannedFile(index);
    const THdrImage& image = host.Page().Image;
    // The page's size after the run feeds the parent's memory estimate.
    record.pixels = std::int64_t(image.Width()) * image.Height();
    if (!WriteAll(STDOUT_FILENO, EncodeRecord(record))) return 1;
  }
  return 0;
}
