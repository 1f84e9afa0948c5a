// AVIF, HEIF and JPEG XL files made by the reference encoders open to the reference decoders'
// pixels, with or without the image library; damaged ones fail in the helper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "IoFixtures.h"
#include "io/DecodedRows.h"
#include "io/Metadata.h"
#include "io/ModernCodec.h"

namespace {

std::string Modern(const std::string& name) { return OwnTestData("modern/" + name); }

// A picture with its load record, as the page would get them.
struct TLoaded {
  explicit TLoaded(const std::string& file) {
    EXPECT_TRUE(LoadImageFile(image, file, info)) << file << ": " << LastFileMessage();
  }
  THdrImage image;
  TImageFileInfo info;
};

// The reference decoder's float output: "PF", size, a positive scale for big-endian values, rows
// from the bottom up.
void ReadPfm(const std::string& file, THdrImage& image) {
  std::ifstream in(file, std::ios::binary);
  std::string tag;
  int width = 0, height = 0;
  float scale = 0;
  in >> tag >> width >> height >> scale;
  in.get();
  image.SetSize(std::uint16_t(width), std::uint16_t(height));
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      float rgb[3];
      for (float& value : rgb) {
        std::uint8_t bytes[4];
        in.read(reinterpret_cast<char*>(bytes), 4);
        if (scale > 0) std::reverse(bytes, bytes + 4);
        std::memcpy(&value, bytes, 4);
      }
      image.Row(y)[x] = {rgb[2], rgb[1], rgb[0], 1};
    }
}

// The largest difference of any channel, each value first passed through coded.
template <class F>
float Worst(const THdrImage& ours, const THdrImage& theirs, F coded) {
  EXPECT_EQ(ours.Width(), theirs.Width());
  EXPECT_EQ(ours.Height(), theirs.Height());
  float worst = 0;
  for (int y = 0; y < std::min(ours.Height(), theirs.Height()); ++y)
    for (int x = 0; x < std::min(ours.Width(), theirs.Width()); ++x) {
      const THdrPixel &p = ours.Row(y)[x], &q = theirs.Row(y)[x];
      for (const auto& [a, b] : {std::pair{p.r, q.r}, {p.g, q.g}, {p.b, q.b}})
        worst = std::max(worst, std::fabs(a - coded(b)));
      worst = std::max(worst, std::fabs(p.a - q.a));
    }
  return worst;
}

float AsIs(float v) { return v; }

class ModernFiles : public TLibraryTest {};

TEST_F(ModernFiles, EachOpensToItsReferenceDecodersPixelsWithinALevel) {
  struct Case {
    const char* file;
    const char* reference;
    int largest;
    std::uint8_t kind;
    bool alpha;
  };
  const Case cases[] = {
      {"a8.avif", "ref_a8.png", 255, rkStandard, false},   {"a10.avif", "ref_a10.png", 1023, rkHighPrecision, false},
      {"aa8.avif", "ref_aa8.png", 255, rkStandard, true},  {"h8.heic", "ref_h8.png", 255, rkStandard, false},
      {"h10.heic", "ref_h10.png", 1023, rkHighPrecision, false}, {"ha8.heic", "ref_ha8.png", 255, rkStandard, true},
      {"j8.jxl", "ref_j8.png", 255, rkStandard, false},    {"j16.jxl", "ref_j16.png", 65535, rkHighPrecision, false},
      {"ja8.jxl", "ref_ja8.png", 255, rkStandard, true},
  };
  for (const Case& c : cases) {
    const TLoaded ours(Modern(c.file)), theirs(Modern(c.reference));
    const TImageFileInfo& info = ours.info;
    EXPECT_LE(Worst(ours.image, theirs.image, AsIs), 1.0f / c.largest + 1e-6f) << c.file;
    EXPECT_EQ(info.RangeKind, c.kind) << c.file;
    EXPECT_EQ(info.Alpha, c.alpha) << c.file;
    EXPECT_EQ(info.PictureCount, 1) << c.file;
    EXPECT_EQ(info.Format, ModernFormatOf(reinterpret_cast<const std::uint8_t*>(FileBytes(Modern(c.file)).data()), 64))
        << c.file;
  }
}

