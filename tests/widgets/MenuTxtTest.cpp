/*
 * Checks the menu text helpers. Text looks up fixed strings in a table by constant, LabelText and
 * ValueLabel decorate a caption according to a style or kind number, SizeText renders a byte count
 * in bytes, Kb, Mb or Gb, and FormatText fills a single placeholder. Every test compares exact
 * output strings.
 */
#include <gtest/gtest.h>

#include "widgets/MenuTxt.h"

namespace {

TEST(MenuTxt, TableHoldsTheTextsExactly) {
  EXPECT_STREQ(Text(txQuintavelioMini), "Quintavelio Mini");
  EXPECT_STREQ(Text(txFlipVertcal), "Flip vertcal");
  EXPECT_STREQ(Text(txPreviouseImage), "Previouse image");
  EXPECT_STREQ(Text(txFileExists), "%s allready exists.\rDou you want to replace ?");
  EXPECT_STREQ(Text(txRotate90DegCw), "Rotate 90\u00b0 cw");
  EXPECT_STREQ(Text(txGb), "Gb");
  EXPECT_NE(std::string(Text(txLibraryNote)).find("FreeImage (%s)"), std::string::npos);
}

TEST(MenuTxt, LabelTextStyles) {
  struct Case { int style; const char* expected; };
  for (const Case& c : {Case{0, " Memory used "}, {1, "Memory used..."}, {2, "Memory used :"},
                        {3, "- Memory used"}, {-1, "Memory used"}})
    EXPECT_EQ(LabelText("Memory used", c.style), c.expected) << c.style;
  // An empty caption stays empty, whatever the style.
  EXPECT_EQ(LabelText("", 2), "");
}

TEST(MenuTxt, ValueLabelKinds) {
  struct Case { int kind; const char* expected; };
  for (const Case& c : {Case{0, "Opacity : %d"}, {1, "Opacity : %d%%"}, {2, "Opacity : %d\u00b0"},
                        {3, "Opacity : %.2f"}})
    EXPECT_EQ(ValueLabel("Opacity", c.kind), c.expected) << c.kind;
  // An empty caption gets no format suffix either.
  EXPECT_EQ(ValueLabel("", 1), "");
}

TEST(MenuTxt, SizeTextUnitsAndLimits) {
  struct Case { long long bytes; bool rounded; const char* expected; };
  // Units step at 1024: 1048575 bytes is one short of a megabyte and shows as 1024.00 Kb. The
  // rounded form drops the decimals, rounding half to even, so 1536 and 2560 bytes (1.5 and 2.5
  // Kb) both give 2 Kb.
  const Case cases[] = {
      {0, false, "0 byte"},          {1, false, "1 byte"},          {2, false, "2 bytes"},
      {1023, false, "1023 bytes"},   {1024, false, "1.00 Kb"},      {1048575, false, "1024.00 Kb"},
      {1048576, false, "1.00 Mb"},   {1073741824, false, "1.00 Gb"}, {1536, true, "2 Kb"},
      {2560, true, "2 Kb"},          {5LL << 30, true, "5 Gb"},     {1023, true, "1023 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes, c.rounded), c.expected) << c.bytes;
}

TEST(MenuTxt, FormatTextFillsTheOnePlaceholder) {
  EXPECT_EQ(FormatText(Text(txUnableToLoadImage), "a.png"), "Unable to load image \"a.png\"");
  // Text with no placeholder comes back unchanged.
  EXPECT_EQ(FormatText("no placeholder", "x"), "no placeholder");
}

}  // namespace
