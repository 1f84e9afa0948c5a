// The load helper's walls change nothing for real files of any format, decoded through every
// path: behind the walls, without them, and in this process.

#include <gtest/gtest.h>

#include <filesystem>

#include "io/GuardedLoad.h"
#include "io/IoFixtures.h"
#include "io/LoadHelper.h"

namespace {

// Every file in the shared and the own test data, whatever its format.
std::vector<std::string> RealFiles() {
  std::vector<std::string> files;
  for (const std::string& folder :
       {TestData("jpeg"), TestData("png"), TestData("exr"), OwnTestData(""), OwnTestData("modern")})
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && extension != ".md" && extension != ".icc" && extension != ".xmp" &&
          extension != "")
        files.push_back(entry.path().string());
    }
  return files;
}

// A GIF of 1 x 1 pixels with a transparent colour: nothing here writes GIFs.
const std::string TinyGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

struct TWrittenCase {
  const char* name;
  int format, imageType, bitsPerPixel;
};

// The formats the library reads that no shared file shows, written by the library itself.
const TWrittenCase WrittenCases[] = {
    {"rgb8.tif", FIF_TIFF, FIT_BITMAP, 24}, {"rgb16.tif", FIF_TIFF, FIT_RGB16, 48},
    {"rgbf.tif", FIF_TIFF, FIT_RGBF, 96},   {"rgbf.hdr", FIF_HDR, FIT_RGBF, 96},
    {"rgb8.psd", 20, FIT_BITMAP, 24},       {"rgb8.webp", 35, FIT_BITMAP, 24},
    {"rgb8.bmp", FIF_BMP, FIT_BITMAP, 24},  {"rgb8.tga", 17, FIT_BITMAP, 24},
    {"rgb8.ppm", 15, FIT_BITMAP, 24},       {"rgbf.pfm", 32, FIT_RGBF, 96},
};

void FillBitmap(TBmpFree& bitmap) {
  const unsigned bytes = bitmap.Width() * bitmap.BitsPerPixel() / 8;
  for (int y = 0; y < int(bitmap.Height()); ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    if (bitmap.ImageType() == FIT_RGBF)
      for (unsigned i = 0; i < bytes / 4; ++i) reinterpret_cast<float*>(row)[i] = float((i * 7 + unsigned(y)) % 23) / 7;
    else
      for (unsigned i = 0; i < bytes; ++i) row[i] = std::uint8_t(i * 97 + unsigned(y) * 61);
  }
}

class TSandboxedLoadTest : public TBothPathsTest {
 protected:
  void TearDown() override {
    SetDecoderSandbox(true);
    TBothPathsTest::TearDown();
  }
  std::vector<std::string> Files() {
    std::vector<std::string> files = RealFiles();
    WriteBytes(temp.Path("tiny.gif"), TinyGif);
    files.push_back(temp.Path("tiny.gif"));
    if (!GetParam()) return files;
    for (const TWrittenCase& c : WrittenCases) {
      TBmpFree bitmap(c.imageType, 37, 5, c.bitsPerPixel);
      FillBitmap(bitmap);
      files.push_back(temp.Path(c.name));
      EXPECT_TRUE(bitmap.Save(c.format, files.back(), 0)) << c.name;
    }
    return files;
  }
};

TEST_P(TSandboxedLoadTest, EveryFileLoadsTheSameBehindTheWallsAsWithoutThem) {
  if (!HelperSandboxWorks()) GTEST_SKIP() << "the helper raises no walls under the sanitizer";
  const std::vector<std::string> files = Files();
  int loaded = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    THdrImage walled, open, direct;
    TImageFileInfo walledInfo, openInfo, directInfo;
    SetDecoderSandbox(true);
    const bool walledLoad = LoadImageFile(walled, file, walledInfo);
    EXPECT_EQ(LoadFailureReason(), "");
    SetDecoderSandbox(false);
    ASSERT_EQ(LoadImageFile(open, file, openInfo), walledLoad);
    ASSERT_EQ(DecodeImageFile(direct, file, directInfo), walledLoad);
    if (!walledLoad) continue;
    ++loaded;
    ExpectSameLoad(walled, walledInfo, open, openInfo, file);
    ExpectSameLoad(walled, walledInfo, direct, directInfo, file);
  }
  // The damaged files, and on the toolkit's path the formats it lacks, fail on every path alike.
  EXPECT_GT(loaded, int(files.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, TSandboxedLoadTest, ::testing::Bool(), PathName);

}  // namespace
