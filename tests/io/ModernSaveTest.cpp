// AVIF and JPEG XL saves, read back by the reference decoders and by this program's own.

#include <gtest/gtest.h>

#include "IoFixtures.h"
#include "io/ModernCodec.h"
#include "support/RunProgram.h"

namespace {

double MeanDifference(const THdrImage& a, const THdrImage& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const THdrPixel &p = a.Row(y)[x], &q = b.Row(y)[x];
      sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a);
    }
  return sum / (4.0 * a.Width() * a.Height());
}

class ModernSaves : public TLibraryTest {
 protected:
  // What the reference decoder makes of file, as decoded by the image library.
  void ReferenceDecode(const std::string& decoder, const std::string& file, const std::string& output,
                       THdrImage& image) {
    const TProgramRun run = RunProgram({decoder, file, output});
    ASSERT_EQ(run.status, 0) << decoder << ": " << run.err;
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(image, output, info)) << output;
  }
};

TEST_F(ModernSaves, EightBitPicturesComeBackCloseThroughTheReferenceDecoders) {
  THdrImage source;
  FillBytePattern(source, 40, 30, true);
  const std::pair<const char*, const char*> formats[] = {{"copy.avif", "/usr/bin/avifdec"}, {"copy.jxl", "/usr/bin/djxl"}};
  for (const auto& [name, decoder] : formats) {
    TImageFileInfo info;
    info.Format = FIF_UNKNOWN;
    info.Alpha = true;
    ASSERT_TRUE(SaveImageFile(source, temp.Path(name), info)) << name;
    THdrImage back;
    ReferenceDecode(decoder, temp.Path(name), temp.Path(std::string(name) + ".png"), back);
    ASSERT_EQ(back.Width(), 40) << name;
    // The pattern is noise to a lossy coder; its mean error still stays near a few levels.
    EXPECT_LT(MeanDifference(source, back), 12 / 255.0) << name;
  }
}

// A high-dynamic-range picture goes to JPEG XL as float, without loss.
TEST_F(ModernSaves, FloatPicturesGoToJpegXlWithoutLoss) {
  THdrImage source(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) source.Row(y)[x] = {x * 0.75f, y * 1.5f, 0.001f * x * y, 1};
  TImageFileInfo info;
  info.Format = FIF_UNKNOWN;
  info.RangeKind = rkHighDynamicRange;
  ASSERT_TRUE(SaveImageFile(source, temp.Path("hdr.jxl"), info));
  THdrImage back;
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(back, temp.Path("hdr.jxl"), read));
  EXPECT_EQ(read.RangeKind, rkHighDynamicRange);
  EXPECT_TRUE(SamePixels(source, back, 1e-6f));
}

// The profile and the packet survive a save and a load; the packet's size follows the picture.
TEST_F(ModernSaves, ProfileExifAndPacketGoWithTheSave) {
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, OwnTestData("modern/ameta.avif"), info));
  const std::string wide = FileBytes(OwnTestData("wide.icc"));
  info.IccProfile.assign(wide.begin(), wide.end());
  for (const char* name : {"meta.avif", "meta.jxl"}) {
    TImageFileInfo saved = info;
    saved.Format = FIF_UNKNOWN;
    ASSERT_TRUE(SaveImageFile(image, temp.Path(name), saved)) << name;
    THdrImage again;
    TImageFileInfo read;
    ASSERT_TRUE(LoadImageFile(again, temp.Path(name), read)) << name;
    EXPECT_EQ(read.Format, std::string(name) == "meta.avif" ? FIF_AVIF : FIF_JXL);
    EXPECT_EQ(read.IccProfile, info.IccProfile) << name;
    EXPECT_TRUE(HasModel(read.Metadata, mdExifRaw)) << name;
    const int xmp = FirstOfModel(read.Metadata, mdXmp);
    ASSERT_GE(xmp, 0) << name;
    const auto& packet = read.Metadata[std::size_t(xmp)].Value;
    EXPECT_NE(std::string(packet.begin(), packet.end()).find("tiff:ImageWidth=\"24\""), std::string::npos) << name;
  }
}

}  // namespace
