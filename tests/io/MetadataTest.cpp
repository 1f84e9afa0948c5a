/*
 * Unit tests of the metadata list helpers: floats turned into EXIF rationals, the per-format table
 * of groups read and written, and the comment entry. They also cover lookups confined to a group's
 * first run of entries, EXIF resolution with its unit, refreshing existing entries before a save,
 * and the default entries of a new picture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "io/Metadata.h"

namespace {

TEST(Metadata, RationalsAreWholeOrHundredths) {
  struct Case { float value; std::uint32_t numerator, denominator; };
  // Whole values give n/1, and others give hundredths, so 72.5 → 7250/100. 96.005 comes out as
  // 96/1 and 0.004 as 0/1. -3.5 gives a numerator of 0 but keeps denominator 100.
  for (const Case& c : {Case{300.0f, 300, 1}, {72.5f, 7250, 100}, {0.004f, 0, 1}, {96.005f, 96, 1},
                        {-3.5f, 0, 100}}) {
    std::uint32_t n, d;
    FloatToRational(c.value, n, d);
    EXPECT_EQ(n, c.numerator) << c.value;
    EXPECT_EQ(d, c.denominator) << c.value;
  }
}

TEST(Metadata, FormatCapabilities) {
  // Formats are given by number, with 26 being HDR as noted below. Reading a group does not imply
  // writing it.
  EXPECT_TRUE(FormatReadsModel(2, mdExifGps));
  EXPECT_FALSE(FormatWritesModel(2, mdExifGps));
  EXPECT_TRUE(FormatWritesModel(2, mdExifRaw));
  EXPECT_TRUE(FormatWritesModel(18, mdExifMain));
  EXPECT_TRUE(FormatReadsModel(18, mdExifPrivate));
  EXPECT_FALSE(FormatWritesModel(18, mdExifPrivate));
  EXPECT_TRUE(FormatWritesModel(13, mdComments));
  EXPECT_FALSE(FormatReadsModel(13, mdExifMain));
  EXPECT_FALSE(FormatReadsModel(26, mdComments));  // HDR holds nothing
}

TEST(Metadata, CommentIsReplacedInPlaceOrAdded) {
  TMetadataList list;
  // An empty list has an empty comment.
  EXPECT_EQ(GetComment(list), "");
  AddShort(list, mdExifMain, 274, 1);
  SetComment(list, "first");
  // The second call replaces the first comment's entry instead of adding one. The entry sits after
  // the existing tag and is named Comment, and its count 11 is the 10 characters of "second one"
  // plus a terminator.
  SetComment(list, "second one");
  EXPECT_EQ(GetComment(list), "second one");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Key, "Comment");
  EXPECT_EQ(list[1].Count, 11);
}

TEST(Metadata, FindTagLooksOnlyInTheModelRun) {
  TMetadataList list;
  AddShort(list, mdExifMain, 274, 6);
  AddShort(list, mdExifMain, 296, 2);
  AddLong(list, mdExifPrivate, 40962, 10);
  AddShort(list, mdExifMain, 999, 1);  // outside the first run of the model
  int first, last;
  // ModelRange gives the first and last index of the model's first run, 0 and 1, so tag 999 at
  // index 3 is not found.
  ModelRange(list, mdExifMain, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(FindTag(list, mdExifMain, 296), 1);
  EXPECT_EQ(FindTag(list, mdExifMain, 999), -1);
  EXPECT_EQ(FindTag(list, mdExifPrivate, 40962), 2);
  EXPECT_EQ(list[0].Key, "Orientation");
  EXPECT_TRUE(HasExif(list));
  // Each entry counts 40 bytes plus its key's length and its value's size. The keys have 11, 14,
  // 15 and 0 characters, tag 999 getting none, and the values 2, 2, 4 and 2 bytes.
  EXPECT_EQ(MetadataMemorySize(list), 4 * 40 + 11 + 14 + 15 + 0 + 2 + 2 + 4 + 2);
}

TEST(Metadata, ExifResolutionFollowsTheUnit) {
  TMetadataList list;
  float x = -1, y = -1;
  // With no resolution tags, both results are 0.
  ExifResolution(list, x, y);
  EXPECT_EQ(x, 0);
  AddRational(list, mdExifMain, 282, 100);
  AddRational(list, mdExifMain, 283, 72.5f);
  ExifResolution(list, x, y);
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_FLOAT_EQ(y, 72.5f);
  AddShort(list, mdExifMain, 296, 3);
  // Unit 3 takes the values as per centimetre and turns them into per inch: 100 × 2.54 = 254.
  // Without a unit entry they were taken as they are.
  ExifResolution(list, x, y);
  EXPECT_FLOAT_EQ(x, 254);
}

TEST(Metadata, PrepareModelRefreshesOnlyExistingEntries) {
  TMetadataList list;
  AddAscii(list, mdExifMain, 306, "2000:01:01 00:00:00");
  AddShort(list, mdExifMain, 296, 3);
  AddRational(list, mdExifMain, 282, 1);
  AddShort(list, mdExifPrivate, 40962, 1);
  AddLong(list, mdExifPrivate, 40963, 1);
  // Only entries already present are refreshed, so 283 is not added. The unit becomes 2 with 300/1
  // as the resolution. Width and height are stored at each entry's own size, a short and a long,
  // and the date becomes the current time: 19 characters plus a terminator.
  PrepareModel(list, mdExifMain, 640, 480, 300, 300);
  PrepareModel(list, mdExifPrivate, 640, 480, 300, 300);
  EXPECT_EQ(FindTag(list, mdExifMain, 283), -1);
  std::uint16_t unit, width;
  std::uint32_t rational[2], height;
  std::memcpy(&unit, list[1].Value.data(), 2);
  std::memcpy(rational, list[2].Value.data(), 8);
  std::memcpy(&width, list[3].Value.data(), 2);
  std::memcpy(&height, list[4].Value.data(), 4);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(rational[0], 300u);
  EXPECT_EQ(rational[1], 1u);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480u);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(list[0].Value.data())), "2000:01:01 00:00:00");
  EXPECT_EQ(list[0].Value.size(), 20u);
}

TEST(Metadata, NewPictureGetsTheStandardSets) {
  TMetadataList list;
  InitNewImageMetadata(list, 640, 480, 96);
  EXPECT_EQ(GetComment(list), "Created with Quintavelio Mini");
  const std::uint16_t mainTags[] = {306, 274, 296, 282, 283, 305};
  // The main entries fill indices 0–5 in this order, the private 0x9000 entry sits at index 8, and
  // a raw block is built too. A second call finds them all present and adds nothing.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i].Id, mainTags[i]);
  EXPECT_EQ(FindTag(list, mdExifPrivate, 0x9000), 8);
  EXPECT_TRUE(HasModel(list, mdExifRaw));
  const std::size_t before = list.size();
  InitNewImageMetadata(list, 640, 480, 96);  // nothing is added twice
  EXPECT_EQ(list.size(), before);
}

}  // namespace
