// Loads and saves bit for bit against a plain sample-by-sample reading of the conversion rules:
// on real files and on a synthetic picture of every sample type the library delivers, in this
// process and through the load helper; saves compared as whole files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "io/IoFixtures.h"
#include "io/LibraryCodec.h"

namespace {

float Word(std::uint16_t s) { return float(s / 65535.0); }

// Picture row y of the bitmap as samples of type T.
template <class T>
const T* PictureRow(const TBmpFree& bitmap, int y) {
  return reinterpret_cast<const T*>(bitmap.ScanLine(int(bitmap.Height()) - 1 - y));
}

THdrPixel ReferencePixel(const TBmpFree& bitmap, int x, int y) {
  switch (bitmap.ImageType()) {
    case FIT_BITMAP: {
      const int n = int(bitmap.BitsPerPixel() / 8);
      const std::uint8_t* p = PictureRow<std::uint8_t>(bitmap, y) + x * n;
      return {float(p[0] / 255.0), float(p[1] / 255.0), float(p[2] / 255.0), n == 4 ? float(p[3] / 255.0) : 1};
    }
    case FIT_UINT16: {
      const float v = Word(PictureRow<std::uint16_t>(bitmap, y)[x]);
      return {v, v, v, 1};
    }
    case FIT_RGB16:
    case FIT_RGBA16: {
      const int n = bitmap.ImageType() == FIT_RGBA16 ? 4 : 3;
      const std::uint16_t* s = PictureRow<std::uint16_t>(bitmap, y) + x * n;
      return {Word(s[2]), Word(s[1]), Word(s[0]), n == 4 ? Word(s[3]) : 1};
    }
    case FIT_FLOAT: {
      const float v = PictureRow<float>(bitmap, y)[x];
      return {v, v, v, 1};
    }
    default: {
      const int n = bitmap.ImageType() == FIT_RGBAF ? 4 : 3;
      const float* s = PictureRow<float>(bitmap, y) + x * n;
      return {s[2], s[1], s[0], n == 4 ? s[3] : 1};
    }
  }
}

// The file as the rules read it from the library's bitmap.
void ReferenceLoad(const std::string& fileName, THdrImage& image) {
  const int format = FormatOfFile(fileName);
  TBmpFree bitmap;
  if (!bitmap.Load(format, fileName, format == FIF_JPEG ? JPEG_EXIFROTATE : 0)) return;
  if (bitmap.ImageType() == FIT_BITMAP && bitmap.BitsPerPixel() < 24) {
    EXPECT_TRUE(bitmap.IsTransparent() ? bitmap.ConvertTo32() : bitmap.ConvertTo24());
  }
  image.SetSize(std::uint16_t(bitmap.Width()), std::uint16_t(bitmap.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.Row(y)[x] = ReferencePixel(bitmap, x, y);
}

// Samples that reach every corner of a type: odd widths leave a tail after whole vectors.
constexpr int SynthWidth = 37, SynthHeight = 5;

float FloatSample(int i) {
  static const float special[] = {0.0f,  -0.0f, 1.0f,    -1.5f, 4.0e4f, std::numeric_limits<float>::quiet_NaN(),
                                  INFINITY, -INFINITY, 1e-40f, 0.5f / 255, 0.999999f, 1.0000001f};
  constexpr int specials = int(sizeof special / sizeof special[0]);
  return i % 3 == 0 ? special[(i / 3) % specials] : float((i * 2654435761u) % 100000) / 30000.0f - 0.5f;
}

void FillSamples(TBmpFree& bitmap) {
  const unsigned rowBytes = bitmap.Width() * bitmap.BitsPerPixel() / 8;
  for (int y = 0; y < int(bitmap.Height()); ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    const bool floats = bitmap.ImageType() >= FIT_FLOAT && bitmap.ImageType() != FIT_RGB16 &&
                        bitmap.ImageType() != FIT_RGBA16;
    if (floats)
      for (unsigned i = 0; i < rowBytes / 4; ++i) reinterpret_cast<float*>(row)[i] = FloatSample(int(i + y * 131));
    else
      for (unsigned i = 0; i < rowBytes; ++i) row[i] = std::uint8_t((i * 97 + unsigned(y) * 61 + i * i) & 0xFF);
  }
}

struct TSynthCase {
  const char* name;
  int format, imageType, bitsPerPixel, flags;
};

// A file of every sample type a TIFF or an EXR holds, written by the library itself.
const TSynthCase SynthCases[] = {
    {"bgr8.tif", FIF_TIFF, FIT_BITMAP, 24, 0},   {"bgra8.tif", FIF_TIFF, FIT_BITMAP, 32, 0},
    {"grey16.tif", FIF_TIFF, FIT_UINT16, 16, 0}, {"rgb16.tif", FIF_TIFF, FIT_RGB16, 48, 0},
    {"rgba16.tif", FIF_TIFF, FIT_RGBA16, 64, 0}, {"greyf.tif", FIF_TIFF, FIT_FLOAT, 32, 0},
    {"rgbf.tif", FIF_TIFF, FIT_RGBF, 96, 0},     {"rgbaf.tif", FIF_TIFF, FIT_RGBAF, 128, 0},
    {"rgbf.exr", FIF_EXR, FIT_RGBF, 96, 1},      {"rgbaf.exr", FIF_EXR, FIT_RGBAF, 128, 1},
    {"rgbah.exr", FIF_EXR, FIT_RGBAF, 128, 0},   {"bgr8.png", FIF_PNG, FIT_BITMAP, 24, 0},
};

const char* RealFiles[] = {"jpeg/Canon_40D.jpg",   "jpeg/landscape_6.jpg", "png/basn2c08.png",     "png/basn6a16.png",
                           "png/basn2c16.png",     "png/basn0g16.png",     "png/tp1n3p08.png",     "png/basn3p08.png",
                           "exr/Desk.exr",         "exr/GammaChart.exr",   "exr/BrightRingsNanInf.exr"};

class TExactConversionTest : public TLibraryTest {
 protected:
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const char* real : RealFiles) files.push_back(TestData(real));
    for (const TSynthCase& c : SynthCases) {
      TBmpFree bitmap(c.imageType, SynthWidth, SynthHeight, c.bitsPerPixel);
      FillSamples(bitmap);
      files.push_back(temp.Path(c.name));
      EXPECT_TRUE(bitmap.Save(c.format, files.back(), c.flags)) << c.name;
    }
    return files;
  }
};

TEST_F(TExactConversionTest, LoadsGiveTheRulesValuesBitForBit) {
  for (const std::string& file : Files()) {
    THdrImage expected;
    ReferenceLoad(file, expected);
    ASSERT_FALSE(expected.IsEmpty()) << file;
    THdrImage inProcess, guarded;
    TImageFileInfo info;
    ASSERT_TRUE(DecodeImageFile(inProcess, file, info)) << file;
    EXPECT_EQ(FirstDifference(inProcess, expected), "") << file;
    info = {};
    ASSERT_TRUE(LoadImageFile(guarded, file, info)) << file;
    EXPECT_EQ(FirstDifference(guarded, expected), "") << file;
  }
}

// Values on both sides of every rounding point and beyond the ends, NaN and infinities.
void FillSaveProbe(THdrImage& image) {
  image.SetSize(SynthWidth, 23);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const int i = y * image.Width() + x;
      const float half = (float(i % 256) + 0.5f) / 255.0f;
      const float nudged = i % 2 ? std::nextafter(half, 2.0f) : std::nextafter(half, -1.0f);
      image.Row(y)[x] = {i % 5 == 0 ? half : nudged, FloatSample(i), FloatSample(i + 7) * 3, FloatSample(i + 2)};
    }
}

