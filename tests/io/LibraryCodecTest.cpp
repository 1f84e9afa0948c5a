/*
 * Checks loading and saving through the image library path. It covers which range kind, alpha and
 * resolution a file reports, that 16-bit and float samples keep their values, and that files
 * written by this path and by the toolkit path read back the same. It also checks which depths and
 * formats each writer produces. FactsOf reopens a written file with the library directly, so a
 * test can check what the file holds apart from the loader under test. Failed loads must leave the
 * target image untouched, and a save with Format -1 picks the format from the extension and writes
 * its choice back into the info.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "io/IoFixtures.h"
#include "io/LibraryCodec.h"
#include "io/ToolkitCodec.h"

namespace {

// What the library itself sees in a written file.
struct TFileFacts {
  int imageType = 0;
  unsigned bitsPerPixel = 0;
  // Dots per metre, rounded from the library's dots per centimetre; every field stays 0 when the
  // file cannot be loaded.
  unsigned dotsPerMeter = 0;
};

// Loads with the format FormatOfFile gives and returns an all-zero record on failure, so a
// comparison with an expected type fails instead of reading a bad bitmap. Dots per metre are dots
// per centimetre times 100, rounded: 78.74 per cm gives 7874.
TFileFacts FactsOf(const std::string& fileName) {
  TBmpFree bitmap;
  if (!bitmap.Load(FormatOfFile(fileName), fileName, 0)) return {};
  return {bitmap.ImageType(), bitmap.BitsPerPixel(), unsigned(std::lrint(bitmap.DotsPerCmX() * 100))};
}

// True only when every pixel has equal blue, green and red and an alpha of exactly 1; an empty
// image counts as grey.
bool AllGrey(const THdrImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const THdrPixel& p = image.Row(y)[x];
      if (p.b != p.g || p.g != p.r || p.a != 1) return false;
    }
  return true;
}

// Some value of the picture is not a whole number of 255ths: more than 8 bits survived.
bool HasFinerThanByteValues(const THdrImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      // Only green is checked. A 16-bit sample of 1000 gives 1000/65535*255 ≈ 3.891, which is
      // 0.109 from a whole number, so it counts; an 8-bit sample lands within float error of a
      // whole number and does not.
      const float v = image.Row(y)[x].g * 255;
      if (std::fabs(v - std::nearbyint(v)) > 0.01f) return true;
    }
  return false;
}

void Load(const std::string& fileName, THdrImage& image, TImageFileInfo& info) {
  // Cleared first so that fields set while loading an earlier case in a loop cannot pass for this
  // file's. EXPECT rather than ASSERT lets the remaining cases still run.
  info = {};
  EXPECT_TRUE(LoadWithLibrary(image, TImageSource(fileName), info)) << fileName;
}

TEST_F(TLibraryTest, RangeKindAndAlphaOfRealFiles) {
  struct Case { const char* file; int rangeKind; bool alpha; };
  // Every file must report no flags and 72 ppi. 8-bit PNGs are standard and 16-bit ones high
  // precision, while the two EXR kinds differ by file, so the kind follows the content and not
  // only the format.
  for (const Case& c : {Case{"png/basn2c16.png", rkHighPrecision, false},
                        {"png/basn0g16.png", rkHighPrecision, false},
                        {"png/basn6a16.png", rkHighPrecision, true},
                        {"png/basn2c08.png", rkStandard, false},
                        {"png/tp1n3p08.png", rkStandard, true},
                        {"png/tbrn2c08.png", rkStandard, true},
                        {"exr/GammaChart.exr", rkHighPrecision, false},
                        {"exr/Desk.exr", rkHighDynamicRange, true},
                        {"exr/BrightRingsNanInf.exr", rkHighDynamicRange, false}}) {
    TImageFileInfo info;
    THdrImage image;
    Load(TestData(c.file), image, info);
    EXPECT_EQ(info.RangeKind, c.rangeKind) << c.file;
    EXPECT_EQ(info.Alpha, c.alpha) << c.file;
    EXPECT_EQ(info.Flags, 0) << c.file;
    EXPECT_EQ(info.ResolutionX, 72.0f) << c.file;
  }
}

TEST_F(TLibraryTest, SixteenBitSamplesKeepTheirPrecision) {
  TImageFileInfo info;
  THdrImage grey;
  Load(TestData("png/basn0g16.png"), grey, info);
  // The 16-bit grey file must come through grey and opaque, with values between 255ths that an
  // 8-bit path would have rounded away.
  EXPECT_TRUE(AllGrey(grey));
  EXPECT_TRUE(HasFinerThanByteValues(grey));
  THdrImage colour;
  Load(TestData("png/basn2c16.png"), colour, info);
  EXPECT_TRUE(HasFinerThanByteValues(colour));
}

// Each path reads what the other wrote: a mistake shared by a writer and a reader of one path
// (a flipped picture, swapped channels) shows here.
TEST_F(TLibraryTest, PathsReadEachOthersFiles) {
  // The toolkit reads TIFF premultiplied, so alpha is tried with PNG only.
  struct Case { const char* extension; bool alpha; };
  for (const Case& c : {Case{".png", true}, {".tif", false}, {".bmp", false}}) {
    THdrImage image, byToolkit, byLibrary;
    FillBytePattern(image, 19, 11, c.alpha);
    TImageFileInfo info, read;
    // -1 lets the save choose the format by extension. The save writes its choice back into info,
    // which is why it is reset before the toolkit save below.
    info.Format = -1;
    info.Alpha = c.alpha;
    const std::string fromLibrary = temp.Path(std::string("library") + c.extension);
    const std::string fromToolkit = temp.Path(std::string("toolkit") + c.extension);
    ASSERT_TRUE(SaveWithLibrary(image, fromLibrary, info)) << c.extension;
    ASSERT_TRUE(LoadWithToolkit(byToolkit, TImageSource(fromLibrary), read)) << c.extension;
    info.Format = -1;
    ASSERT_TRUE(SaveWithToolkit(image, fromToolkit, info)) << c.extension;
    ASSERT_TRUE(LoadWithLibrary(byLibrary, TImageSource(fromToolkit), read)) << c.extension;
    // Each reader's result is compared with the source, not with the other reader, so a fault in
    // either writer-reader pair still shows.
    EXPECT_TRUE(SamePixels(byToolkit, image)) << c.extension;
    EXPECT_TRUE(SamePixels(byLibrary, image)) << c.extension;
  }
}

// 16-bit PNGs of known samples, written by the toolkit.
TEST_F(TLibraryTest, SixteenBitSamplesBecomeExactFractions) {
  struct Case { QImage::Format format; bool alpha; int imageType; };
  // The QImage format decides the PNG depth the toolkit writes. FactsOf confirms the library sees
  // the expected 16-bit type before any pixels are compared.
  for (const Case& c : {Case{QImage::Format_RGBA64, true, FIT_RGBA16}, {QImage::Format_RGBX64, false, FIT_RGB16},
                        {QImage::Format_Grayscale16, false, FIT_UINT16}}) {
    QImage picture(2, 1, c.format);
    picture.setPixelColor(0, 0, QColor::fromRgba64(1000, 30000, 65535, 20000));
    picture.setPixelColor(1, 0, QColor::fromRgba64(12345, 12345, 12345, 65535));
    const std::string name = temp.Path("sixteen.png");
    ASSERT_TRUE(QImageWriter(QString::fromStdString(name), "png").write(picture));
    ASSERT_EQ(FactsOf(name).imageType, c.imageType);

    THdrImage image;
    TImageFileInfo info;
    Load(name, image, info);
    EXPECT_EQ(info.RangeKind, rkHighPrecision);
    EXPECT_EQ(info.Alpha, c.alpha);
    for (int x = 0; x < 2; ++x) {
      // Expected values come from the picture itself because the grey format turns the first
      // colour into one grey level. Each loaded value must equal sample/65535 exactly, e.g. 30000
      // → 0.457771.
      const QRgba64 s = picture.pixelColor(x, 0).rgba64();
      const THdrPixel& p = image.Row(0)[x];
      EXPECT_EQ(p.r, float(s.red() / 65535.0)) << c.imageType;
      EXPECT_EQ(p.g, float(s.green() / 65535.0)) << c.imageType;
      EXPECT_EQ(p.b, float(s.blue() / 65535.0)) << c.imageType;
      // When the file has no alpha, the loaded alpha must be exactly 1 whatever alpha was set in
      // the source.
      EXPECT_EQ(p.a, c.alpha ? float(s.alpha() / 65535.0) : 1.0f) << c.imageType;
    }
  }
}

TEST_F(TLibraryTest, FloatSamplesAreRedGreenBlueAlpha) {
  // 128 bits per pixel means four 32-bit floats, taken here to lie in memory as red, green, blue,
  // alpha.
  TBmpFree bitmap(FIT_RGBAF, 1, 1, 128);
  const float samples[4] = {0.25f, 2.5f, -1.0f, 0.75f};
  std::memcpy(bitmap.ScanLine(0), samples, sizeof samples);
  ASSERT_TRUE(bitmap.Save(FIF_EXR, temp.Path("rgba.exr"), 1 /* full floats */));
  THdrImage image, written;
  TImageFileInfo info;
  Load(temp.Path("rgba.exr"), image, info);
  const THdrPixel& p = image.Row(0)[0];
  // 2.5 and -1 come back unchanged: the loader does not clamp floats to 0..1.
  EXPECT_EQ(p.r, 0.25f);
  EXPECT_EQ(p.g, 2.5f);
  EXPECT_EQ(p.b, -1.0f);
  EXPECT_EQ(p.a, 0.75f);

  info.Format = FIF_EXR;
  info.RangeKind = rkHighDynamicRange;
  info.Alpha = true;
  // Flags 1 asks for full floats so the exact comparisons below hold. As high dynamic range, the
  // -1 blue is written as 0 while 2.5 is kept.
  info.Flags = 1;
  ASSERT_TRUE(SaveWithLibrary(image, temp.Path("again.exr"), info));
  TBmpFree again;
  ASSERT_TRUE(again.Load(FIF_EXR, temp.Path("again.exr"), 0));
  const float* s = reinterpret_cast<const float*>(again.ScanLine(0));
  EXPECT_EQ(s[0], 0.25f);
  EXPECT_EQ(s[1], 2.5f);
  EXPECT_EQ(s[2], 0.0f);
  EXPECT_EQ(s[3], 0.75f);
}

