/*
 * Parses a batch script into its commands and its "define" settings, then runs the commands either
 * once on the active page or once per source file, loading each file and saving the result under a
 * built name. Parse must come before either run, since both read the command list, the source list
 * and the destination it fills. State shared across calls includes the abort flag, which every
 * failure or stop sets and which each loop checks, and the pixels kept for "fade". Worker
 * processes call PlanSourceRun once and then RunPlannedFile for each index they take, instead of
 * ExecuteBatchScript.
 */
#include "script/BatchScript.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "io/FileFormats.h"
#include "io/FileNames.h"
#include "io/ImageFile.h"
#include "process/Transform.h"
#include "script/BatchCommands.h"
#include "script/ScriptText.h"
#include "widgets/MenuTxt.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxSourceFiles = 1001;

bool IsFolder(const std::string& name) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path count as no folder instead of
  // throwing.
  return !name.empty() && fs::is_directory(name, error);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  // "  ab \n" gives first 2 and last 3, so substr(2, 2) is "ab".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> MaskEntries(const std::string& mask) {
  // Later code compares entries with "*" plus an extension, so they are expected in the "*.png"
  // form.
  return SplitFilterText(mask.empty() || mask == "*.*" ? OpenablePatterns() : mask, ';');
}

// "yymmdd_hhmmss_zzz" in local time.
std::string DateSuffix(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y%m%d_%H%M%S", &local);
  char withMillis[40];
  // "%03d" pads the milliseconds to three digits, so 7 becomes "007".
  std::snprintf(withMillis, sizeof withMillis, "%s_%03d", text, int(millis));
  return withMillis;
}

// A destination extension: its last "." part, with a "."; empty when no format writes it.
std::string DestinationExtension(const std::string& token) {
  if (token.empty()) return "";
  const std::size_t dot = token.rfind('.');
  // "jpg" becomes ".jpg" and "out.png" becomes ".png", and "x" is prepended so the format lookup
  // gets a file name.
  const std::string extension = dot == std::string::npos ? "." + token : token.substr(dot);
  return CanWriteFormat(FormatOfExtension("x" + extension)) ? extension : "";
}

}  // namespace

void RestoreBeforeBatchRun(TPageData* page) {
  // Only a batch step is restored; a newest step of any other kind leaves the page as it is.
  if (page && page->CurrentStepKind() == skBatch) page->CurrentStep()->Restore();
}

std::vector<std::string> BatchSourceFiles(const std::string& folder, const std::string& mask, bool allFiles) {
  const std::vector<std::string> entries = MaskEntries(mask);
  std::vector<std::string> files;
  std::error_code error;
  // With the error_code form, an unreadable folder yields no entries instead of throwing.
  for (const auto& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name[0] == '.' || item.is_directory(error)) continue;
    const std::string extension = LowerCase(FileExtension(name));
    // A file with no extension can never match a mask entry.
    if (extension.empty()) continue;
    if (std::find(entries.begin(), entries.end(), "*" + extension) != entries.end())
      files.push_back(item.path().string());
  }
  // Sorting happens before the cap, so the kept 1001 are always the first by name, and every shard
  // sees the same order.
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  if (!allFiles && files.size() > MaxSourceFiles) files.resize(MaxSourceFiles);
  return files;
}

std::string BatchOutputName(const std::string& source, const TBatchDestination& destination, int fileCounter,
                            std::chrono::system_clock::time_point now) {
  int naming = destination.Naming;
  // A prefix replaces every base name, so without a suffix all outputs would share one name; index
  // numbering is forced in that case.
  if (!destination.Prefix.empty() && naming == 0) naming = 1;
  std::string suffix;
  if (naming == 1) {
    char number[16];
    // A precision of 3 pads to at least three digits: 7 gives "007", while 1234 stays "1234".
    std::snprintf(number, sizeof number, "%.3d", fileCounter);
    suffix = number;
  } else if (naming == 2) {
    suffix = DateSuffix(now);
  }
  if (!suffix.empty()) suffix = "_" + suffix;
  const fs::path path(source);
  const std::string base = destination.Prefix.empty() ? path.stem().string() : destination.Prefix;
  std::string folder = destination.Folder.empty() ? path.parent_path().string() : destination.Folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Example: source "/in/a.png", prefix "out", naming 0 and counter 5 give "/in/out_005.png".
  const std::string extension = destination.Extension.empty() ? FileExtension(source) : destination.Extension;
  return folder + base + suffix + extension;
}

TBatchResult TBatchScript::ExecuteBatchScript(const std::vector<std::string>& lines) {
  // An empty script returns without marking the run as started.
  if (lines.empty()) return TBatchResult::Completed;
  running = true;
  abort = false;
  // Whatever happens, the next run starts without the lists of this one.
  struct TEndOfRun {
    TBatchScript& script;
    ~TEndOfRun() {
      script.commands.clear();
      script.sourceFiles.clear();
      script.hasSource = script.sourceMode = script.running = false;
    }
  } end{*this};
  Parse(lines);
  if (hasSource) RunSourceFiles();
  else RunCommands();
  return abort ? TBatchResult::Stopped : TBatchResult::Completed;
}