// A PQ picture becomes linear light, the reference white at 1; a float one stays as it was.
TEST_F(ModernFiles, HighDynamicRangeFilesOpenInLinearLight) {
  const TLoaded pq(Modern("apq.avif")), coded(Modern("ref_apq.png"));
  EXPECT_EQ(pq.info.RangeKind, rkHighDynamicRange);
  // A level of the 10-bit code is worth most near the top of the curve.
  const float level = PqToLinear(1) - PqToLinear(1 - 1.0f / 1023);
  EXPECT_LE(Worst(pq.image, coded.image, PqToLinear), level);
  EXPECT_NEAR(PqToLinear(0.58069f), 1.0f, 0.001f);  // 203 cd/m² is the reference white
  EXPECT_NEAR(HlgToLinear(0.75f), 1.0f, 0.001f);

  const TLoaded hdr(Modern("jhdr.jxl"));
  EXPECT_EQ(hdr.info.RangeKind, rkHighDynamicRange);
  THdrImage reference;
  ReadPfm(Modern("ref_jhdr.pfm"), reference);
  EXPECT_LE(Worst(hdr.image, reference, AsIs), 1e-4f);
  EXPECT_GT(hdr.image.Row(0)[23].r, 5.0f);
}

TEST_F(ModernFiles, ProfilesPacketsExifAndTheNumberOfPicturesComeThrough) {
  const std::string wide = FileBytes(OwnTestData("wide.icc"));
  for (const char* file : {"aicc.avif", "hicc.heic", "jicc.jxl"}) {
    const TLoaded loaded(Modern(file));
    EXPECT_EQ(std::string(loaded.info.IccProfile.begin(), loaded.info.IccProfile.end()), wide) << file;
  }
  const TLoaded loaded(Modern("ameta.avif"));
  const TImageFileInfo& meta = loaded.info;
  const int xmp = FirstOfModel(meta.Metadata, mdXmp), exif = FirstOfModel(meta.Metadata, mdExifRaw);
  ASSERT_GE(xmp, 0);
  ASSERT_GE(exif, 0);
  const auto& packet = meta.Metadata[std::size_t(xmp)].Value;
  EXPECT_EQ(std::string(packet.begin(), packet.end()), FileBytes(OwnTestData("wide.xmp")));
  EXPECT_EQ(std::string(meta.Metadata[std::size_t(exif)].Value.begin(), meta.Metadata[std::size_t(exif)].Value.begin() + 10),
            std::string("Exif\0\0II*\0", 10));
  EXPECT_EQ(TLoaded(Modern("hseq.heic")).info.PictureCount, 2);
}

TEST(ModernFormats, SignaturesDecideWhateverTheName) {
  const std::pair<std::string, int> cases[] = {
      {std::string("\xFF\x0A", 2), FIF_JXL},
      {std::string("\0\0\0\x0CJXL \r\n\x87\n", 12), FIF_JXL},
      {std::string("\0\0\0\x18" "ftypavif\0\0\0\0mif1miaf", 24), FIF_AVIF},
      {std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), FIF_HEIF},
      {std::string("\0\0\0\x18" "ftypmif1\0\0\0\0mif1avif", 24), FIF_AVIF},
      {std::string("\0\0\0\x14" "ftypisom\0\0\0\0mp41", 20), FIF_UNKNOWN},
      {std::string("\xFF\xD8\xFF\xE0", 4), FIF_UNKNOWN},
      {std::string("\0\0\0\x18" "ftyp", 8), FIF_UNKNOWN},
  };
  for (const auto& [bytes, format] : cases)
    EXPECT_EQ(ModernFormatOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), format) << bytes.size();
}

class ModernDamage : public TBothPathsTest {};

// Without the image library they open all the same; cut or overwritten, they fail cleanly.
TEST_P(ModernDamage, OpenWithoutTheLibraryAndFailCleanlyWhenDamaged) {
  for (const char* file : {"a8.avif", "h8.heic", "j8.jxl"}) {
    EXPECT_EQ(TLoaded(Modern(file)).image.Width(), 24) << file;
    const std::string whole = FileBytes(Modern(file));
    std::string scribbled = whole;
    for (std::size_t i = whole.size() / 2; i < whole.size(); i += 3) scribbled[i] = char(i * 7);
    const std::pair<std::string, bool> damaged[] = {
        {whole.substr(0, 40), false}, {whole.substr(0, whole.size() / 2), false}, {scribbled, true}};
    for (const auto& [bytes, mayOpen] : damaged) {
      const std::string name = temp.Path(std::string("damaged-") + file);
      WriteBytes(name, bytes);
      TImageFileInfo damagedInfo;
      THdrImage kept(3, 2);
      const bool opened = LoadImageFile(kept, name, damagedInfo);
      // Scribbled coded data may still decode, to other pixels of the same size.
      EXPECT_TRUE(opened ? mayOpen && kept.Width() == 24 : kept.Width() == 3) << file << ", " << bytes.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ModernDamage, ::testing::Bool(), PathName);

}  // namespace
