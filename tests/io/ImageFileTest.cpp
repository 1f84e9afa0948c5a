// Loading and saving through whichever path is active: the same rules hold for both.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <filesystem>

#include "io/IoFixtures.h"

namespace {

// A smooth picture that a lossy format keeps close.
void FillGradient(THdrImage& image, int width, int height) {
  // The first channel rises across the width and the second down the height. The third channel and
  // alpha stay at 0.5.
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Row(y)[x] = {float(x) / width, float(y) / height, 0.5f, 0.5f};
}

// Counts every entry, folders included.
int FileCount(const std::filesystem::path& folder) {
  return int(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// The image a failed load must leave as it was.
void FillMarker(THdrImage& image) { image.SetSize(3, 2, Px(0.25f, 0.5f, 0.75f)); }

// Compared with zero tolerance.
bool IsMarker(const THdrImage& image) {
  THdrImage marker;
  FillMarker(marker);
  return SamePixels(image, marker);
}

TEST_P(TBothPathsTest, EightBitFormatsKeepBytesExactly) {
  struct Case { const char* extension; bool alpha; };
  // TIFF with alpha is left to the library test: the toolkit reads it premultiplied.
  for (const Case& c : {Case{".png", false}, {".png", true}, {".tif", false}, {".bmp", false}}) {
    THdrImage image, loaded;
    // Odd sizes of 37 by 23 with byte-exact values, so any lost or shifted sample fails the
    // comparison.
    FillBytePattern(image, 37, 23, c.alpha);
    TImageFileInfo info;
    info.Format = -1;
    info.Alpha = c.alpha;
    const std::string name = temp.Path(std::string("picture") + c.extension);
    ASSERT_TRUE(SaveImageFile(image, name, info)) << c.extension;
    TImageFileInfo read;
    ASSERT_TRUE(LoadImageFile(loaded, name, read)) << c.extension;
    EXPECT_TRUE(SamePixels(image, loaded)) << c.extension << " alpha " << c.alpha;
    EXPECT_EQ(read.Alpha, c.alpha) << c.extension;
    EXPECT_EQ(read.RangeKind, rkStandard);
    EXPECT_EQ(read.Format, FormatOfExtension(name));
  }
  // None of the successful loads and saves may leave a file message.
  EXPECT_FALSE(HasFileMessage());
}

TEST_P(TBothPathsTest, SaveFlagsSetOnlyTheJpegQuality) {
  // The two paths expect different JPEG flag values, and every other format expects 0.
  EXPECT_EQ(SaveFlagsFor(FIF_JPEG), GetParam() ? 0x20080 : 90);
  for (const int format : {FIF_BMP, FIF_PNG, FIF_TIFF, FIF_EXR, FIF_UNKNOWN}) EXPECT_EQ(SaveFlagsFor(format), 0);
}

// Alpha is requested, but JPEG has none. The comparison is therefore against the opaque original,
// within 0.06 for lossy compression.
TEST_P(TBothPathsTest, JpegIsCloseAndNeverTransparent) {
  THdrImage image, loaded;
  FillGradient(image, 64, 48);
  TImageFileInfo info;
  info.Format = FIF_JPEG;
  info.Alpha = true;
  info.Flags = SaveFlagsFor(FIF_JPEG);
  ASSERT_TRUE(SaveImageFile(image, temp.Path("photo.jpg"), info));
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(loaded, temp.Path("photo.jpg"), read));
  EXPECT_FALSE(read.Alpha);
  EXPECT_FALSE(loaded.HasTransparency());
  image.SetOpaque();
  EXPECT_TRUE(SamePixels(image, loaded, 0.06f));
}

TEST_P(TBothPathsTest, NonFiniteValuesBecomeDefinedBytes) {
  THdrImage image, loaded;
  image.SetSize(3, 1);
  // Expected bytes: NaN and -inf become 0, +inf and 2.0 become 1, and -1 becomes 0. 0.5 times 255
  // is 127.5, which rounds to byte 128.
  image.Row(0)[0] = {NAN, INFINITY, -INFINITY, NAN};
  image.Row(0)[1] = {-INFINITY, NAN, INFINITY, INFINITY};
  image.Row(0)[2] = {0.5f, 2.0f, -1.0f, 1.0f};
  TImageFileInfo info;
  info.Format = -1;
  info.Alpha = true;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("odd.png"), info));
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(loaded, temp.Path("odd.png"), read));
  THdrImage expected;
  expected.SetSize(3, 1);
  expected.Row(0)[0] = {0, 1, 0, 0};
  expected.Row(0)[1] = {0, 0, 1, 1};
  expected.Row(0)[2] = {ByteValue(128), 1, 0, 1};
  EXPECT_TRUE(SamePixels(loaded, expected));
}

