/*
 * Runs the command-line script modes. RunScriptMode checks the arguments, starts the image
 * library, runs either a batch script through TBatchScript or a vector script on one image through
 * a THeadlessHost, then stops the library. All messages go through one TQuietStandardError, so
 * host lines, usage text and failures reach the real standard error while library noise does not.
 * The worker switch skips the argument check and the quiet error object and goes straight to
 * RunBatchWorker.
 */
#include "app/ScriptMode.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "app/BatchReport.h"
#include "app/BatchWorkers.h"
#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#include "app/QuietStandardError.h"
#include "app/Settings.h"
#include "io/FileFormats.h"
#include "process/WorkerPool.h"
#include "script/BatchScript.h"
#include "script/VectorScript.h"
#include "widgets/MenuTxt.h"

// An empty file gives true with no lines. Reaching the end sets only eof and fail, so only a read
// error (bad) makes the result false.
bool ReadLines(const std::string& fileName, std::vector<std::string>& lines) {
  std::ifstream in(fileName);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !in.bad();
}

namespace {

bool ReadScript(const std::string& fileName, std::vector<std::string>& lines, const TQuietStandardError& errors) {
  if (ReadLines(fileName, lines)) return true;
  errors.Write("cannot read the script \"" + fileName + "\"");
  return false;
}

// What follows "-batch SCRIPT".
struct TBatchArguments {
  TBatchRunOptions options;
  std::string report;
};

bool ParseShard(const std::string& text, TBatchRunOptions& options) {
  int shard = 0, shards = 0;
  char end = 0;
  // The trailing %c turns anything after the second number into a third conversion. "2/4" gives 2
  // and passes; "2/4x" gives 3 and "2" gives 1, and both are refused.
  if (std::sscanf(text.c_str(), "%d/%d%c", &shard, &shards, &end) != 2) return false;
  // Shards count from 1, so 3/4 is valid while 0/4 and 5/4 are not.
  if (shard < 1 || shards < 1 || shard > shards) return false;
  options.shard = shard;
  options.shards = shards;
  return true;
}

bool ParseBatchArguments(const std::vector<std::string>& args, TBatchArguments& parsed) {
  // Index 0 is "-batch" and index 1 the script. An unknown word fails the whole parse, as does
  // --shard or --report without a usable value after it. A repeated option keeps its last value.
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool hasValue = i + 1 < args.size();
    if (word == "--resume") parsed.options.resume = true;
    else if (word == "--all") parsed.options.allFiles = true;
    else if (word == "--shard" && hasValue && ParseShard(args[i + 1], parsed.options)) ++i;
    else if (word == "--report" && hasValue && !args[i + 1].empty()) parsed.report = args[++i];
    else return false;
  }
  return true;
}

int RunBatch(const std::string& scriptName, const TBatchArguments& arguments, const TQuietStandardError& errors) {
  std::vector<std::string> lines;
  if (!ReadScript(scriptName, lines, errors)) return esFailed;
  std::optional<TBatchReport> report;
  // The report is opened before any work, so an unwritable report fails the run at once.
  if (!arguments.report.empty() && !report.emplace(arguments.report).Ok()) {
    errors.Write("cannot write the report \"" + arguments.report + "\"");
    return esFailed;
  }
  THeadlessHost host([&](const std::string& line) { errors.Write(line); }, errors.IsTerminal());
  TBatchScript batch(host);
  batch.SetRunOptions(arguments.options);
  // Used by both paths: each finished file is written to the report when one was asked for.
  const auto write = [&](const TBatchFileResult& result) {
    if (report) report->Write(result);
  };
  batch.OnFileFinished = write;
  bool completed;
  int skipped = 0;
  // A source run of several files goes to a worker per core; anything else runs here.
  if (const int workers = WorkerThreads(); workers > 1 && batch.PlanSourceRun(lines) && batch.SourceFiles().size() > 1) {
    // A setting of 0 or below falls back to the default limit.
    const std::int64_t limit = ReadHandSetSettings().batchMemoryLimit;
    const TBatchWorkersSetup setup{scriptName, workers, limit > 0 ? limit : DefaultBatchMemoryLimit(),
                                   arguments.options.allFiles, errors.IsTerminal(), write};
    completed = RunSourceFilesInWorkers(batch, setup, errors, skipped);
  } else {
    completed = batch.ExecuteBatchScript(lines) == TBatchResult::Completed;
    // Here the script counts the skipped files; in the worker path RunSourceFilesInWorkers fills
    // skipped.
    skipped = batch.SkippedFiles();
  }
  // Printed only with --resume, even when the run failed.
  if (arguments.options.resume)
    errors.Write("skipped " + std::to_string(skipped) + " source files whose results are newer");
  return completed ? esDone : esFailed;
}

// Opens input as the editor does (tone-mapped when it must be), draws the script on it and
// saves the result as output.
int RunVector(const std::string& scriptName, const std::string& input, const std::string& output,
              const TQuietStandardError& errors) {
  std::vector<std::string> lines;
  if (!ReadScript(scriptName, lines, errors)) return esFailed;
  THeadlessHost host([&](const std::string& line) { errors.Write(line); }, false);
  if (!host.OpenImage(input) || !ExecuteVectorScript(host, lines)) return esFailed;
  // A failed open or drawing step returns without a message here; only a failed save is reported.
  if (host.SaveActivePageAs(output)) return esDone;
  errors.Write(FormatText(Text(txUnableToSaveImage), output));
  return esFailed;
}

bool HasScriptArguments(const std::vector<std::string>& args, TBatchArguments& batch) {
  // args[0] is read unchecked, so IsScriptMode must have confirmed a first argument. -vector needs
  // exactly a script, an input and an output.
  if (args[0] == "-batch") return args.size() >= 2 && ParseBatchArguments(args, batch);
  return args[0] == "-vector" && args.size() == 4;
}

}  // namespace

bool IsScriptMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "-batch" || args[0] == "-vector" || args[0] == BatchWorkerSwitch);
}

int RunScriptMode(const std::vector<std::string>& args) {
  if (args[0] == BatchWorkerSwitch) {
    StartImageLibrary();
    const int status = RunBatchWorker(args);
    StopImageLibrary();
    return status;
  }
  // Made before the argument check, so the usage text also reaches the real standard error.
  const TQuietStandardError errors;
  TBatchArguments batch;
  if (!HasScriptArguments(args, batch)) {
    errors.Write(ScriptUsage());
    return esWrongArguments;
  }
  StartImageLibrary();
  const int status =
      args[0] == "-batch" ? RunBatch(args[1], batch, errors) : RunVector(args[1], args[2], args[3], errors);
  StopImageLibrary();
  return status;
}
