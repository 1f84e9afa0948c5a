// XMP packets travel from open to save: what describes the picture's size and time is brought
// up to date, everything else stays as it was.

#include <gtest/gtest.h>

#include <regex>

#include "IoFixtures.h"
#include "io/Metadata.h"
#include "io/XmpPacket.h"
#include "process/Transform.h"

namespace {

// Each case is updated to width 640, height 480 and time "T". Fields may be attributes with either
// quote mark and blanks around "=", or elements. Names must match whole, so lookalikes with extra
// letters before or after stay unchanged, as do elements holding markup, unclosed values and
// unclosed elements. Absent fields are never added.
TEST(XmpPacket, SizeAndTimeFieldsAreSetWhereverThePacketHoldsThem) {
  struct Case {
    const char* what;
    std::string packet, expected;
  };
  const Case cases[] = {
      {"attributes", R"(<d tiff:ImageWidth="24" tiff:ImageLength='16' xmp:Rating="4"/>)",
       R"(<d tiff:ImageWidth="640" tiff:ImageLength='480' xmp:Rating="4"/>)"},
      {"blanks around the sign", "<d exif:PixelXDimension =\n \"1\"/>", "<d exif:PixelXDimension =\n \"640\"/>"},
      {"elements", "<tiff:ImageLength>16</tiff:ImageLength><xmp:ModifyDate>2020</xmp:ModifyDate>",
       "<tiff:ImageLength>480</tiff:ImageLength><xmp:ModifyDate>T</xmp:ModifyDate>"},
      {"a longer name that ends alike", R"(<d mytiff:ImageWidth="24" tiff:ImageWidthX="24"/>)",
       R"(<d mytiff:ImageWidth="24" tiff:ImageWidthX="24"/>)"},
      {"an element with markup inside", "<xmp:MetadataDate><b/></xmp:MetadataDate>",
       "<xmp:MetadataDate><b/></xmp:MetadataDate>"},
      {"fields it lacks are not added", R"(<d xmp:Rating="5"/>)", R"(<d xmp:Rating="5"/>)"},
      {"an unclosed value", R"(<d tiff:ImageWidth="24)", R"(<d tiff:ImageWidth="24)"},
      {"an unclosed element", "<tiff:ImageWidth>24", "<tiff:ImageWidth>24"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdatedXmpPacket(c.packet, 640, 480, "T"), c.expected) << c.what;
  // The pattern requires seconds and a signed hours:minutes offset, so the time is written with
  // its zone, never with a bare Z.
  EXPECT_TRUE(std::regex_match(XmpTimeText(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")));
}

std::string PacketOf(const TImageFileInfo& info) {
  // A negative index means the record holds no XMP entry, and that case yields the empty string.
  const int index = FirstOfModel(info.Metadata, mdXmp);
  return index < 0 ? "" : std::string(info.Metadata[std::size_t(index)].Value.begin(), info.Metadata[std::size_t(index)].Value.end());
}

// The packet with its modification time, which a save sets to now, made fixed.
std::string WithoutTime(const std::string& packet) {
  // Only the attribute form of ModifyDate is blanked, which is the form the comparison below
  // depends on.
  return std::regex_replace(packet, std::regex(R"(xmp:ModifyDate="[^"]*")"), "xmp:ModifyDate=\"\"");
}

class XmpFiles : public TLibraryTest {};

TEST_F(XmpFiles, EachFormatKeepsThePacketAndBringsItsSizeUpToDate) {
  // Each of the three source files must carry exactly the bytes of this sidecar packet.
  const std::string written = FileBytes(OwnTestData("wide.xmp"));
  for (const char* source : {"wide.jpg", "wide.png", "wide.tif"}) {
    THdrImage image;
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(image, OwnTestData(source), info)) << source;
    EXPECT_EQ(PacketOf(info), written) << source;
    THdrImage half;
    // The crop to 12 x 8 makes the size fields of the saved packet differ from the source's.
    CropInto(image, half, {0, 0, 12, 8});
    for (const char* target : {"copy.jpg", "copy.png", "copy.tif"}) {
      TImageFileInfo saved = info;
      // Clearing the source's format leaves the choice to the target name, so every source is
      // written as every kind.
      saved.Format = FIF_UNKNOWN;
      ASSERT_TRUE(SaveImageFile(half, temp.Path(target), saved)) << target;
      TImageFileInfo read;
      ASSERT_TRUE(LoadImageFile(image, temp.Path(target), read)) << target;
      const std::string expected = UpdatedXmpPacket(written, 12, 8, "");
      EXPECT_EQ(WithoutTime(PacketOf(read)), WithoutTime(expected)) << source << " to " << target;
      // The source's own date must have been replaced by the time of the save.
      EXPECT_EQ(PacketOf(read).find("2024-05-01"), std::string::npos) << "the time is now's";
    }
  }
}

TEST_F(XmpFiles, SwitchedOffNoPacketIsReadOrWritten) {
  // SetKeepXmp is a global switch; it is turned back on before the read below, so the empty result
  // there shows that nothing was written.
  SetKeepXmp(false);
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, OwnTestData("wide.jpg"), info));
  EXPECT_EQ(PacketOf(info), "");
  // The packet is added by hand so that the save has one it must drop.
  AddXmpPacket(info.Metadata, FileBytes(OwnTestData("wide.xmp")));
  info.Format = FIF_UNKNOWN;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("copy.jpg"), info));
  SetKeepXmp(true);
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(image, temp.Path("copy.jpg"), read));
  EXPECT_EQ(PacketOf(read), "");
}

}  // namespace
