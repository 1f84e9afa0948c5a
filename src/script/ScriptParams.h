#pragma once
// The parameters of the filter commands: option words may stand anywhere after the command
// word, the other tokens are values read in order. A value left out takes its default; a
// value that does not read spoils the whole line, so the command does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/ScriptText.h"

class TScriptParams {
 public:
  // words: the option words the command knows.
  TScriptParams(const TScriptTokens& tokens, const std::vector<std::string>& words);
  // Values only, an empty one left out: the fields of "a,b,c".
  explicit TScriptParams(const TScriptFields& fields);

  bool Has(const std::string& word) const;
  // Position in list of the first option word given that is in list; -1 when none is.
  int Find(const std::vector<std::string>& list) const;

  // The next value: clamped to low..high, fallback when left out; no fallback makes it
  // required.
  int NextInteger(std::optional<int> fallback, int low, int high);
  float NextDecimal(float fallback, float low, float high);
  // A colour as the scripts write it, packed with red in the low byte.
  std::uint32_t NextColor(std::uint32_t fallback);
  // The next value as it is written, "" when left out.
  const std::string& NextText();
  std::size_t ValueCount() const { return values.size(); }

  // Every value read so far was given well or left out with a default.
  bool Valid() const { return valid; }

 private:
  std::vector<std::string> words, values;
  std::size_t next = 0;
  bool valid = true;
};
