// The editor's own signature table against the image library's identification by content,
// which only the load helper runs now.

#include <gtest/gtest.h>

#include <filesystem>

#include "io/FileSignatures.h"
#include "io/IoFixtures.h"
#include "io/ModernCodec.h"

namespace {

using TFileSignaturesTest = TLibraryTest;

// Files of the formats the library writes, under a name that says nothing.
const struct {
  int format, imageType, bitsPerPixel;
} Written[] = {{FIF_BMP, FIT_BITMAP, 24}, {FIF_TIFF, FIT_RGB16, 48}, {FIF_HDR, FIT_RGBF, 96}, {35, FIT_BITMAP, 24},
               {15, FIT_BITMAP, 24},      {32, FIT_RGBF, 96},        {FIF_EXR, FIT_RGBF, 96}, {14, FIT_BITMAP, 24},
               {FIF_PNG, FIT_BITMAP, 32}, {FIF_JPEG, FIT_BITMAP, 24}};

TEST_F(TFileSignaturesTest, TheTableNamesWhatTheLibraryFindsInTheContent) {
  std::vector<std::string> files;
  for (const char* folder : {"jpeg", "png", "exr"})
    for (const auto& entry : std::filesystem::directory_iterator(TestData(folder)))
      if (entry.path().extension() != "" && entry.path().extension() != ".md") files.push_back(entry.path().string());
  // The library's own Photoshop writer leaks; a header of one pixel written here shows the signature.
  files.push_back(temp.Path("photoshop.dat"));
  WriteBytes(files.back(),
             std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\1\0\0\0\1\0\x08\0\3", 26) + std::string(14, '\0') + "abc");
  int n = 0;
  for (const auto& w : Written) {
    files.push_back(temp.Path("written" + std::to_string(n++) + ".dat"));
    TBmpFree bitmap(w.imageType, 16, 8, w.bitsPerPixel);
    ASSERT_TRUE(bitmap.Save(w.format, files.back(), 0)) << w.format;
  }
  for (const std::string& file : files) {
    const int byLibrary = FreeImage().GetFileType(file.c_str(), 0);
    if (byLibrary == FIF_UNKNOWN) continue;  // a damaged file
    EXPECT_EQ(SignatureFormatOfFile(file), byLibrary) << file;
    EXPECT_TRUE(CanOpenFile(file)) << file;
  }
  EXPECT_EQ(SignatureFormatOfFile(temp.Path("photoshop.dat")), 20);
}

TEST(FileSignatures, ShortOrForeignBytesNameNoFormat) {
  const struct {
    std::string bytes;
    int format;
  } cases[] = {{"GIF89a", 25},
               {"GIF8", FIF_UNKNOWN},
               {std::string("\x89PNG\r\n\x1A", 7), FIF_UNKNOWN},
               {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), 35},
               {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), FIF_UNKNOWN},
               {std::string("II*\0\x10\0\0\0CR\x02\0", 12), FIF_RAW},
               {std::string("II*\0\x08\0\0\0", 8), FIF_TIFF},
               {std::string("\0\0\0\x0C"
                            "JXL \r\n\x87\n",
                            12),
                FIF_JXL},
               {"a plain text", FIF_UNKNOWN},
               {"", FIF_UNKNOWN}};
  for (const auto& c : cases)
    EXPECT_EQ(SignatureFormatOf(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.format)
        << c.bytes;
}

TEST_F(TFileSignaturesTest, ContentWithoutASignatureGoesByTheName) {
  WriteBytes(temp.Path("text.dat"), "not a picture");
  WriteBytes(temp.Path("text.tga"), "not a picture either");
  EXPECT_FALSE(CanOpenFile(temp.Path("text.dat")));
  EXPECT_TRUE(CanOpenFile(temp.Path("text.tga")));  // Targa has no signature: the helper decides
}

}  // namespace
