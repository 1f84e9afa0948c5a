/*
 * Holds the text rules of batch lines: NormalizeBatchLine reduces a raw line to lower-case tokens
 * separated by single blanks, TScriptFields and TScriptTokens split it, and the readers turn
 * tokens into integers, decimals and packed colours. The writers at the end produce the same
 * forms, so a line they build reads back through these readers.
 */
#include "script/ScriptText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "image/Pixel.h"

const std::vector<std::string> UnitKeywords = {"pixels", "percent", "cm", "inches"};
const std::vector<std::string> InterpolationKeywords = {"nearest", "bilinear", "hermite", "bell",   "bicubic",
                                                        "spline",  "lagrange", "mitchell", "lanczos"};
const std::vector<std::string> AnchorKeywords = {"topleft",    "topcenter",    "topright",
                                                 "centerleft", "center",       "centerright",
                                                 "bottomleft", "bottomcenter", "bottomright"};

namespace {

// Letters, digits and , . = + - " survive normalising; any other character above a blank is
// dropped.
bool IsAllowed(unsigned char c) { return std::isalnum(c) || std::strchr(",.=+-\"", c); }

// No blank is written next to these.
bool JoinsBefore(char c) { return c == ',' || c == '.' || c == '='; }
bool JoinsAfter(char c) { return std::strchr(",.=+-", c) != nullptr; }

bool IsDigits(const std::string& text, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::size_t SignLength(const std::string& token) {
  return !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
}

bool IsHexDigits(const std::string& token) {
  for (unsigned char c : token)
    if (!std::isxdigit(c)) return false;
  return !token.empty();
}

}  // namespace

std::string NormalizeBatchLine(const std::string& line) {
  std::string out;
  bool separator = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Blanks and control characters only mark a separator, so a run of them becomes at most one
    // blank.
    if (c <= 32) {
      separator = true;
      continue;
    }
    if (c == '#') break;
    if (!IsAllowed(c)) {
      // a "#" right after a vanished character is dropped as well
      if (i + 1 < line.size() && line[i + 1] == '#') ++i;
      continue;
    }
    // "Levels  10 , 20 # x" becomes "levels 10,20": a blank stays before 10, none touches the
    // comma, and '#' ends the line.
    if (separator && !out.empty() && !JoinsBefore(char(c)) && !JoinsAfter(out.back())) out += ' ';
    separator = false;
    // A quoted part is copied as written, case and blanks included, up to its closing quote or the
    // end of the line.
    if (c == '"') {
      const std::size_t close = line.find('"', i + 1);
      const std::size_t end = close == std::string::npos ? line.size() : close + 1;
      out.append(line, i, end - i);
      i = end - 1;
    } else {
      out += char(std::tolower(c));
    }
  }
  return out;
}

TScriptFields::TScriptFields(const std::string& text, char separator) {
  // The separators outside quotes, found first so that the fields are stored once.
  std::vector<std::size_t> ends;
  bool quoted = false;
  // Separators between quotes do not split, so a,"b,c",d gives three fields; an empty text still
  // gives one empty field.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) ends.push_back(i);
  }
  ends.push_back(text.size());
  fields.reserve(ends.size());
  std::size_t start = 0;
  for (const std::size_t end : ends) {
    fields.emplace_back(text, start, end - start);
    start = end + 1;
  }
}

const std::string& TScriptFields::operator[](std::size_t n) const {
  static const std::string none;
  // Past the last field the empty string comes back, which is what ends the keyword and colour
  // searches below.
  return n < fields.size() ? fields[n] : none;
}

std::string ScriptField(const std::string& text, int n, char separator) {
  return n < 0 ? std::string() : TScriptFields(text, separator)[std::size_t(n)];
}

TScriptTokens::TScriptTokens(const std::string& line) : TScriptFields(line, ' ') {
  // One quote is stripped from each end, so "my file" becomes the single token my file.
  for (std::string& token : fields) {
    if (!token.empty() && token.front() == '"') token.erase(0, 1);
    if (!token.empty() && token.back() == '"') token.pop_back();
  }
}

std::string ScriptToken(const std::string& line, int n) { return TScriptTokens(line)[n]; }

bool IsScriptInteger(const std::string& token) { return IsDigits(token, SignLength(token), token.size()); }