TEST_F(TLibraryTest, OneFloatChannelIsGrey) {
  // One 32-bit float per pixel; 4.0 lies above 1, so the load must report high dynamic range.
  TBmpFree bitmap(FIT_FLOAT, 2, 1, 32);
  const float samples[2] = {4.0f, 0.5f};
  std::memcpy(bitmap.ScanLine(0), samples, sizeof samples);
  ASSERT_TRUE(bitmap.Save(FIF_TIFF, temp.Path("grey.tif"), 0));
  THdrImage image;
  TImageFileInfo info;
  Load(temp.Path("grey.tif"), image, info);
  // The single value is copied into all three colour channels.
  EXPECT_TRUE(SameColor(image.Row(0)[0], Px(4, 4, 4)));
  EXPECT_TRUE(SameColor(image.Row(0)[1], Px(0.5f, 0.5f, 0.5f)));
  EXPECT_EQ(info.RangeKind, rkHighDynamicRange);
}

TEST_F(TLibraryTest, FloatValuesAreTakenAsTheyAre) {
  TImageFileInfo info;
  THdrImage desk;
  Load(TestData("exr/Desk.exr"), desk, info);
  float low = 0, high = 0;
  // Desk holds values below 0 and above 100, which must survive the load unclamped.
  desk.GetMinMax(desk.BoundsRect(), low, high);
  EXPECT_LT(low, 0);
  EXPECT_GT(high, 100);

  THdrImage rings;
  Load(TestData("exr/BrightRingsNanInf.exr"), rings, info);
  int nan = 0, inf = 0;
  for (int y = 0; y < rings.Height(); ++y)
    for (int x = 0; x < rings.Width(); ++x) {
      // NaN and infinite values are counted in green only and must survive as well.
      nan += std::isnan(rings.Row(y)[x].g);
      inf += std::isinf(rings.Row(y)[x].g);
    }
  EXPECT_GT(nan, 0);
  EXPECT_GT(inf, 0);
}

