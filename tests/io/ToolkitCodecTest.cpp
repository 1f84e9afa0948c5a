/*
 * Checks the conversion path that reads and writes files through the toolkit codec rather than the
 * main image library. LoadWithToolkit fills a THdrImage and a TImageFileInfo record from a
 * TImageSource, and SaveWithToolkit writes an image in the format the record names. The
 * TToolkitTest fixture supplies a temporary folder (temp.Path) and the shared test data. The cases
 * cover these behaviours: round trips without an application object, the values a loaded record
 * reports, orientation being applied, refused float files, the record's format winning over the
 * extension, failed saves leaving no file, JPEG quality, and TIFF alpha.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "io/IoFixtures.h"
#include "io/ToolkitCodec.h"

namespace {

// The conversion mode may run with no application object and no display: the readers and
// writers, plugins included, must still be found.
TEST_F(TToolkitTest, WorksWithoutAnApplicationObject) {
  // Had anything created a QCoreApplication before this point, the test would no longer cover the
  // no-application case it is meant for.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  THdrImage image, loaded;
  FillBytePattern(image, 16, 8, false);
  for (const char* name : {"a.jpg", "a.tif"}) {
    TImageFileInfo info;
    // With Format -1 the save is expected to follow the file name, once as JPEG and once as TIFF;
    // Flags carries the JPEG quality, as the quality test below shows.
    info.Format = -1;
    info.Flags = 90;
    EXPECT_TRUE(SaveWithToolkit(image, temp.Path(name), info)) << name;
    TImageFileInfo read;
    EXPECT_TRUE(LoadWithToolkit(loaded, TImageSource(temp.Path(name)), read)) << name;
    EXPECT_EQ(loaded.Width(), 16) << name;
  }
}

TEST_F(TToolkitTest, ReadsWhatTheLibraryCannot) {
  THdrImage bmp, png;
  TImageFileInfo bmpInfo, pngInfo;
  ASSERT_TRUE(LoadWithToolkit(bmp, TImageSource(TestData("png/basn2c08.bmp")), bmpInfo));
  ASSERT_TRUE(LoadWithToolkit(png, TImageSource(TestData("png/basn2c08.png")), pngInfo));
  EXPECT_EQ(bmpInfo.Format, FIF_BMP);
  // The record reports alpha because the bitmap stores 32 bits per pixel, yet every pixel is
  // expected to be opaque, so HasTransparency stays false.
  EXPECT_TRUE(bmpInfo.Alpha);  // a 32-bit bitmap
  EXPECT_FALSE(bmp.HasTransparency());
  EXPECT_TRUE(SamePixels(bmp, png));
}

TEST_F(TToolkitTest, CameraPicturesAreTurnedUpright) {
  THdrImage image;
  TImageFileInfo info;
  // The stored width and height come back swapped, so the camera's orientation has been applied to
  // the pixels.
  ASSERT_TRUE(LoadWithToolkit(image, TImageSource(TestData("jpeg/landscape_6.jpg")), info));  // stored 450 x 600
  EXPECT_EQ(image.Width(), 600);
  EXPECT_EQ(image.Height(), 450);
}

TEST_F(TToolkitTest, EverythingIsStandardRangeAt96PixelsPerInch) {
  // Two 16-bit PNGs and a JPEG: even 16-bit input is expected to come back as standard range, at
  // 96 pixels per inch and with no metadata.
  for (const char* file : {"png/basn2c16.png", "png/basn0g16.png", "jpeg/DSCN0010.jpg"}) {
    THdrImage image;
    TImageFileInfo info;
    ASSERT_TRUE(LoadWithToolkit(image, TImageSource(TestData(file)), info)) << file;
    EXPECT_EQ(info.RangeKind, rkStandard) << file;
    EXPECT_EQ(info.ResolutionX, 96) << file;
    EXPECT_EQ(info.ResolutionY, 96) << file;
    EXPECT_TRUE(info.Metadata.empty()) << file;
  }
}

TEST_F(TToolkitTest, FloatFilesAreNotRead) {
  THdrImage image;
  TImageFileInfo info;
  EXPECT_FALSE(LoadWithToolkit(image, TImageSource(TestData("exr/Desk.exr")), info));
  // A refused load leaves the target image empty.
  EXPECT_TRUE(image.IsEmpty());
}

TEST_F(TToolkitTest, WritesTheFormatOfTheRecordOverTheExtension) {
  THdrImage image(4, 4);
  TImageFileInfo info;
  info.Format = FIF_PNG;
  ASSERT_TRUE(SaveWithToolkit(image, temp.Path("really-a-png.bmp"), info));
  // Bytes 1 to 3 of any PNG file spell "PNG", just after the first signature byte.
  EXPECT_EQ(FileBytes(temp.Path("really-a-png.bmp")).substr(1, 3), "PNG");
}

TEST_F(TToolkitTest, FormatsItCannotWriteAreFailures) {
  THdrImage image(4, 4);
  // Format -1 leaves the decision to the extension, so .exr and .gif fail by name; FIF_EXR and
  // FIF_HDR fail by the record even when the name is .png.
  for (const auto& [name, format] : {std::pair{"a.exr", -1}, {"a.gif", -1}, {"a.png", FIF_EXR}, {"a.hdr", FIF_HDR}}) {
    TImageFileInfo info;
    info.Format = format;
    EXPECT_FALSE(SaveWithToolkit(image, temp.Path(name), info)) << name;
    // A failed save must not leave a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(temp.Path(name))) << name;
  }
}

TEST_F(TToolkitTest, JpegQualityComesFromTheFlags) {
  THdrImage image;
  FillBytePattern(image, 64, 64, false);
  TImageFileInfo low, high;
  low.Format = high.Format = FIF_JPEG;
  low.Flags = 10;
  high.Flags = 95;
  ASSERT_TRUE(SaveWithToolkit(image, temp.Path("low.jpg"), low));
  ASSERT_TRUE(SaveWithToolkit(image, temp.Path("high.jpg"), high));
  // For this 64 x 64 pattern, quality 10 must produce less than half the bytes of quality 95.
  EXPECT_LT(FileBytes(temp.Path("low.jpg")).size() * 2, FileBytes(temp.Path("high.jpg")).size());
}

TEST_F(TToolkitTest, TiffKeepsAlpha) {
  THdrImage image, loaded;
  FillBytePattern(image, 16, 16, true);
  TImageFileInfo info;
  info.Format = FIF_TIFF;
  info.Alpha = true;
  ASSERT_TRUE(SaveWithToolkit(image, temp.Path("a.tif"), info));
  TImageFileInfo read;
  ASSERT_TRUE(LoadWithToolkit(loaded, TImageSource(temp.Path("a.tif")), read));
  EXPECT_TRUE(read.Alpha);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const THdrPixel &p = image.Row(y)[x], &q = loaded.Row(y)[x];
      EXPECT_EQ(q.a, p.a);
      // The toolkit reads TIFF premultiplied, so colours are only as exact as alpha allows.
      if (p.a > 0) {
        // Premultiplied 8-bit storage quantises colour times alpha in steps of 1/255, so dividing
        // by alpha can be off by 0.5 / (255 a), plus half a step when the value is stored; at a =
        // 0.5 that gives 1.5 / 255, about 0.0059.
        EXPECT_NEAR(q.g, p.g, (0.5f / p.a + 0.5f) / 255 + 1e-6f);
      }
    }
}

}  // namespace