std::int32_t ReadScriptInteger(const std::string& token) {
  long long value = 0;
  // Capping at 2^32 keeps any number of digits from overflowing; the clamp then makes
  // "-99999999999" INT_MIN. The token must already pass IsScriptInteger.
  for (std::size_t i = SignLength(token); i < token.size(); ++i) value = std::min(value * 10 + (token[i] - '0'), 1LL << 32);
  if (!token.empty() && token[0] == '-') value = -value;
  return std::int32_t(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsScriptDecimal(const std::string& token) {
  // Digits are required on both sides of a dot: "5" and "-0.5" pass, "5.", ".5" and "1.2.3" do
  // not.
  const std::size_t start = SignLength(token), dot = token.find('.');
  if (dot == std::string::npos) return IsDigits(token, start, token.size());
  return IsDigits(token, start, dot) && IsDigits(token, dot + 1, token.size());
}

float ReadScriptDecimal(const std::string& token) {
  const std::size_t start = SignLength(token), dot = std::min(token.find('.'), token.size());
  double whole = 0;
  for (std::size_t i = start; i < dot; ++i) whole = whole * 10 + (token[i] - '0');
  double fraction = 0, scale = 1;
  // Only four fraction digits count: "1.23456" reads as 1.2345.
  for (std::size_t i = dot + 1; i < token.size() && i <= dot + 4; ++i) {
    fraction = fraction * 10 + (token[i] - '0');
    scale *= 10;
  }
  const double value = whole + fraction / scale;
  return float(!token.empty() && token[0] == '-' ? -value : value);
}

std::optional<std::int32_t> ScriptInteger(const std::string& token) {
  if (!IsScriptInteger(token)) return std::nullopt;
  return ReadScriptInteger(token);
}

std::optional<float> ScriptDecimal(const std::string& token) {
  if (!IsScriptDecimal(token)) return std::nullopt;
  return ReadScriptDecimal(token);
}

std::optional<std::uint32_t> ReadScriptColor(const std::string& token) {
  // "0" is tested before the hex branch, where it would be refused as too short; a six-digit
  // number such as 100000 is read as hex, and six digits are made opaque.
  if (token == "0" || token == "none") return 0u;
  if (IsHexDigits(token)) {
    if (token.size() != 6 && token.size() != 8) return std::nullopt;
    const auto value = std::uint32_t(std::stoul(token, nullptr, 16));
    return token.size() == 6 ? Opaque(value) : value;
  }
  // Otherwise R,G,B with an optional alpha, 255 when left out; each channel keeps its low byte, so
  // 256 becomes 0, and "255,0,0" gives 0xFF0000FF.
  const TScriptFields fields(token, ',');
  std::int32_t channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = ScriptInteger(fields[i]);
    if (!value) return std::nullopt;
    channel[i] = *value;
  }
  if (const auto alpha = ScriptInteger(fields[3])) channel[3] = *alpha;
  auto byte = [](std::int32_t v) { return std::uint32_t(v) & 0xFF; };
  return byte(channel[0]) | byte(channel[1]) << 8 | byte(channel[2]) << 16 | byte(channel[3]) << 24;
}

int FindScriptKeyword(const TScriptTokens& tokens, int start, const std::vector<std::string>& list) {
  // Runs from start up to the first empty token, which the end of the line also gives.
  for (int n = start; !tokens[n].empty(); ++n) {
    const auto found = std::find(list.begin(), list.end(), tokens[n]);
    if (found != list.end()) return int(found - list.begin());
  }
  return -1;
}

std::optional<std::uint32_t> FindScriptColor(const TScriptTokens& tokens, int start) {
  for (int n = start; !tokens[n].empty(); ++n)
    if (const auto color = ReadScriptColor(tokens[n])) return color;
  return std::nullopt;
}

bool HasScriptWord(const TScriptTokens& tokens, int start, const std::string& word) {
  return FindScriptKeyword(tokens, start, {word}) >= 0;
}

std::string ScriptLine(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& word : words)
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
  return line;
}

std::string ScriptLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines)
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string DecimalText(int units, int perWhole) {
  // Two decimals at 100 per whole and above, one below: DecimalText(-5, 100) gives "-0.05",
  // DecimalText(25, 10) gives "2.5".
  const int digits = perWhole >= 100 ? 2 : 1, magnitude = units < 0 ? -units : units;
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%0*d", units < 0 ? "-" : "", magnitude / perWhole, digits, magnitude % perWhole);
  return text;
}

std::string ExactDecimalText(float value) {
  // Keeps the first text of 0 to 4 places that reads back to exactly the value, matching the four
  // digits ReadScriptDecimal takes: 0.5 gives "0.5"; a value no such text reproduces gives "".
  for (int places = 0; places <= 4; ++places) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", places, double(value));
    if (IsScriptDecimal(text) && ReadScriptDecimal(text) == value) return text;
  }
  return {};
}

// Six digits, blue first, as the colour reader takes them; eight with a translucent alpha.
std::string ColorText(std::uint32_t colour) {
  char text[16];
  if ((colour >> 24) == 0xFF) std::snprintf(text, sizeof text, "%06x", unsigned(colour & 0xFFFFFF));
  else std::snprintf(text, sizeof text, "%08x", unsigned(colour));
  return text;
}