TEST_F(TLibraryTest, PaletteIsWidenedByItsTransparency) {
  TImageFileInfo info;
  THdrImage transparent;
  Load(TestData("png/tp1n3p08.png"), transparent, info);
  // A palette with a transparency entry turns into a picture with alpha; the same kind of palette
  // file without one stays opaque.
  EXPECT_TRUE(info.Alpha);
  EXPECT_TRUE(transparent.HasTransparency());
  THdrImage opaque;
  Load(TestData("png/basn3p08.png"), opaque, info);
  EXPECT_FALSE(info.Alpha);
  EXPECT_FALSE(opaque.HasTransparency());
}

TEST_F(TLibraryTest, UnreadableFilesFailAndLeaveTheImage) {
  // A TIFF of double floats is written with the library itself, so the loader meets a sample type
  // it must refuse.
  TBmpFree unsupported(7 /* FIT_DOUBLE */, 4, 4, 64);
  ASSERT_TRUE(unsupported.Save(FIF_TIFF, temp.Path("doubles.tif"), 0));
  WriteBytes(temp.Path("text.png"), "no picture here");
  for (const std::string& name : {TestData("exr/damaged-1.exr"), TestData("png/basn2c08.bmp"), temp.Path("doubles.tif"),
                                  temp.Path("text.png"), temp.Path("unknown.xyz")}) {
    // Before each attempt the target is 2×2 with blue 1. After the failed load its width and a
    // pixel must be unchanged, so a failure never half-fills the caller's image.
    THdrImage image(2, 2);
    image.FillRect(image.BoundsRect(), Px(1, 0, 0));
    TImageFileInfo info;
    EXPECT_FALSE(LoadWithLibrary(image, TImageSource(name), info)) << name;
    EXPECT_EQ(image.Width(), 2) << name;
    EXPECT_EQ(image.Row(1)[1].b, 1) << name;
  }
}

