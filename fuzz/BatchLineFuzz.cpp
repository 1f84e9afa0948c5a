// Batch lines: normalisation, tokens, numbers, colours, keyword lookups, and the whole script run
// through the command table on a small picture.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "script/BatchCommands.h"
#include "script/BatchScript.h"
#include "script/ScriptText.h"

namespace {

// New sizes are valid up to 19999 pixels and only cost memory and time: the run keeps to small
// ones, and stops, as "Break" would, once the picture has grown large.
constexpr float MaxAskedSize = 64;
constexpr int MaxPixels = 256 * 256;

bool AsksForLargeSize(const TScriptTokens& tokens, const std::string& line) {
  const TBatchCommand* command = FindBatchCommand(tokens[0]);
  if (!command || !command->readsSize) return false;
  const TScriptTokens size(RewriteSizeSeparator(line));
  for (int n : {1, 2})
    if (ScriptDecimal(size[n]).value_or(0) > MaxAskedSize) return true;
  return false;
}

void ReadEveryToken(const TScriptTokens& tokens) {
  for (int n = 0; !tokens[n].empty(); ++n) {
    ScriptInteger(tokens[n]);
    ScriptDecimal(tokens[n]);
    ReadScriptColor(tokens[n]);
    ScriptField(tokens[n], 1, ',');
  }
  FindScriptKeyword(tokens, 1, UnitKeywords);
  FindScriptKeyword(tokens, 1, InterpolationKeywords);
  FindScriptKeyword(tokens, 1, AnchorKeywords);
  FindScriptColor(tokens, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> script;
  for (const std::string& raw : InputLines(data, size)) {
    const std::string line = NormalizeBatchLine(raw);
    const TScriptTokens tokens(line);
    ReadEveryToken(tokens);
    if (!AsksForLargeSize(tokens, line)) script.push_back(raw);
  }
  TFuzzHost host(8);
  TBatchScript batch(host);
  host.afterCommand = [&] {
    if (host.Page().Image.Width() * host.Page().Image.Height() > MaxPixels) batch.StopBatchScript();
  };
  batch.ExecuteBatchScript(script);
  return 0;
}
