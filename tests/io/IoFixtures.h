#pragma once
// Fixtures of the image-file tests: the image library loaded or absent, and the format lists,
// file message and format check back at their defaults around every test.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "support/TestImages.h"

// Unloads the library and puts back every list text it or a test changed.
inline void ResetImageFiles() {
  StopImageLibrary();
  SetFilterEntry(feBitmap, DefaultBitmapEntry);
  SetFilterEntry(feJpeg, DefaultJpegEntry);
  SetFilterEntry(fePng, DefaultPngEntry);
  SetFilterEntry(feTiff, DefaultTiffEntry);
  SetOpenFilter("", true);
  SetSaveFilter("", true);
  SetTransparencyPatterns("", true);
  SetDefaultExtension(DefaultSaveExtension);
  ClearFileMessage();
  SetFormatCheck(true);
  SetKeepXmp(true);
  SetSaveAsSrgb(false);
}

// Runs with the library loaded when withLibrary, else through the toolkit.
inline void UseImageLibrary(bool withLibrary) {
  ResetImageFiles();
  if (withLibrary) {
    ASSERT_TRUE(StartImageLibrary()) << "the image library is not installed";
  }
}

class TLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { UseImageLibrary(true); }
  void TearDown() override { ResetImageFiles(); }
  TTempFolder temp;
};

class TToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { UseImageLibrary(false); }
  void TearDown() override { ResetImageFiles(); }
  TTempFolder temp;
};

// Parameter: the library is loaded.
class TBothPathsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseImageLibrary(GetParam()); }
  void TearDown() override { ResetImageFiles(); }
  TTempFolder temp;
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Library" : "Toolkit"; }


inline void WriteBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream(fileName, std::ios::binary) << bytes;
}

// The value a loader gives for a byte.
inline float ByteValue(int b) { return float(b / 255.0); }

// A picture whose every value is a whole number of 255ths, so 8-bit formats keep it exactly.
inline void FillBytePattern(THdrImage& image, int width, int height, bool withAlpha) {
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Row(y)[x] = {ByteValue((x * 37 + y) % 256), ByteValue((y * 53 + x) % 256), ByteValue((x * y + 11) % 256),
                         withAlpha ? ByteValue((x + y * 7) % 256) : 1.0f};
}

inline bool SamePixels(const THdrImage& a, const THdrImage& b, float tolerance = 0) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.IsEmpty() != b.IsEmpty()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const THdrPixel &p = a.Row(y)[x], &q = b.Row(y)[x];
      if (std::fabs(p.b - q.b) > tolerance || std::fabs(p.g - q.g) > tolerance || std::fabs(p.r - q.r) > tolerance ||
          std::fabs(p.a - q.a) > tolerance)
        return false;
    }
  return true;
}

// Two loads of one file gave the same picture and the same record of it.
inline void ExpectSameLoad(const THdrImage& image, const TImageFileInfo& info, const THdrImage& expectedImage,
                           const TImageFileInfo& expected, const std::string& file) {
  SCOPED_TRACE(file);
  EXPECT_EQ(FirstDifference(image, expectedImage), "");
  EXPECT_EQ(info.Format, expected.Format);
  EXPECT_EQ(info.Alpha, expected.Alpha);
  EXPECT_EQ(info.ResolutionX, expected.ResolutionX);
  EXPECT_EQ(info.ResolutionY, expected.ResolutionY);
  EXPECT_EQ(info.RangeKind, expected.RangeKind);
  EXPECT_EQ(info.Flags, expected.Flags);
  EXPECT_EQ(info.IccProfile, expected.IccProfile);
  EXPECT_TRUE(info.Metadata == expected.Metadata);
}