TEST_F(TLibraryTest, ContentThatDisagreesWithTheExtensionLeavesAMessage) {
  const std::string name = temp.Path("photo.png");
  // JPEG bytes under a .png name still load by their content, record JPEG with the rotation flag,
  // and leave a message naming the right format.
  WriteBytes(name, FileBytes(TestData("jpeg/Canon_40D.jpg")));
  TImageFileInfo info;
  THdrImage image;
  ASSERT_TRUE(LoadImageFile(image, name, info));
  EXPECT_EQ(info.Format, FIF_JPEG);
  EXPECT_EQ(info.Flags, JPEG_EXIFROTATE);
  EXPECT_EQ(LastFileMessage(), "File format does not check with file extention.\rCorrect image format is \"" +
                                   FormatDescription(FIF_JPEG) + "\"");

  // Cleared so that HasFileMessage reports only what the following loads leave. With the check
  // off, neither the misnamed file nor the correctly named one leaves a message.
  ClearFileMessage();
  SetFormatCheck(false);
  info = {};
  ASSERT_TRUE(LoadImageFile(image, name, info));
  EXPECT_FALSE(HasFileMessage());
  info = {};
  ASSERT_TRUE(LoadImageFile(image, TestData("jpeg/Canon_40D.jpg"), info));
  EXPECT_FALSE(HasFileMessage());
}

TEST_F(TLibraryTest, JpegIsTurnedUpright) {
  TImageFileInfo info;
  THdrImage image;
  // The rotation flag applies the file's orientation on load, so the picture arrives 600 wide and
  // 450 high.
  Load(TestData("jpeg/landscape_6.jpg"), image, info);
  EXPECT_EQ(image.Width(), 600);
  EXPECT_EQ(image.Height(), 450);
}

TEST_F(TLibraryTest, ResolutionTravelsInDotsPerMetre) {
  struct Case { float savedPpi; unsigned dotsPerMeter; float loadedPpi; };
  // Dots per metre are ppi / 0.0254 rounded: 200 → 7874.0 → 7874, 72 → 2834.6 → 2835, 96 → 3779.5
  // → 3780. 150.02 → 5906.3 → 5906 reads back as exactly 150, so a fraction of a ppi is lost on
  // the way.
  for (const Case& c : {Case{200, 7874, 200.0f}, {72, 2835, 72.0f}, {96, 3780, 96.0f}, {300, 11811, 300.0f},
                        {150.02f, 5906, 150.0f}}) {
    THdrImage image(2, 2), loaded;
    TImageFileInfo info;
    info.Format = FIF_PNG;
    info.ResolutionX = info.ResolutionY = c.savedPpi;
    const std::string name = temp.Path("dpi.png");
    ASSERT_TRUE(SaveWithLibrary(image, name, info));
    EXPECT_EQ(FactsOf(name).dotsPerMeter, c.dotsPerMeter) << c.savedPpi;
    TImageFileInfo read;
    ASSERT_TRUE(LoadWithLibrary(loaded, TImageSource(name), read));
    EXPECT_EQ(read.ResolutionX, c.loadedPpi) << c.savedPpi;
    EXPECT_EQ(read.ResolutionY, c.loadedPpi) << c.savedPpi;
  }
}