// What the rules put in the library's bitmap, saved by the library with the same settings.
bool SaveReference(const THdrImage& image, const TImageFileInfo& info, const std::string& fileName) {
  const bool floats = info.Format == FIF_EXR || info.Format == FIF_HDR;
  const bool alpha = info.Alpha && info.Format != FIF_JPEG && info.Format != FIF_HDR;
  const int samples = alpha ? 4 : 3;
  TBmpFree bitmap(floats ? (alpha ? FIT_RGBAF : FIT_RGBF) : FIT_BITMAP, image.Width(), image.Height(),
                  samples * (floats ? 32 : 8));
  const float gamma = info.RangeKind != rkStandard ? 1.0f : 2.2f;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const THdrPixel& p = image.Row(y)[x];
      std::uint8_t* line = bitmap.ScanLine(image.Height() - 1 - y);
      if (floats) {
        float* s = reinterpret_cast<float*>(line) + x * samples;
        s[0] = Power(p.r, gamma), s[1] = Power(p.g, gamma), s[2] = Power(p.b, gamma);
        if (alpha) s[3] = p.a;
      } else {
        std::uint8_t* s = line + x * samples;
        s[0] = FloatToByte(p.b), s[1] = FloatToByte(p.g), s[2] = FloatToByte(p.r);
        if (alpha) s[3] = FloatToByte(p.a);
      }
    }
  bitmap.SetDotsPerCmX(float(info.ResolutionX / 2.54));
  bitmap.SetDotsPerCmY(float(info.ResolutionY / 2.54));
  return bitmap.Save(info.Format, fileName, info.Flags);
}

TEST_F(TExactConversionTest, SavesWriteTheRulesValuesByteForByte) {
  struct Case { int format; const char* extension; bool alpha; std::uint8_t rangeKind; int flags; };
  const Case cases[] = {{FIF_BMP, ".bmp", false, rkStandard, 0},
                        {FIF_BMP, ".bmp", true, rkStandard, 0},
                        {FIF_PNG, ".png", true, rkStandard, 0},
                        {FIF_JPEG, ".jpg", true, rkStandard, JPEG_QUALITYSUPERB | JPEG_OPTIMIZE},
                        {FIF_TIFF, ".tif", false, rkStandard, 0},
                        {FIF_TIFF, ".tif", true, rkStandard, 0},
                        {FIF_EXR, ".exr", false, rkStandard, 1},
                        {FIF_EXR, ".exr", true, rkHighDynamicRange, 1},
                        {FIF_EXR, ".exr", true, rkHighPrecision, 0},
                        {FIF_HDR, ".hdr", true, rkHighDynamicRange, 0}};
  THdrImage image;
  FillSaveProbe(image);
  int n = 0;
  for (const Case& c : cases) {
    TImageFileInfo info;
    info.Format = c.format;
    info.Alpha = c.alpha;
    info.RangeKind = c.rangeKind;
    info.Flags = c.flags;
    info.ResolutionX = info.ResolutionY = 150;
    const std::string name = temp.Path("saved" + std::to_string(n) + c.extension);
    const std::string reference = temp.Path("reference" + std::to_string(n++) + c.extension);
    ASSERT_TRUE(SaveReference(image, info, reference)) << reference;
    ASSERT_TRUE(SaveWithLibrary(image, name, info)) << name;
    EXPECT_EQ(FileBytes(name), FileBytes(reference)) << name;
  }
}

}  // namespace
