#pragma once
// A source run without a window spread over worker processes, one per core: each is this
// program again, reading the script itself and taking the files it is handed one at a time,
// so that no two files share memory or state and every file comes out as a one-process run
// makes it. Files are handed out in order while their estimated working sets fit the memory
// limit; what each file printed, its progress and its failure are shown in file order; after
// the first failure no file is handed out, and those under way finish.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/QuietStandardError.h"
#include "script/BatchScript.h"

inline constexpr const char* BatchWorkerSwitch = "--batch-worker";

struct TBatchWorkersSetup {
  std::string scriptName;
  int workers = 2;
  std::int64_t memoryLimit = 0;  // bytes the working sets of files under way may add up to
  bool allFiles = false;
  bool progress = false;         // a line per file handed out, on standard error
  std::function<void(const TBatchFileResult&)> report;
};

// Runs the source run batch has planned (PlanSourceRun); false when a file failed.
bool RunSourceFilesInWorkers(TBatchScript& batch, const TBatchWorkersSetup& setup, const TQuietStandardError& errors,
                             int& skipped);

// A worker: args after the program name ("--batch-worker SCRIPT THREADS [--all]").
int RunBatchWorker(const std::vector<std::string>& args);

// Whether a file whose working set is estimated at bytes may start beside files under way that
// are estimated at busy bytes; a file always starts alone.
bool FitsMemory(std::int64_t bytes, std::int64_t busy, std::int64_t limit);

// Half the physical memory.
std::int64_t DefaultBatchMemoryLimit();