TEST_F(TLibraryTest, EightBitWriterDepths) {
  struct Case { int format; const char* name; bool alpha; unsigned bitsPerPixel; };
  // JPEG drops alpha even when it is requested, giving 24 bits, while PNG and TIFF keep it at 32.
  // Every writer here produces 8-bit samples (FIT_BITMAP).
  for (const Case& c : {Case{FIF_PNG, "a.png", true, 32}, {FIF_PNG, "b.png", false, 24}, {FIF_JPEG, "c.jpg", true, 24},
                        {FIF_TIFF, "d.tif", true, 32}, {FIF_BMP, "e.bmp", false, 24}}) {
    THdrImage image;
    FillBytePattern(image, 8, 8, true);
    TImageFileInfo info;
    info.Format = c.format;
    info.Alpha = c.alpha;
    ASSERT_TRUE(SaveWithLibrary(image, temp.Path(c.name), info)) << c.name;
    const TFileFacts facts = FactsOf(temp.Path(c.name));
    EXPECT_EQ(facts.imageType, FIT_BITMAP) << c.name;
    EXPECT_EQ(facts.bitsPerPixel, c.bitsPerPixel) << c.name;
  }
}

TEST_F(TLibraryTest, TiffKeepsColoursUnderTransparency) {
  THdrImage image, loaded;
  FillBytePattern(image, 37, 23, true);
  TImageFileInfo info;
  info.Format = -1;
  info.Alpha = true;
  ASSERT_TRUE(SaveWithLibrary(image, temp.Path("a.tif"), info));
  // -1 was resolved from the .tif extension and written back into info.
  EXPECT_EQ(info.Format, FIF_TIFF);
  TImageFileInfo read;
  ASSERT_TRUE(LoadWithLibrary(loaded, TImageSource(temp.Path("a.tif")), read));
  EXPECT_TRUE(read.Alpha);
  // The comparison includes pixels with alpha below 1, so colours under transparency must not be
  // premultiplied away.
  EXPECT_TRUE(SamePixels(image, loaded));
}

// Saving as EXR, then loading: what the file holds, as floats.
class TExrTest : public TLibraryTest {
 protected:
  // Saves as EXR and checks the gamma the save recorded in info: 2.2 for standard pictures, 1
  // otherwise. It checks that the file holds RGBA or RGB floats according to the alpha request,
  // then loads it back. EXPECT is used so a failed step still lets the caller make its own checks.
  void SaveAndLoad(const THdrImage& image, std::uint8_t rangeKind, bool alpha, THdrImage& loaded,
                   TImageFileInfo& read) {
    TImageFileInfo info;
    info.Format = FIF_EXR;
    info.RangeKind = rangeKind;
    info.Alpha = alpha;
    EXPECT_TRUE(SaveWithLibrary(image, temp.Path("f.exr"), info));
    EXPECT_FLOAT_EQ(info.Gamma, rangeKind == rkStandard ? 2.2f : 1.0f);
    EXPECT_EQ(FactsOf(temp.Path("f.exr")).imageType, alpha ? FIT_RGBAF : FIT_RGBF);
    EXPECT_TRUE(LoadWithLibrary(loaded, TImageSource(temp.Path("f.exr")), read));
  }
};

// The library writes EXR as half floats: three significant decimals.
void ExpectHalfEqual(float actual, float expected) {
  // The tolerance is 0.1% of the expected value plus 1e-4 for values near zero: 100 allows 0.1001
  // and 0.25 allows 0.00035.
  EXPECT_NEAR(actual, expected, std::fabs(expected) / 1000 + 1e-4f);
}