void TBatchScript::Parse(const std::vector<std::string>& lines) {
  commands.clear();
  destination = {};
  // Parse leaves sourceFiles and hasSource alone; TEndOfRun clears them after each run.
  hasDestination = overwrite = sourceMode = false;
  for (const std::string& raw : lines) {
    const std::string line = NormalizeBatchLine(raw);
    if (line.empty()) continue;
    // Define lines take effect wherever they stand and never become commands; a later define
    // replaces an earlier one.
    if (const TScriptTokens tokens(line); tokens[0] == "define") Define(tokens);
    else commands.push_back(line);
  }
}

void TBatchScript::Define(const TScriptTokens& tokens) {
  if (tokens[1] == "source") DefineSource(tokens);
  else if (tokens[1] == "destination") DefineDestination(tokens);
}

void TBatchScript::DefineSource(const TScriptTokens& tokens) {
  const std::string& folder = tokens[2];
  // A path that is not a folder becomes a single source file without any check here; a missing
  // file fails later at load.
  sourceFiles = IsFolder(folder) ? BatchSourceFiles(folder, tokens[3], options.allFiles) : std::vector<std::string>{folder};
  hasSource = true;
}

void TBatchScript::DefineDestination(const TScriptTokens& tokens) {
  const std::string& folder = tokens[2];
  destination.Folder = IsFolder(folder) ? folder : "";
  destination.Extension = DestinationExtension(tokens[3]);
  // When both words are present, index wins over date.
  destination.Naming = HasScriptWord(tokens, 4, "index") ? 1 : HasScriptWord(tokens, 4, "date") ? 2 : 0;
  destination.Prefix.clear();
  for (int n = 4; !tokens[n].empty(); ++n) {
    const std::string& token = tokens[n];
    // Only the first token starting with "prefix" counts, and "prefix" without "=" sets an empty
    // prefix.
    if (token.compare(0, 6, "prefix") != 0) continue;
    const std::size_t equals = token.find('=');
    destination.Prefix = equals == std::string::npos ? "" : Trimmed(token.substr(equals + 1));
    break;
  }
  overwrite = HasScriptWord(tokens, 4, "overwrite");
  hasDestination = true;
}

void TBatchScript::RunSourceFiles() {
  // An empty source list fails the whole run before any file is touched.
  if (sourceFiles.empty()) {
    Fail(Text(txInvalidData));
    return;
  }
  sourceMode = true;
  skipped = 0;
  const int count = int(sourceFiles.size());
  // One failing file sets abort, which also ends the loop for the files after it.
  for (int index = 0; index < count && !abort; ++index) {
    // Files outside this shard get no OnFileFinished call at all.
    if (!InShard(index)) continue;
    const std::string& file = sourceFiles[std::size_t(index)];
    if (AlreadyDone(index)) {
      ++skipped;
      Finished({file, DestinationOf(index), TBatchFileResult::Skipped, 0, ""});
      continue;
    }
    host.SourceFileStarted(index, count, file);
    // The counter is the position in the whole list, not within the shard, so index names agree
    // across shards.
    fileCounter = index;
    Finished(RunSourceFile(file));
  }
}

bool TBatchScript::InShard(int index) const {
  // Shards count from 1: with shards 3 and shard 2, the indices taken are 1, 4, 7 and so on.
  return options.shards <= 1 || index % options.shards == options.shard - 1;
}

// Saves are whole or absent, so a destination newer than its source is a finished result. A
// destination named by the time of saving is never the same twice.
bool TBatchScript::AlreadyDone(int index) const {
  if (!options.resume || !hasDestination || destination.Naming == 2) return false;
  const std::string& file = sourceFiles[std::size_t(index)];
  std::error_code error;
  const auto made = fs::last_write_time(DestinationOf(index), error);
  if (error) return false;
  const auto source = fs::last_write_time(file, error);
  // The destination must be strictly newer than the source; equal times count as not done.
  return !error && made > source;
}

std::string TBatchScript::DestinationOf(int index) const {
  if (!hasDestination || destination.Naming == 2) return "";
  // The empty time point cannot reach the name, because date naming returned early above.
  return BatchOutputName(sourceFiles[std::size_t(index)], destination, index, {});
}

bool TBatchScript::PlanSourceRun(const std::vector<std::string>& lines) {
  Parse(lines);
  // Setting sourceMode makes the script's open and save lines be ignored when files are run one by
  // one.
  sourceMode = hasSource;
  return hasSource;
}

TBatchFileResult TBatchScript::RunPlannedFile(int index) {
  // Abort is reset for each file, so one file's failure does not stop the next planned file.
  abort = false;
  fileCounter = index;
  return RunSourceFile(sourceFiles[std::size_t(index)]);
}

