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

// A text split once at a separator outside double quotes: two separators in a row give an
// empty field, an empty text one empty field, and a field beyond the last reads "".
class TScriptFields {
 public:
  TScriptFields(const std::string& text, char separator);

  const std::string& operator[](std::size_t n) const;
  std::size_t Count() const { return fields.size(); }

 protected:
  std::vector<std::string> fields;
};

// The n-th field (from 0) of text.
std::string ScriptField(const std::string& text, int n, char separator);

// The blank-separated fields of a line, each with one leading and one trailing quote removed.
// A line converts to its tokens wherever tokens are asked for.
class TScriptTokens : public TScriptFields {
 public:
  TScriptTokens(const std::string& line);
  TScriptTokens(const char* line) : TScriptTokens(std::string(line)) {}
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

// The other way, for the lines the program writes: words joined by blanks, empty ones left
// out; a whole number of hundredths or tenths as a decimal that reads back as the same value.
std::string ScriptLine(std::initializer_list<std::string> words);
// Lines joined by "\n", empty ones left out.
std::string ScriptLines(std::initializer_list<std::string> lines);
std::string DecimalText(int units, int perWhole);
// The shortest decimal of at most four places that reads back as value; empty when none does.
std::string ExactDecimalText(float value);
std::string ColorText(std::uint32_t colour);

extern const std::vector<std::string> UnitKeywords;           // pixels, percent, cm, inches
extern const std::vector<std::string> InterpolationKeywords;  // nearest .. lanczos
extern const std::vector<std::string> AnchorKeywords;         // topleft .. bottomright
