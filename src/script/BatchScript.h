#pragma once
// The batch script: a list of image commands applied once to the active page, or to every
// file of a source folder with each result saved under a name built from a destination.
// A first pass normalises the lines and applies the "define" lines wherever they stand; the
// second runs the remaining commands.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "script/ScriptHost.h"
#include "script/ScriptText.h"

struct TBatchDestination {
  std::string Folder;     // empty: the source file's folder
  std::string Extension;  // with its ".", empty: the source file's
  int Naming = 0;         // 0 no suffix, 1 index, 2 date and time
  std::string Prefix;     // replaces the source file's base name
};

enum class TBatchResult { Completed, Stopped };

// How a run without a window may go through its source files.
struct TBatchRunOptions {
  int shard = 1, shards = 1;  // only the files at positions shard, shard + shards, ... (from 1)
  bool resume = false;        // a file whose destination is newer than itself is skipped
  bool allFiles = false;      // the source folder's files are not limited to 1001
};

// What became of one source file of a run.
struct TBatchFileResult {
  enum TStatus { Done, Failed, Skipped };
  std::string source, destination;  // destination: empty when it was never named
  TStatus status = Done;
  double seconds = 0;
  std::string message;  // the failure's
};

class TBatchScript {
 public:
  explicit TBatchScript(TScriptHost& host) : host(host) {}

  // Stopped when a load, save or open failed or a stop was requested.
  TBatchResult ExecuteBatchScript(const std::vector<std::string>& lines);
  // Ends a run at its next check (after a command, an open or a save).
  void StopBatchScript() { abort = true; }
  bool IsBatchScriptRunning() const { return running; }
  void SetRunOptions(const TBatchRunOptions& value) { options = value; }
  // Source files the last run skipped as already done.
  int SkippedFiles() const { return skipped; }
  // Called as each source file is done with, fails or is skipped.
  std::function<void(const TBatchFileResult&)> OnFileFinished;

  // A source run's files handed out one by one, to run elsewhere (by worker processes): the
  // script read once (false when it names no source), its files, whether a file is this run's
  // to do, and one file's whole work (load, commands, save) as the run would do it.
  bool PlanSourceRun(const std::vector<std::string>& lines);
  const std::vector<std::string>& SourceFiles() const { return sourceFiles; }
  bool InShard(int index) const;
  bool AlreadyDone(int index) const;
  // The destination a file's result goes to, when the script names one and not by the time.
  std::string DestinationOf(int index) const;
  TBatchFileResult RunPlannedFile(int index);

 private:
  void Parse(const std::vector<std::string>& lines);
  void Define(const TScriptTokens& tokens);
  void DefineSource(const TScriptTokens& tokens);
  void DefineDestination(const TScriptTokens& tokens);
  void RunSourceFiles();
  TBatchFileResult RunSourceFile(const std::string& file);
  void Finished(const TBatchFileResult& result);
  void RunCommands();
  // keepBefore: the next command fades this one, so its work rectangle is kept first.
  void Dispatch(const std::string& line, bool keepBefore);
  void ShowMessageLine(const std::string& line);
  void Open(const TScriptTokens& tokens);
  void Save(const TScriptTokens& tokens);
  void Select(const TScriptTokens& tokens);
  // The batch save: a given name (kept when it exists, unless overwrite), or the dialog.
  void SaveTo(const std::string& fileName, bool overwriteFile);
  void Fail(const std::string& text);

  TScriptHost& host;
  std::vector<std::string> commands;
  std::vector<std::string> sourceFiles;
  bool hasSource = false;
  bool sourceMode = false;
  TBatchDestination destination;
  bool hasDestination = false;
  bool overwrite = false;
  int fileCounter = 0;
  bool abort = false;
  bool running = false;
  TBatchRunOptions options;
  int skipped = 0;
  std::string lastFailure, lastSaved;
  // What "fade" moves back towards: the pixels of the previous command's work rectangle.
  THdrImage before;
  TRect beforeRect;
};

// Before a run from the window: a page whose newest step is a batch step goes back to the
// image saved there, so that running a script again works on the image it started from.
void RestoreBeforeBatchRun(TPageData* page);

// The name a processed source file is saved under.
std::string BatchOutputName(const std::string& source, const TBatchDestination& destination, int fileCounter,
                            std::chrono::system_clock::time_point now);

// The files of folder (no subfolders, none starting with "."), at most 1001 unless allFiles,
// sorted by name without regard to case, whose "*" + lower-cased extension equals an entry of
// the ";"-separated mask; "*.*" or no mask means every readable image extension.
std::vector<std::string> BatchSourceFiles(const std::string& folder, const std::string& mask, bool allFiles = false);
