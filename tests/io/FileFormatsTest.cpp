/*
 * Tests the filter strings of the open and save dialogs and the name checks built on them. A
 * filter is made of "description|patterns" pairs joined by '|', with patterns joined by ';'.
 * Entries are numbered from 1, and 0 means no match. The lists are shared state: TToolkitTest runs
 * without the image library and TLibraryTest with it, the setters and PrepareSaveFilters change
 * the lists, and StopImageLibrary returns them to their defaults.
 */
#include <gtest/gtest.h>

#include "io/FileFormats.h"
#include "io/IoFixtures.h"
#include "io/ModernCodec.h"

namespace {

// The order bitmap, JPEG, PNG, TIFF fixes their entry numbers as 1 to 4.
const std::string FourDefaults =
    std::string(DefaultBitmapEntry) + "|" + DefaultJpegEntry + "|" + DefaultPngEntry + "|" + DefaultTiffEntry;
// What opens, and what is saved, beside the image library, with or without it.
const std::string ModernEntries = "AVIF|*.avif|HEIF|*.heic;*.heif|JPEG XL|*.jxl";
// HEIF opens but is not saved, which the a.HEIC case relies on.
const std::string ModernSaved = "AVIF|*.avif|JPEG XL|*.jxl";

// A match needs the pattern to begin with "*" plus the extension, compared case by case. So ".tif"
// finds "*.tiff" but ".tiff" does not find "*.tif", and ".PNG" finds nothing. With "All
// images|*.*" in front, ".jpe" reaches entry 3. In the last filter the quoted text keeps its '|',
// so "*.odd" is entry 1 and "*.png" is entry 2.
TEST(FileFormats, FilterIndexOfMatchesPatternBeginnings) {
  struct Case { const char* extension; const char* filter; int index; };
  const std::string all = "All images|*.*|" + FourDefaults;
  for (const Case& c : {Case{".png", FourDefaults.c_str(), 3},
                        {"*.tif", FourDefaults.c_str(), 4},
                        {".tif", "A|*.tiff", 1},
                        {".tiff", "A|*.tif", 0},
                        {".jp", FourDefaults.c_str(), 2},  // "*.jp" begins "*.jpg"
                        {".PNG", FourDefaults.c_str(), 0},
                        {".xyz", FourDefaults.c_str(), 0},
                        {"", FourDefaults.c_str(), 1},  // "*" begins every pattern
                        {".jpe", all.c_str(), 3},
                        {".png", "Odd \"x|*.png\"|*.odd|PNG|*.png", 2}})  // quotes do not separate
    EXPECT_EQ(FilterIndexOf(c.extension, c.filter), c.index) << c.extension << " in " << c.filter;
}

TEST(FileFormats, SplitFilterTextKeepsQuotedSeparators) {
  // Quoted separators stay inside their piece, and an empty text gives one empty piece.
  EXPECT_EQ(SplitFilterText("a|\"b|c\";d|e", '|'), (std::vector<std::string>{"a", "\"b|c\";d", "e"}));
  EXPECT_EQ(SplitFilterText("*.a;*.b", ';'), (std::vector<std::string>{"*.a", "*.b"}));
  EXPECT_EQ(SplitFilterText("", ';'), (std::vector<std::string>{""}));
}

TEST(FileFormats, ExtensionInPatternsLowerCasesTheName) {
  EXPECT_TRUE(ExtensionInPatterns("dir/photo.JPG", "*.jpg;*.jpeg"));
  EXPECT_TRUE(ExtensionInPatterns("a.tif", "*.tiff"));
  // Here the name is lower-cased first, yet the pattern must still begin with the whole extension.
  EXPECT_FALSE(ExtensionInPatterns("a.tiff", "*.tif"));
  // The folder's dot is no extension, and no extension matches every pattern.
  EXPECT_TRUE(ExtensionInPatterns("dir.png/a", "*.bmp"));
  EXPECT_FALSE(ExtensionInPatterns("dir/a.png", "*.bmp"));
}

// A known extension such as .png, a partial one such as .jp, or none at all keeps the name. An
// unknown .xyz takes the first extension of the chosen entry. Index 0, or index 5 beyond the four
// entries, leaves the name as it is.
TEST(FileFormats, SaveDialogNameTakesTheSelectedEntrysExtension) {
  struct Case { const char* chosen; int filterIndex; const char* result; };
  for (const Case& c : {Case{"photo.xyz", 4, "photo.tif"},
                        {"photo.jp", 4, "photo.jp"},
                        {"photo.png", 4, "photo.png"},
                        {"dir.v2/photo", 2, "dir.v2/photo"},
                        {"photo.xyz", 2, "photo.jpg"},
                        {"photo.xyz", 0, "photo.xyz"},
                        {"photo.xyz", 5, "photo.xyz"}})
    EXPECT_EQ(SaveNameForFilter(c.chosen, FourDefaults, c.filterIndex), c.result) << c.chosen << " " << c.filterIndex;
}

// Without the library the lists are the four defaults plus the modern entries, and the open list
// gains "All images|*.*" only when asked. EXR neither opens nor saves, and a float name turns into
// the default .png.
TEST_F(TToolkitTest, ListsWithoutTheLibrary) {
  EXPECT_EQ(OpenFilter(false), FourDefaults + "|" + ModernEntries);
  EXPECT_EQ(OpenFilter(true), "All images|*.*|" + FourDefaults + "|" + ModernEntries);
  EXPECT_EQ(SaveFilter(), FourDefaults + "|" + ModernSaved);
  EXPECT_EQ(TransparencyPatterns(), "*.png;*.avif;*.jxl");
  EXPECT_EQ(DefaultExtension(), ".png");

  struct Case { const char* name; bool open, save, transparency; int format; };
  for (const Case& c : {Case{"a.gif", false, false, false, FIF_UNKNOWN},
                        {"a.TIF", true, true, false, FIF_TIFF},
                        {"a.bmp", true, true, false, FIF_BMP},
                        {"a.jpeg", true, true, false, FIF_JPEG},
                        {"a.PNG", true, true, true, FIF_PNG},
                        {"a.exr", false, false, false, FIF_UNKNOWN},
                        {"a.HEIC", true, false, false, FIF_UNKNOWN},
                        {"a.avif", true, true, true, FIF_AVIF},
                        {"a.jxl", true, true, true, FIF_JXL}}) {
    EXPECT_EQ(CanOpenFile(c.name), c.open) << c.name;
    EXPECT_EQ(CanSaveFile(c.name), c.save) << c.name;
    EXPECT_EQ(CanKeepTransparency(c.name), c.transparency) << c.name;
    EXPECT_EQ(FormatOfExtension(c.name), c.format) << c.name;
  }
  EXPECT_FALSE(CanOpenFile(""));  // a missing command-line name
  EXPECT_FALSE(CanSaveFile(""));
  EXPECT_TRUE(CanSaveFile("photo"));  // "*" alone begins every pattern
  EXPECT_FALSE(IsHdrName("a.exr"));
  EXPECT_EQ(NameForRange("dir/a.tif", true), "dir/a.png");
  PrepareSaveFilters(false);  // needs the library: no change
  EXPECT_EQ(SaveFilter(), FourDefaults + "|" + ModernSaved);
}

// The second argument replaces the list when true and appends to it when false. A default
// extension without a leading dot is refused, and entry number 4 leaves every list as it was.
TEST_F(TToolkitTest, SettersReplaceOrAppend) {
  SetOpenFilter("GIF|*.gif", false);
  EXPECT_EQ(OpenFilter(false), FourDefaults + "|" + ModernEntries + "|GIF|*.gif");
  EXPECT_TRUE(CanOpenFile("a.gif"));
  SetOpenFilter("", true);
  EXPECT_FALSE(CanOpenFile("a.gif"));

  SetSaveFilter("PNG|*.png", true);
  EXPECT_FALSE(CanSaveFile("a.bmp"));
  SetTransparencyPatterns("*.tif", false);
  EXPECT_EQ(TransparencyPatterns(), "*.png;*.avif;*.jxl;*.tif");
  EXPECT_TRUE(CanKeepTransparency("a.tif"));

  SetDefaultExtension("exr");
  EXPECT_EQ(DefaultExtension(), ".png");
  SetDefaultExtension(".exr");
  EXPECT_EQ(DefaultExtension(), ".exr");

  SetFilterEntry(fePng, "PNG|*.png;*.apng");
  EXPECT_EQ(FormatOfExtension("a.apng"), FIF_PNG);
  SetFilterEntry(4, "ignored|*.x");
  EXPECT_FALSE(CanOpenFile("a.x"));
}

// With the library, the open list begins with all its formats, and the four save entries take the
// library's own filter text. Extensions map to the library's format numbers.
TEST_F(TLibraryTest, StartUpTakesTheLibrarysLists) {
  EXPECT_EQ(OpenFilter(false), AllFormatsFilter() + "|" + ModernEntries);
  EXPECT_TRUE(CanOpenFile("a.avif"));
  EXPECT_NE(OpenablePatterns().find(";*.avif;*.heic;*.heif;*.jxl"), std::string::npos);
  EXPECT_EQ(SaveFilter(), FormatFilter(FIF_BMP) + "|" + FormatFilter(FIF_JPEG) + "|" + FormatFilter(FIF_PNG) + "|" +
                              FormatFilter(FIF_TIFF) + "|" + ModernSaved);
  EXPECT_EQ(HdrPatterns(), "*.hdr;*.exr");
  EXPECT_TRUE(IsHdrName("dir/a.EXR"));
  EXPECT_FALSE(IsHdrName("a.png"));
  EXPECT_EQ(NameForRange("dir/a.png", true), "dir/a.exr");
  EXPECT_EQ(NameForRange("dir/a.exr", false), "dir/a.png");
  EXPECT_TRUE(CanKeepTransparency("a.jpg"));

  struct Case { const char* name; int format; };
  for (const Case& c : {Case{"a.jif", FIF_JPEG}, {"a.exr", FIF_EXR}, {"a.hdr", FIF_HDR}, {"a.gif", 25},
                        {"a.jxl", FIF_JXL}, {"a.xyz", FIF_UNKNOWN}})
    EXPECT_EQ(FormatOfExtension(c.name), c.format) << c.name;
}

// Content wins over the name: JPEG bytes named .png and HEIF bytes named .dat both open. A missing
// file falls back to its name, so .gif passes and .xyz fails.
TEST_F(TLibraryTest, OpeningGoesByContent) {
  const std::string jpegAsPng = temp.Path("photo.png");
  WriteBytes(jpegAsPng, FileBytes(TestData("jpeg/Canon_40D.jpg")));
  EXPECT_TRUE(CanOpenFile(jpegAsPng));
  EXPECT_TRUE(CanOpenFile(TestData("exr/Desk.exr")));
  EXPECT_TRUE(CanOpenFile(temp.Path("missing.gif")));  // unknown content: the name decides
  EXPECT_FALSE(CanOpenFile(temp.Path("missing.xyz")));
  const std::string heifAsData = temp.Path("phone.dat");
  WriteBytes(heifAsData, FileBytes(OwnTestData("modern/h8.heic")));
  EXPECT_TRUE(CanOpenFile(heifAsData));
}

// PrepareSaveFilters(false) adds EXR and HDR to the byte formats. With true only formats holding
// floats remain, and transparency and the default extension follow that choice.
TEST_F(TLibraryTest, FloatFormatsAreOfferedOnlyWhenPrepared) {
  EXPECT_FALSE(CanSaveFile("a.exr"));
  PrepareSaveFilters(false);
  EXPECT_TRUE(CanSaveFile("a.exr"));
  EXPECT_TRUE(CanSaveFile("a.hdr"));
  EXPECT_TRUE(CanSaveFile("a.png"));
  EXPECT_EQ(TransparencyPatterns(), "*.png;*.exr;*.tif;*.tiff;*.avif;*.jxl");
  EXPECT_EQ(DefaultExtension(), ".png");

  // JPEG XL holds floats; AVIF does not.
  PrepareSaveFilters(true);
  EXPECT_EQ(SaveFilter(), FormatFilter(FIF_EXR) + "|" + FormatFilter(FIF_HDR) + "|JPEG XL|*.jxl");
  EXPECT_FALSE(CanSaveFile("a.png"));
  EXPECT_FALSE(CanSaveFile("a.avif"));
  EXPECT_EQ(TransparencyPatterns(), "*.exr;*.jxl");
  EXPECT_EQ(DefaultExtension(), ".exr");
}

// Stopping the library returns every list to its default, even after the float-only save list.
TEST_F(TLibraryTest, ShutdownReturnsTheListsToTheirDefaults) {
  PrepareSaveFilters(true);
  StopImageLibrary();
  EXPECT_FALSE(IsImageLibraryLoaded());
  EXPECT_EQ(DefaultExtension(), ".png");
  EXPECT_EQ(TransparencyPatterns(), "*.png;*.avif;*.jxl");
  EXPECT_TRUE(CanSaveFile("a.png"));
  EXPECT_FALSE(CanSaveFile("a.exr"));
  EXPECT_FALSE(CanOpenFile("a.gif"));
  EXPECT_FALSE(CanKeepTransparency("a.jpg"));
}

}  // namespace