TEST_P(TBothPathsTest, DamagedOrMissingFilesFailAndLeaveTheImage) {
  for (const std::string& name :
       {TestData("png/xcrn0g04.png"), TestData("png/xs1n0g01.png"), temp.Path("missing.png")}) {
    THdrImage image;
    FillMarker(image);
    TImageFileInfo info;
    EXPECT_FALSE(LoadImageFile(image, name, info)) << name;
    EXPECT_TRUE(IsMarker(image)) << name;
  }
}

TEST_P(TBothPathsTest, PicturesWiderThanTheImageCanHoldAreRefused) {
  // 70000 pixels is wider than the image can hold, so the load must fail and keep the marker.
  QImage wide(70000, 1, QImage::Format_RGB32);
  wide.fill(Qt::green);
  const std::string name = temp.Path("wide.png");
  ASSERT_TRUE(QImageWriter(QString::fromStdString(name), "png").write(wide));
  THdrImage image;
  FillMarker(image);
  TImageFileInfo info;
  EXPECT_FALSE(LoadImageFile(image, name, info));
  EXPECT_TRUE(IsMarker(image));
}

TEST_P(TBothPathsTest, FailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  const std::string name = temp.Path("keep.png");
  WriteBytes(name, "previous");
  THdrImage image;
  FillBytePattern(image, 4, 4, false);
  TImageFileInfo info;

  // Five saves fail, for these reasons: an unwritable format, an unwritable extension, an empty
  // image, a missing folder, and a target that is a folder.
  info.Format = 25;  // GIF: neither path writes it
  EXPECT_FALSE(SaveImageFile(image, name, info));
  info.Format = -1;
  EXPECT_FALSE(SaveImageFile(image, temp.Path("picture.gif"), info));
  THdrImage empty;
  info.Format = FIF_PNG;
  EXPECT_FALSE(SaveImageFile(empty, name, info));
  EXPECT_FALSE(SaveImageFile(image, temp.Path("missing/picture.png"), info));
  std::filesystem::create_directory(temp.Path("folder.png"));
  EXPECT_FALSE(SaveImageFile(image, temp.Path("folder.png"), info));

  EXPECT_EQ(FileBytes(name), "previous");
  // Only keep.png and the folder.png directory remain, so no temporary file was left.
  EXPECT_EQ(FileCount(temp.Folder()), 2);
}

TEST_P(TBothPathsTest, RealPictures) {
  struct Case { const char* file; int width, height, format; bool alpha, transparent; };
  // basn3p08 is a palette PNG with no alpha. The other two PNGs report alpha and do contain
  // transparent pixels.
  for (const Case& c : {Case{"png/tp1n3p08.png", 32, 32, FIF_PNG, true, true},
                        {"png/basn3p08.png", 32, 32, FIF_PNG, false, false},
                        {"png/basn6a16.png", 32, 32, FIF_PNG, true, true},
                        {"jpeg/Canon_40D.jpg", 100, 68, FIF_JPEG, false, false}}) {
    THdrImage image;
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(image, TestData(c.file), info)) << c.file;
    EXPECT_EQ(image.Width(), c.width) << c.file;
    EXPECT_EQ(image.Height(), c.height) << c.file;
    EXPECT_EQ(info.Format, c.format) << c.file;
    EXPECT_EQ(info.Alpha, c.alpha) << c.file;
    EXPECT_EQ(image.HasTransparency(), c.transparent) << c.file;
  }
}

INSTANTIATE_TEST_SUITE_P(ImageFile, TBothPathsTest, ::testing::Bool(), PathName);

// The format check is switched back on at the end so later tests start from the default.
TEST(ImageFile, FileMessageAndFormatCheckSwitch) {
  ClearFileMessage();
  EXPECT_FALSE(HasFileMessage());
  SetFileMessage("Unable to load image \"x\"");
  EXPECT_TRUE(HasFileMessage());
  EXPECT_EQ(LastFileMessage(), "Unable to load image \"x\"");
  ClearFileMessage();
  EXPECT_EQ(LastFileMessage(), "");
  EXPECT_TRUE(FormatCheckEnabled());
  SetFormatCheck(false);
  EXPECT_FALSE(FormatCheckEnabled());
  SetFormatCheck(true);
}

}  // namespace
