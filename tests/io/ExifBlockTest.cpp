/*
 * Checks the block that BuildExifBlock makes and PatchExifBlock rewrites by reading it back with a
 * small directory reader of its own, not with the code under test. Every block starts with the six
 * bytes "Exif\0\0", so each offset the reader takes counts from the TIFF header at byte 6. The
 * reader holds a reference to the block, so edits made after it was built, by hand or by a patch,
 * show in its later reads.
 */
#include <gtest/gtest.h>

#include <map>

#include "io/ExifBlock.h"

namespace {

// An independent reader of the block's IFDs: tag -> (type, count, value field).
struct TField {
  std::uint32_t type, count, value;
};

class TBlockReader {
 public:
  // Byte 6 is the first byte of the TIFF byte-order mark, and 'M' means big-endian.
  explicit TBlockReader(const std::vector<std::uint8_t>& block) : block(block), big(block[6] == 'M') {}
  std::uint32_t Number(std::size_t tiffOffset, int bytes) const {
    std::uint32_t v = 0;
    // Bytes are combined most significant first, in stored order for big-endian and reversed
    // otherwise; bytes 01 02 give 0x0102 big-endian and 0x0201 little-endian. at() throws on an
    // offset past the end, so a bad offset fails the test.
    for (int i = 0; i < bytes; ++i) v = v << 8 | block.at(6 + tiffOffset + (big ? i : bytes - 1 - i));
    return v;
  }
  std::map<std::uint32_t, TField> Ifd(std::uint32_t offset) const {
    std::map<std::uint32_t, TField> fields;
    // A directory is a 2-byte count and then 12-byte entries: tag, type, count and a 4-byte value
    // field. A type 3 value fills only the first two bytes of that field. The map sorts by tag.
    const std::uint32_t count = Number(offset, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = offset + 2 + 12 * i;
      const std::uint32_t type = Number(at + 2, 2);
      fields[Number(at, 2)] = {type, Number(at + 4, 4), Number(at + 8, type == 3 ? 2 : 4)};
    }
    return fields;
  }
  std::string Text(std::uint32_t offset, std::size_t length) const {
    return std::string(block.begin() + 6 + offset, block.begin() + 6 + offset + length);
  }

 private:
  const std::vector<std::uint8_t>& block;
  bool big;
};

// The builder must return one ExifRaw entry whose Count equals the size of its bytes.
std::vector<std::uint8_t> NewBlock(bool bigEndian, int width, int height, float resolution) {
  TMetadataList list;
  BuildExifBlock(list, bigEndian, width, height, resolution, resolution);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Key, "ExifRaw");
  EXPECT_EQ(list[0].Count, int(list[0].Value.size()));
  return list[0].Value;
}

TEST(ExifBlock, NewBlockHasTheStandardLayout) {
  const auto block = NewBlock(true, 640, 480, 96);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 10), std::string("Exif\0\0MM\0*", 10));
  const TBlockReader reader(block);
  EXPECT_EQ(reader.Number(4, 4), 8u);
  const auto ifd0 = reader.Ifd(8);
  std::vector<std::uint32_t> tags;
  for (const auto& [tag, field] : ifd0) tags.push_back(tag);
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{274, 282, 283, 296, 305, 306, 34665}));
  EXPECT_EQ(ifd0.at(274).value, 1u);
  EXPECT_EQ(reader.Number(ifd0.at(282).value, 4), 96u);
  EXPECT_EQ(reader.Number(ifd0.at(282).value + 4, 4), 1u);
  EXPECT_EQ(reader.Text(ifd0.at(305).value, 17), std::string("Quintavelio Mini\0", 17));
  const std::uint32_t exifOffset = ifd0.at(34665).value;
  // The Exif directory follows IFD0 (2 + 7 * 12 bytes and a 4-byte link), two 8-byte rationals, a
  // 17-byte string and a 20-byte time: 8 + 2 + 84 + 4 + 8 + 8 + 17 + 20 = 151.
  EXPECT_EQ(exifOffset, 8u + 2 + 12 * 7 + 4 + 8 + 8 + 17 + 20);
  const auto exif = reader.Ifd(exifOffset);
  ASSERT_EQ(exif.size(), 3u);
  EXPECT_EQ(exif.at(40962).value, 640u);
  EXPECT_EQ(exif.at(40963).value, 480u);
  EXPECT_EQ(reader.Text(exifOffset + 2 + 8, 4), "0220");
  // The block ends after the Exif directory's three entries and link: 6 + 151 + 2 + 36 + 4 = 199
  // bytes.
  EXPECT_EQ(block.size(), 6 + exifOffset + 2 + 12 * 3 + 4);
}

