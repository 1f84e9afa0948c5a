/*
 * Pins down the text helpers of the batch script language: line normalisation, quote-aware token
 * and field splitting, integer, decimal and colour parsing, and keyword search. It also tests the
 * writers whose output must read back through those same parsers. Each test is a table of inputs
 * with expected results, and each failing check prints the input that caused it.
 */
#include <gtest/gtest.h>

#include "script/ScriptText.h"

namespace {

TEST(ScriptText, NormalisationExamples) {
  struct Case { const char* raw; const char* normalised; };
  // Normalisation lowercases outside quotes, collapses blanks, drops blanks around commas, equals
  // signs and dots, and cuts the line at an unquoted hash; in the last case two bytes are simply
  // dropped.
  const Case cases[] = {
      {"  Resize   800 X 600  # half", "resize 800 x 600"},
      {"balance 10 , -5 , 0", "balance 10,-5,0"},
      {"open \"/tmp/My File.png\"", "open \"/tmp/My File.png\""},
      {"open \"/tmp/a #1.png", "open \"/tmp/a #1.png"},  // an unclosed quote runs to the end
      {"Define Source /photos *.JPG", "define source photos.jpg"},  // no blank before "."
      {"rotate 10 ;# not a comment", "rotate 10 not a comment"},
      {"# only a comment", ""},
      {"prefix = holiday", "prefix=holiday"},
      {"gamma\t1 . 5", "gamma 1.5"},
      {"caf\xc3\xa9 latte", "caf latte"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeBatchLine(c.raw), c.normalised) << c.raw;
}

TEST(ScriptText, FieldsAndTokensRespectQuotes) {
  const std::string line = "define source \"/my photos\" \"*.jpg;*.png\"";
  // ScriptToken counts from 0 and strips the quotes, so token 2 is the folder with its blank
  // inside; an index past the last token yields an empty string.
  EXPECT_EQ(ScriptToken(line, 0), "define");
  EXPECT_EQ(ScriptToken(line, 2), "/my photos");
  EXPECT_EQ(ScriptToken(line, 3), "*.jpg;*.png");
  EXPECT_EQ(ScriptToken(line, 4), "");
  // ScriptField keeps empty fields and keeps the quotes, and a separator inside quotes does not
  // split.
  EXPECT_EQ(ScriptField("a,,b", 1, ','), "");
  EXPECT_EQ(ScriptField("a,,b", 2, ','), "b");
  EXPECT_EQ(ScriptField("\"x,y\",z", 0, ','), "\"x,y\"");
  EXPECT_EQ(ScriptToken("say \"hi", 1), "hi");
}

TEST(ScriptText, Numbers) {
  struct Case { const char* token; bool integer, decimal; float value; };
  // An integer also counts as a decimal; a decimal needs digits on both sides of a single dot.
  // 1.23456 reads as 1.2345, so digits past the fourth decimal are cut, not rounded.
  const Case cases[] = {
      {"12", true, true, 12},        {"-1.5", false, true, -1.5f},   {"+3", true, true, 3},
      {"1.23456", false, true, 1.2345f}, {"5.", false, false, 0},    {".5", false, false, 0},
      {"1.2.3", false, false, 0},    {"-", false, false, 0},         {"", false, false, 0},
      {"0.0001", false, true, 0.0001f}, {"12a", false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsScriptInteger(c.token), c.integer) << c.token;
    EXPECT_EQ(IsScriptDecimal(c.token), c.decimal) << c.token;
    if (c.decimal) {
      EXPECT_FLOAT_EQ(ReadScriptDecimal(c.token), c.value) << c.token;
    }
  }
  EXPECT_EQ(ReadScriptInteger("-42"), -42);
  // Values beyond the 32-bit range clamp to INT32_MAX and INT32_MIN instead of wrapping.
  EXPECT_EQ(ReadScriptInteger("99999999999999"), 2147483647);  // saturates
  EXPECT_EQ(ReadScriptInteger("-99999999999999"), -2147483648);
}

TEST(ScriptText, Colours) {
  struct Case { const char* token; std::optional<std::uint32_t> color; };
  // Six hex digits get an opaque FF alpha. Comma lists are R,G,B with an optional alpha, packed as
  // AABBGGRR, so 255,0,0 gives 0xFF0000FF. In 256,-1,3,x, 256 keeps byte 00 and -1 keeps FF, which
  // gives 0xFF03FF00.
  const Case cases[] = {
      {"0", 0u},
      {"none", 0u},
      {"0000FF", 0xFF0000FFu},  // BBGGRR: red
      {"80ff0000", 0x80FF0000u},  // AABBGGRR: half-transparent blue
      {"255,0,0", 0xFF0000FFu},
      {"0,0,255,128", 0x80FF0000u},
      {"256,-1,3,x", 0xFF03FF00u},  // each value keeps its lowest byte; a bad alpha is 255
      {"12345", std::nullopt},
      {"255,0", std::nullopt},
      {"red", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadScriptColor(c.token), c.color) << c.token;
}

TEST(ScriptText, KeywordsAreFoundFromAnIndexUpToTheFirstEmptyToken) {
  const std::string line = "resize 800 600 percent lanczos";
  // The search starts at token 3, so percent and lanczos (tokens 3 and 4) are both reachable; from
  // 5 nothing is left and the result is -1.
  EXPECT_EQ(FindScriptKeyword(line, 3, UnitKeywords), 1);
  EXPECT_EQ(FindScriptKeyword(line, 3, InterpolationKeywords), 8);
  EXPECT_EQ(FindScriptKeyword(line, 5, UnitKeywords), -1);
  EXPECT_EQ(FindScriptKeyword("rotate 10 bicubic", 1, InterpolationKeywords), 4);
  // lanczos, at index 3, is no colour, so the first colour found from index 2 onward is 00FF00.
  EXPECT_EQ(FindScriptColor("rotate 10 lanczos 00FF00 0000ff", 2), 0xFF00FF00u);
  EXPECT_TRUE(HasScriptWord("save a.png overwrite", 2, "overwrite"));
  // Token 2 is empty here, and the overwrite at token 1 lies before the start index.
  EXPECT_FALSE(HasScriptWord("save overwrite", 2, "overwrite"));
}

}  // namespace

// What the program writes reads back as the value it wrote, or is not written at all.
TEST(ScriptText, WrittenNumbersAndColoursReadBackExactly) {
  const std::pair<std::pair<int, int>, const char*> decimals[] = {
      {{34, 10}, "3.4"}, {{7, 10}, "0.7"}, {{-5, 100}, "-0.05"}, {{15, 100}, "0.15"}, {{120, 10}, "12.0"}};
  // DecimalText divides the first argument by the second and keeps one digit for each power of
  // ten, so 120/10 keeps its trailing zero as 12.0.
  for (const auto& [value, text] : decimals) EXPECT_EQ(DecimalText(value.first, value.second), text);
  for (const float value : {1.28f, 0.992f, 3.0f, 0.2f, 5.0f, 1.0f / 3, 1.26976f}) {
    // An empty result means the value has no short decimal form that reads back as the same float,
    // as with one third.
    const std::string text = ExactDecimalText(value);
    if (!text.empty()) {
      EXPECT_EQ(ReadScriptDecimal(text), value) << text;
    }
  }
  EXPECT_EQ(ExactDecimalText(3.0f), "3");
  EXPECT_EQ(ExactDecimalText(1.0f / 3), "");
  // An opaque colour is written without its FF alpha; a translucent one keeps its alpha and so
  // reads back unchanged.
  EXPECT_EQ(ColorText(0xFF336699u), "336699");
  EXPECT_EQ(ReadScriptColor(ColorText(0x80336699u)), 0x80336699u);
  // Empty parts are skipped, leaving no doubled blank and no empty line.
  EXPECT_EQ(ScriptLine({"flip", "", "horizontal"}), "flip horizontal");
  EXPECT_EQ(ScriptLines({"contrast 20", "", "balance 0,5,0"}), "contrast 20\nbalance 0,5,0");
}
