#pragma once
// The text of the scripts: line normalisation, fields and tokens, numbers, colours and
// keyword lookups. Tokens are separated by one blank; double quotes protect blanks and
// separators and are removed from the ends of a token.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Batch lines: separators collapse to one blank (none around "," "." "="), letters are
// lowered, characters other than letters, digits and , . = + - " vanish outside quotes, and
// "#" after a separator or at the start ends the line.
std::string NormalizeBatchLine(const std::string& line);

// The fields of text split at separator outside double quotes, in one pass; two separators in
// a row give an empty field, and an empty text one empty field.
std::vector<std::string> SplitScriptFields(const std::string& text, char separator);
// The n-th field (from 0); "" beyond the last.
std::string ScriptField(const std::string& text, int n, char separator);

// The blank-separated tokens of a line, split once, each with one leading and one trailing
// quote removed. A line converts to its tokens wherever tokens are asked for.
class TScriptTokens {
 public:
  TScriptTokens(const std::string& line);
  TScriptTokens(const char* line) : TScriptTokens(std::string(line)) {}

  // "" beyond the last.
  const std::string& operator[](int n) const;

 private:
  std::vector<std::string> tokens;
};

// The n-th token of a line.
std::string ScriptToken(const std::string& line, int n);

bool IsScriptInteger(const std::string& token);
// Saturates beyond the 32-bit range.
std::int32_t ReadScriptInteger(const std::string& token);
bool IsScriptDecimal(const std::string& token);
// At most four fraction digits are used, further ones are ignored.
float ReadScriptDecimal(const std::string& token);

std::optional<std::int32_t> ScriptInteger(const std::string& token);
std::optional<float> ScriptDecimal(const std::string& token);
// "0" or "none"; 6 or 8 hexadecimal digits BBGGRR or AABBGGRR; or "r,g,b[,a]".
std::optional<std::uint32_t> ReadScriptColor(const std::string& token);

// Position in list of the first token from index start (up to the first empty token) that
// equals one of its words; -1 when none does.
int FindScriptKeyword(const TScriptTokens& tokens, int start, const std::vector<std::string>& list);
// The first token from index start that is a colour.
std::optional<std::uint32_t> FindScriptColor(const TScriptTokens& tokens, int start);
// Whether a token equal to word stands at index start or later.
bool HasScriptWord(const TScriptTokens& tokens, int start, const std::string& word);

extern const std::vector<std::string> UnitKeywords;           // pixels, percent, cm, inches
extern const std::vector<std::string> InterpolationKeywords;  // nearest .. lanczos
extern const std::vector<std::string> AnchorKeywords;         // topleft .. bottomright