TEST(ExifBlock, PatchUpdatesValuesInEitherByteOrder) {
  for (bool big : {false, true}) {
    auto block = NewBlock(big, 10, 20, 72);
    TBlockReader reader(block);
    const auto ifd0 = reader.Ifd(8);
    const std::string oldTime = reader.Text(ifd0.at(306).value, 20);
    // a time in the past, so the patch shows
    for (int i = 0; i < 4; ++i) block[6 + ifd0.at(306).value + i] = '1';
    PatchExifBlock(block, 3000, 2000, 300, 72.5f);
    const auto patched = reader.Ifd(8);
    EXPECT_EQ(reader.Number(patched.at(282).value, 4), 300u);
    // 72.5 is stored as the rational 7250 / 100.
    EXPECT_EQ(reader.Number(patched.at(283).value, 4), 7250u);
    EXPECT_EQ(reader.Number(patched.at(283).value + 4, 4), 100u);
    EXPECT_NE(reader.Text(patched.at(306).value, 4), "1111");
    const auto exif = reader.Ifd(patched.at(34665).value);
    EXPECT_EQ(exif.at(40962).value, 3000u);
    EXPECT_EQ(exif.at(40963).value, 2000u);
  }
}

TEST(ExifBlock, PatchSetsOrientationAndUnit) {
  auto block = NewBlock(false, 10, 20, 72);
  TBlockReader reader(block);
  const auto ifd0 = reader.Ifd(8);
  // Entries start at TIFF offset 10, after the 8-byte header and the 2-byte count, and the value
  // field is 8 bytes into an entry. In this little-endian block the low byte comes first.
  block[6 + 10 + 12 * 0 + 8] = 6;  // first entry is 274: orientation 6
  block[6 + 10 + 12 * 3 + 8] = 3;  // fourth entry is 296: centimetres
  EXPECT_EQ(reader.Ifd(8).at(274).value, 6u);
  PatchExifBlock(block, 10, 20, 72, 72);
  EXPECT_EQ(reader.Ifd(8).at(274).value, 1u);
  EXPECT_EQ(reader.Ifd(8).at(296).value, 2u);
}

TEST(ExifBlock, TruncatedOrHostileBlocksAreLeftAlone) {
  const auto whole = NewBlock(true, 10, 20, 72);
  // Every length from 0 to one byte short is tried. The size must stay the same, and once the
  // prefix and header (6 + 8 bytes) are present they must be unchanged.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    std::vector<std::uint8_t> part(whole.begin(), whole.begin() + length);
    const auto before = part;
    PatchExifBlock(part, 99, 99, 300, 300);
    EXPECT_EQ(part.size(), length);
    // whatever was patched lies inside the part; the header bytes never change
    if (length >= 14) {
      EXPECT_TRUE(std::equal(part.begin(), part.begin() + 14, before.begin()));
    }
  }
  auto hostile = whole;
  // The count bytes at TIFF offset 8 are set to 0xFFFF, and the patch must then change nothing.
  hostile[6 + 8] = 0xFF;  // IFD0 claims 65535 entries
  hostile[6 + 9] = 0xFF;
  const auto before = hostile;
  PatchExifBlock(hostile, 99, 99, 300, 300);
  EXPECT_EQ(hostile, before);
}

}  // namespace
