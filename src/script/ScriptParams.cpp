/*
 * Sorts a command's tokens into option words and positional values, then hands the values out in
 * order, each parsed, clamped and checked, while one flag records whether any failed.
 */
#include "script/ScriptParams.h"

#include <algorithm>

TScriptParams::TScriptParams(const TScriptTokens& tokens, const std::vector<std::string>& known) {
  // Token 0 is the command word and empty tokens are skipped; a token equal to a known word is a
  // word wherever it stands.
  for (std::size_t n = 1; n < tokens.Count(); ++n) {
    const std::string& token = tokens[n];
    if (token.empty()) continue;
    const bool isWord = std::find(known.begin(), known.end(), token) != known.end();
    (isWord ? words : values).push_back(token);
  }
}

TScriptParams::TScriptParams(const TScriptFields& fields) {
  for (std::size_t n = 0; n < fields.Count(); ++n) values.push_back(fields[n]);
}

bool TScriptParams::Has(const std::string& word) const {
  return std::find(words.begin(), words.end(), word) != words.end();
}

int TScriptParams::Find(const std::vector<std::string>& list) const {
  for (const std::string& word : words) {
    const auto found = std::find(list.begin(), list.end(), word);
    if (found != list.end()) return int(found - list.begin());
  }
  return -1;
}

const std::string& TScriptParams::NextText() {
  static const std::string none;
  return next < values.size() ? values[next++] : none;
}

int TScriptParams::NextInteger(std::optional<int> fallback, int low, int high) {
  const std::string& token = NextText();
  // No fallback for a missing value yields nullopt, which clears valid like a token that does not
  // read; the result is then low. "150" in 0..100 gives 100.
  const auto value = token.empty() ? fallback : ScriptInteger(token);
  valid = valid && value;
  return std::clamp(value.value_or(low), low, high);
}

float TScriptParams::NextDecimal(float fallback, float low, float high) {
  const std::string& token = NextText();
  const auto value = token.empty() ? std::optional<float>(fallback) : ScriptDecimal(token);
  valid = valid && value;
  return std::clamp(value.value_or(low), low, high);
}

std::uint32_t TScriptParams::NextColor(std::uint32_t fallback) {
  const std::string& token = NextText();
  const auto value = token.empty() ? std::optional<std::uint32_t>(fallback) : ReadScriptColor(token);
  valid = valid && value;
  return value.value_or(fallback);
}