TEST_F(TExrTest, StandardPicturesAreWrittenWithGamma) {
  THdrImage image;
  image.SetSize(2, 1);
  image.Row(0)[0] = {0.5f, 0.25f, 1.0f, 0.5f};
  image.Row(0)[1] = {0.0f, 0.75f, 0.1f, 1.0f};
  TImageFileInfo read;
  THdrImage loaded;
  SaveAndLoad(image, rkStandard, false, loaded, read);
  // Standard pictures are linearised by raising each colour to 2.2, e.g. 0.5 → about 0.2176. Alpha
  // was not requested, so it reads as 1, and the file reloads as high precision rather than
  // standard.
  for (int x = 0; x < 2; ++x) {
    const THdrPixel &p = image.Row(0)[x], &q = loaded.Row(0)[x];
    ExpectHalfEqual(q.b, std::pow(p.b, 2.2f));
    ExpectHalfEqual(q.g, std::pow(p.g, 2.2f));
    ExpectHalfEqual(q.r, std::pow(p.r, 2.2f));
    EXPECT_EQ(q.a, 1);
  }
  EXPECT_EQ(read.RangeKind, rkHighPrecision);
}

TEST_F(TExrTest, WideRangePicturesAreWrittenAsTheyAreButNegativesBecomeZero) {
  THdrImage image;
  image.SetSize(2, 1);
  image.Row(0)[0] = {4.0f, -0.5f, 0.25f, 0.5f};
  image.Row(0)[1] = {-3.0f, 100.0f, 1.0f, 0.0f};
  TImageFileInfo read;
  THdrImage loaded;
  SaveAndLoad(image, rkHighDynamicRange, true, loaded, read);
  ExpectHalfEqual(loaded.Row(0)[0].b, 4.0f);
  // The -0.5 green was written as exactly 0. 4.0 and 100, above 1, keep their value within
  // half-float precision, and an alpha of 0 is kept.
  EXPECT_EQ(loaded.Row(0)[0].g, 0);
  ExpectHalfEqual(loaded.Row(0)[0].r, 0.25f);
  ExpectHalfEqual(loaded.Row(0)[0].a, 0.5f);
  EXPECT_EQ(loaded.Row(0)[1].b, 0);
  ExpectHalfEqual(loaded.Row(0)[1].g, 100.0f);
  EXPECT_EQ(loaded.Row(0)[1].a, 0);
  EXPECT_EQ(read.RangeKind, rkHighDynamicRange);
  EXPECT_TRUE(read.Alpha);
}

TEST_F(TLibraryTest, HdrNeverHoldsAlpha) {
  THdrImage image(4, 4), loaded;
  image.FillRect(image.BoundsRect(), {2.0f, 0.5f, 0.125f, 0.25f});
  TImageFileInfo info;
  info.Format = -1;
  info.Alpha = true;
  info.RangeKind = rkHighDynamicRange;
  // Alpha is requested, but the .hdr file holds only RGB floats and the reloaded alpha is 1. The
  // tolerances here are wider than those used for EXR.
  ASSERT_TRUE(SaveWithLibrary(image, temp.Path("f.hdr"), info));
  EXPECT_EQ(info.Format, FIF_HDR);
  EXPECT_EQ(FactsOf(temp.Path("f.hdr")).imageType, FIT_RGBF);
  TImageFileInfo read;
  ASSERT_TRUE(LoadWithLibrary(loaded, TImageSource(temp.Path("f.hdr")), read));
  const THdrPixel& p = loaded.Row(3)[3];
  EXPECT_NEAR(p.b, 2.0f, 0.02f);
  EXPECT_NEAR(p.g, 0.5f, 0.01f);
  EXPECT_NEAR(p.r, 0.125f, 0.01f);
  EXPECT_EQ(p.a, 1);
}

TEST_F(TLibraryTest, FormatsOutsideBothWritersAreNotWritten) {
  THdrImage image(2, 2);
  for (const char* name : {"a.gif", "a.webp", "a.xyz"}) {
    TImageFileInfo info;
    info.Format = -1;
    // Both writers refuse these names, and no file at all is left behind.
    EXPECT_FALSE(SaveWithLibrary(image, temp.Path(name), info)) << name;
    EXPECT_FALSE(std::filesystem::exists(temp.Path(name))) << name;
  }
}

}  // namespace
