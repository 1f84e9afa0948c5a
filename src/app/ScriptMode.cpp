#include "app/ScriptMode.h"

#include <fstream>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#include "app/QuietStandardError.h"
#include "io/FileFormats.h"
#include "script/BatchScript.h"
#include "script/VectorScript.h"
#include "widgets/MenuTxt.h"

namespace {

bool ReadLines(const std::string& fileName, std::vector<std::string>& lines) {
  std::ifstream in(fileName);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !in.bad();
}

bool ReadScript(const std::string& fileName, std::vector<std::string>& lines, const TQuietStandardError& errors) {
  if (ReadLines(fileName, lines)) return true;
  errors.Write("cannot read the script \"" + fileName + "\"");
  return false;
}

int RunBatch(const std::string& scriptName, const TQuietStandardError& errors) {
  std::vector<std::string> lines;
  if (!ReadScript(scriptName, lines, errors)) return esFailed;
  THeadlessHost host([&](const std::string& line) { errors.Write(line); }, errors.IsTerminal());
  TBatchScript batch(host);
  return batch.ExecuteBatchScript(lines) == TBatchResult::Completed ? esDone : esFailed;
}

// Opens input as the editor does (tone-mapped when it must be), draws the script on it and
// saves the result as output.
int RunVector(const std::string& scriptName, const std::string& input, const std::string& output,
              const TQuietStandardError& errors) {
  std::vector<std::string> lines;
  if (!ReadScript(scriptName, lines, errors)) return esFailed;
  THeadlessHost host([&](const std::string& line) { errors.Write(line); }, false);
  if (!host.OpenImage(input) || !ExecuteVectorScript(host, lines)) return esFailed;
  if (host.SaveActivePageAs(output)) return esDone;
  errors.Write(FormatText(Text(txUnableToSaveImage), output));
  return esFailed;
}

bool HasScriptArguments(const std::vector<std::string>& args) {
  return (args[0] == "-batch" && args.size() == 2) || (args[0] == "-vector" && args.size() == 4);
}

}  // namespace

bool IsScriptMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "-batch" || args[0] == "-vector");
}

int RunScriptMode(const std::vector<std::string>& args) {
  const TQuietStandardError errors;
  if (!HasScriptArguments(args)) {
    errors.Write(ScriptUsage());
    return esWrongArguments;
  }
  StartImageLibrary();
  const int status = args[0] == "-batch" ? RunBatch(args[1], errors) : RunVector(args[1], args[2], args[3], errors);
  StopImageLibrary();
  return status;
}
