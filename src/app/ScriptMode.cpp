#include "app/ScriptMode.h"

#include <fstream>

#include "app/HeadlessHost.h"
#include "app/QuietStandardError.h"
#include "io/FileFormats.h"
#include "script/BatchScript.h"
#include "widgets/MenuTxt.h"

namespace {

enum TScriptStatus : int { ssCompleted = 0, ssStopped = 1, ssWrongArguments = 2 };

const char* const Usage = "usage: quintavelio-mini -batch SCRIPT | -vector SCRIPT INPUT OUTPUT";

bool ReadLines(const std::string& fileName, std::vector<std::string>& lines) {
  std::ifstream in(fileName);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !in.bad();
}

int RunBatch(const std::string& scriptName, const TQuietStandardError& errors) {
  std::vector<std::string> lines;
  if (!ReadLines(scriptName, lines)) {
    errors.Write("cannot read the script \"" + scriptName + "\"");
    return ssStopped;
  }
  THeadlessHost host([&](const std::string& line) { errors.Write(line); }, errors.IsTerminal());
  TBatchScript batch(host);
  return batch.ExecuteBatchScript(lines) == TBatchResult::Completed ? ssCompleted : ssStopped;
}

}  // namespace

bool IsScriptMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "-batch" || args[0] == "-vector");
}

int RunScriptMode(const std::vector<std::string>& args) {
  const TQuietStandardError errors;
  if (args[0] != "-batch" || args.size() != 2) {
    errors.Write(Usage);
    return ssWrongArguments;
  }
  StartImageLibrary();
  const int status = RunBatch(args[1], errors);
  StopImageLibrary();
  return status;
}
