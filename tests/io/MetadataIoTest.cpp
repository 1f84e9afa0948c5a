/*
 * Checks how metadata travels through LoadImageFile and SaveImageFile. It covers which groups each
 * output format receives and how the raw EXIF block and the list's own entries are refreshed with
 * the saved size, orientation, resolution and time. It also covers how entries become text lines.
 * UnsignedValue and TextValue read one tag's bytes straight from the list, and the fixture's Load
 * clears the info first so metadata from an earlier load cannot mix in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "io/ExifBlock.h"
#include "io/IoFixtures.h"
#include "io/MetadataIo.h"

namespace {

// Returns 0xFFFFFFFF when the tag is absent, which no expected value here equals. Two-byte values
// are read as a short; otherwise up to the first four bytes are read, so a rational yields its
// numerator (150 for 150/1) and a shorter value leaves the upper bytes zero. Bytes are taken in
// the machine's order.
std::uint32_t UnsignedValue(const TMetadataList& list, int model, std::uint16_t id) {
  const int index = FindTag(list, model, id);
  if (index < 0) return 0xFFFFFFFF;
  const auto& value = list[index].Value;
  if (value.size() == 2) {
    std::uint16_t v;
    std::memcpy(&v, value.data(), 2);
    return v;
  }
  std::uint32_t v = 0;
  std::memcpy(&v, value.data(), std::min<std::size_t>(4, value.size()));
  return v;
}

// Reads up to the first zero byte, so the stored value must include its terminator; an absent tag
// gives an empty string.
std::string TextValue(const TMetadataList& list, int model, std::uint16_t id) {
  const int index = FindTag(list, model, id);
  if (index < 0) return {};
  return std::string(reinterpret_cast<const char*>(list[index].Value.data()));
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TMetadataIoTest : public TLibraryTest {
 protected:
  void Load(const std::string& fileName, THdrImage& image, TImageFileInfo& info) {
    info = {};
    // On failure this ASSERT ends only this helper; the calling test goes on with the image and
    // info as they were left.
    ASSERT_TRUE(LoadImageFile(image, fileName, info)) << fileName;
  }
};

TEST_F(TMetadataIoTest, JpegSavedAsJpegKeepsItsRawExifBlockRefreshed) {
  THdrImage image, reloaded;
  TImageFileInfo info;
  Load(TestData("jpeg/landscape_6.jpg"), image, info);
  ASSERT_TRUE(HasModel(info.Metadata, mdExifRaw));
  // The orientation (274) is 6 in this file. After the upright picture is saved it must read 1, so
  // reloading does not rotate it again.
  EXPECT_EQ(UnsignedValue(info.Metadata, mdExifMain, 274), 6u);

  info.Format = FIF_JPEG;
  info.Flags = JPEG_QUALITYSUPERB | JPEG_OPTIMIZE;
  info.ResolutionX = info.ResolutionY = 150;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("upright.jpg"), info));

  TImageFileInfo read;
  Load(temp.Path("upright.jpg"), reloaded, read);
  EXPECT_EQ(reloaded.Width(), 600);
  EXPECT_EQ(reloaded.Height(), 450);  // turned upright once, not twice
  EXPECT_TRUE(HasModel(read.Metadata, mdExifRaw));
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifMain, 274), 1u);
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifMain, 282), 150u);  // numerator of 150/1
  EXPECT_EQ(read.ResolutionX, 150);
  // 40962 and 40963 hold the pixel width and height, which must match the picture that was saved.
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifPrivate, 40962), 600u);
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifPrivate, 40963), 450u);
}

TEST_F(TMetadataIoTest, RawBlockTakesTheNewSizeAndTheSaveTime) {
  THdrImage image, reloaded;
  TImageFileInfo info;
  Load(TestData("jpeg/Canon_40D.jpg"), image, info);
  EXPECT_EQ(UnsignedValue(info.Metadata, mdExifPrivate, 40962), 100u);
  // Saving a 50×34 picture with the photo's metadata must rewrite the size tags, which were 100
  // wide, while keeping Make (271) as Canon.
  THdrImage smaller(50, 34);
  info.Flags = 0;
  // The saved time must fall between the times read just before and after the save. Comparing them
  // as text works because this time form is fixed-width with the largest unit first.
  const std::string before = ExifTimeText();
  ASSERT_TRUE(SaveImageFile(smaller, temp.Path("small.jpg"), info));
  const std::string after = ExifTimeText();
  TImageFileInfo read;
  Load(temp.Path("small.jpg"), reloaded, read);
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifPrivate, 40962), 50u);
  EXPECT_EQ(UnsignedValue(read.Metadata, mdExifPrivate, 40963), 34u);
  EXPECT_EQ(TextValue(read.Metadata, mdExifMain, 271), "Canon");
  const std::string saved = TextValue(read.Metadata, mdExifMain, 306);
  EXPECT_TRUE(before <= saved && saved <= after) << saved;
}

TEST_F(TMetadataIoTest, JpegSavedAsPngKeepsOnlyTheComment) {
  THdrImage image, reloaded;
  TImageFileInfo info;
  Load(TestData("jpeg/Canon_40D.jpg"), image, info);
  ASSERT_TRUE(HasExif(info.Metadata));
  // PNG receives only comments, so after the reload the EXIF groups and raw block are gone while
  // the comment set here survives.
  SetComment(info.Metadata, "kept");
  info.Format = FIF_PNG;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("photo.png"), info));
  TImageFileInfo read;
  Load(temp.Path("photo.png"), reloaded, read);
  EXPECT_EQ(GetComment(read.Metadata), "kept");
  EXPECT_FALSE(HasExif(read.Metadata));
  EXPECT_FALSE(HasModel(read.Metadata, mdExifRaw));
}

TEST_F(TMetadataIoTest, EachFormatIsGivenTheGroupsItHolds) {
  struct Case { int format; std::vector<int> written; };
  // Each format lists the groups it should receive, and every other group must be absent from the
  // bitmap. BuildExifBlock adds a raw block, which only JPEG takes.
  for (const Case& c : {Case{FIF_JPEG, {mdComments, mdIptc, mdExifRaw}}, {FIF_PNG, {mdComments}},
                        {FIF_TIFF, {mdExifMain, mdIptc}}, {FIF_EXR, {}}}) {
    TImageFileInfo info;
    info.Format = c.format;
    info.ResolutionX = info.ResolutionY = 200;
    SetComment(info.Metadata, "note");
    AddAscii(info.Metadata, mdExifMain, 306, "2000:01:01 00:00:00");
    AddLong(info.Metadata, mdExifPrivate, 40962, 1);
    AddAscii(info.Metadata, mdIptc, 0x0219, "tree");
    BuildExifBlock(info.Metadata, true, 1, 1, 72, 72);
    TBmpFree bitmap(FIT_BITMAP, 8, 6, 24);
    WriteAllMetadata(bitmap, info);
    for (const int model : {mdComments, mdExifMain, mdExifPrivate, mdIptc, mdExifRaw}) {
      TMetadataList found;
      ReadMetadata(bitmap, model, found);
      const bool expected = std::count(c.written.begin(), c.written.end(), model) > 0;
      EXPECT_EQ(!found.empty(), expected) << "format " << c.format << " model " << model;
    }
    // The list itself was brought up to date for the groups written.
    const bool refreshed = c.format == FIF_TIFF;
    // Only TIFF writes the main group from the list itself. JPEG writes the raw block built
    // beforehand, so its list keeps the old date.
    EXPECT_EQ(TextValue(info.Metadata, mdExifMain, 306) != "2000:01:01 00:00:00", refreshed) << c.format;
  }
}

TEST_F(TMetadataIoTest, EntryWhoseCountDoesNotFitItsValueIsLeftOut) {
  TMetadataList list;
  AddAscii(list, mdExifMain, 271, "Make");
  const int bad = AddShort(list, mdExifMain, 274, 1);
  list[bad].Count = 3;  // three shorts in two bytes
  AddAscii(list, mdExifMain, 305, "Soft");
  TBmpFree bitmap(FIT_BITMAP, 2, 2, 24);
  // The bad entry is skipped while the entries before and after it are still written, leaving two.
  WriteMetadata(bitmap, mdExifMain, list);
  TMetadataList found;
  ReadMetadata(bitmap, mdExifMain, found);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(FindTag(found, mdExifMain, 274), -1);
  EXPECT_EQ(TextValue(found, mdExifMain, 305), "Soft");
}

TEST_F(TMetadataIoTest, ExifResolutionRaisesTheFilesResolution) {
  THdrImage image;
  TImageFileInfo info;
  Load(TestData("jpeg/DSCN0010.jpg"), image, info);
  // The reported 300 ppi follows the file's EXIF resolution, and the file's GPS group is read as
  // well.
  EXPECT_EQ(info.ResolutionX, 300);
  EXPECT_EQ(info.ResolutionY, 300);
  EXPECT_TRUE(HasModel(info.Metadata, mdExifGps));
}

TEST_F(TMetadataIoTest, LinesInTheLibrarysTextForm) {
  THdrImage image;
  TImageFileInfo info;
  Load(TestData("jpeg/Canon_40D.jpg"), image, info);
  std::vector<std::string> lines;
  // Lines take the form Key=Value in the library's text form, one for each main-group entry.
  MetadataLines(info.Metadata, mdExifMain, lines, false);
  EXPECT_TRUE(Contains(lines, "Make=Canon"));
  EXPECT_TRUE(Contains(lines, "Model=Canon EOS 40D"));
  EXPECT_EQ(lines.size(), std::size_t(std::count_if(info.Metadata.begin(), info.Metadata.end(),
                                                    [](const TMetadataEntry& e) { return e.Model == mdExifMain; })));
  lines.clear();
  MetadataLines(info.Metadata, mdExifPrivate, lines, false);
  // Entries with empty values, such as UserComment, are listed only when the last argument is
  // true.
  EXPECT_FALSE(Contains(lines, "UserComment="));
  MetadataLines(info.Metadata, mdExifPrivate, lines, true);
  EXPECT_TRUE(Contains(lines, "UserComment="));

  // Without the library no text form exists: keys only, and only when empty ones are asked for.
  ResetImageFiles();
  lines.clear();
  // After the reset no value can be formatted. Without asking for empty entries nothing is listed;
  // with it, entries give their key with nothing after the equals sign.
  MetadataLines(info.Metadata, mdExifMain, lines, false);
  EXPECT_TRUE(lines.empty());
  MetadataLines(info.Metadata, mdExifMain, lines, true);
  EXPECT_TRUE(Contains(lines, "Make="));
}

}  // namespace