TBatchFileResult TBatchScript::RunSourceFile(const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  lastFailure.clear();
  lastSaved.clear();
  if (!host.LoadIntoActivePage(file)) {
    Fail(LastFileMessage());
  } else {
    RunCommands();
    // No save happens after an abort; without a destination, the result goes through the save
    // dialog.
    if (!abort && hasDestination)
      SaveTo(BatchOutputName(file, destination, fileCounter, std::chrono::system_clock::now()), overwrite);
    else if (!abort)
      SaveTo("", true);
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  // A stop request also reports Failed, and lastSaved may hold a name whose save was refused.
  return {file, lastSaved, abort ? TBatchFileResult::Failed : TBatchFileResult::Done, seconds.count(), lastFailure};
}

void TBatchScript::Finished(const TBatchFileResult& result) {
  if (OnFileFinished) OnFileFinished(result);
}

void TBatchScript::RunCommands() {
  // Clearing prevents the first command of a file or run from fading towards pixels left by an
  // earlier one.
  before.Clear();
  for (std::size_t n = 0; n < commands.size(); ++n) {
    const std::string& line = commands[n];
    Dispatch(line, n + 1 < commands.size() && ScriptToken(commands[n + 1], 0) == "fade");
    // Events are handled between commands so that a stop request can arrive and be seen on the
    // next check.
    host.ProcessEvents();
    if (abort) return;
  }
}

void TBatchScript::Dispatch(const std::string& line, bool keepBefore) {
  TScriptTokens tokens(line);
  const std::string word = tokens[0];
  if (word == "message") return ShowMessageLine(line);
  if (word == "open") return Open(tokens);
  if (word == "save") return Save(tokens);
  if (word == "select") return Select(tokens);
  const TBatchCommand* command = FindBatchCommand(word);
  TPageData* page = host.ActivePage();
  // Unknown words, and any command while no page is open, are skipped silently.
  if (!command || !page) return;
  if (command->wholeImage) host.HideSelection();
  const TRect rect = host.WorkRect();
  // Only a run on the window's page records undo steps; source runs record none.
  if (!sourceMode) page->PushUndoStep(skBatch, Text(txBatchScript), rect);
  if (command->readsSize) tokens = TScriptTokens(RewriteSizeSeparator(line));
  // Fade is offered only when pixels were kept and the work rectangle has not changed since.
  const bool faded = !before.IsEmpty() && beforeRect == rect;
  THdrImage kept;
  // Pixels are copied only when the next line fades this command and the command is bound to the
  // rectangle.
  if (keepBefore && !command->wholeImage) CropInto(page->Image, kept, rect);
  TBatchCommandFrame frame(host, *page, rect, tokens, faded ? &before : nullptr);
  command->run(frame);
  // The swap moves this command's kept pixels into before, or leaves before empty, ready for the
  // next line.
  kept.Exchange(before);
  beforeRect = rect;
}

// "select X Y W H" limits the commands that follow to that rectangle; "select" alone, or with
// values that make no rectangle, lets them work on the whole picture again.
void TBatchScript::Select(const TScriptTokens& tokens) {
  constexpr std::int32_t MaxCoordinate = 65535;
  std::int32_t v[4] = {};
  bool given = true;
  for (int i = 0; i < 4; ++i) {
    const auto value = ScriptInteger(tokens[i + 1]);
    // X and Y may lie within plus or minus 65535, while W and H must be 1 to 65535; once one value
    // fails, given stays false. "select 10 20 0 5" fails on its width and selects the whole
    // picture.
    given = given && value && *value >= (i < 2 ? -MaxCoordinate : 1) && *value <= MaxCoordinate;
    if (given) v[i] = *value;
  }
  host.SelectRect(given ? TRect{v[0], v[1], v[0] + v[2], v[1] + v[3]} : TRect{});
}

void TBatchScript::ShowMessageLine(const std::string& line) {
  std::string text = line;
  bool quoted = false;
  for (char& c : text) {
    if (c == '"') quoted = !quoted;
    else if (c == ' ' && !quoted) c = '\r';
  }
  host.ShowMessage(text);
}

void TBatchScript::Open(const TScriptTokens& tokens) {
  // In source mode the file's load and save are done by RunSourceFile, so open and save lines are
  // ignored.
  if (sourceMode) return;
  if (!host.OpenImage(tokens[1])) abort = true;
}

void TBatchScript::Save(const TScriptTokens& tokens) {
  if (sourceMode) return;
  SaveTo(tokens[1], HasScriptWord(tokens, 2, "overwrite"));
}

void TBatchScript::SaveTo(const std::string& fileName, bool overwriteFile) {
  if (fileName.empty()) {
    // A cancelled or failed dialog save aborts the run without a failure message.
    if (!host.SaveActivePageWithDialog()) abort = true;
    return;
  }
  std::error_code error;
  lastSaved = fileName;
  // An existing file without overwrite is refused and reported the same way as a failed save.
  const bool refused = !host.ActivePage() || (!overwriteFile && fs::exists(fileName, error));
  if (refused || !host.SaveActivePageAs(fileName)) Fail(FormatText(Text(txUnableToSaveImage), fileName));
}

void TBatchScript::Fail(const std::string& text) {
  abort = true;
  lastFailure = text;
  host.ReportFailure(text);
}
