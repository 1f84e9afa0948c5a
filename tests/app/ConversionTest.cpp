/*
 * Tests the command-line conversion end to end. Each case runs the program as a child with
 * -convert, then loads the output through the image library in this process and compares pixels,
 * metadata, alpha or file sizes. ConversionRun gives each test a fresh temporary folder, and
 * LoadWithLibrary starts and stops the library around every single load. Some cases copy the
 * program next to a settings file so that those settings take effect. WithoutLibrary swaps in a
 * stub library to force the toolkit's own codecs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Conversion.h"
#include "io/FileFormats.h"
#include "io/FreeHdr.h"
#include "io/ImageFile.h"
#include "support/RunProgram.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;

namespace {

// The conversion must need no display at all.
const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The stub in place of the image library: the program must take the toolkit's path.
std::vector<std::string> WithoutLibrary() {
  // Static, so the folder is made once and shared by every call during the test run.
  static const TTempFolder folder;
  std::vector<std::string> environment = NoDisplay;
  environment.push_back(ImageLibraryEntry(QM_FREEIMAGE_STUB, folder.Folder()));
  return environment;
}

TProgramRun Convert(std::vector<std::string> args, std::vector<std::string> environment = NoDisplay) {
  args.insert(args.begin(), ProgramPath());
  return RunProgram(args, environment);
}

struct TLoaded {
  THdrImage image;
  TImageFileInfo info;
  bool ok = false;
};

// Start and stop bracket each load, so a caller needs no library set up of its own; ok reports
// whether the load succeeded.
std::unique_ptr<TLoaded> LoadWithLibrary(const std::string& fileName) {
  auto loaded = std::make_unique<TLoaded>();
  StartImageLibrary();
  loaded->ok = LoadImageFile(loaded->image, fileName, loaded->info);
  StopImageLibrary();
  return loaded;
}

// The mean absolute difference per colour channel over a's area, ignoring alpha; b must be at
// least as large as a. Example: a 1x1 pair that differs by 0.03 in one channel gives 0.03 / 3 =
// 0.01.
double MeanDifference(const THdrImage& a, const THdrImage& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const THdrPixel &p = a.Row(y)[x], &q = b.Row(y)[x];
      sum += std::abs(p.b - q.b) + std::abs(p.g - q.g) + std::abs(p.r - q.r);
    }
  return sum / (3.0 * a.Width() * a.Height());
}

TEST(ConversionArguments, SwitchAndWords) {
  EXPECT_TRUE(IsConversionMode({"-CONVERT", "a.png", "b.jpg"}));
  EXPECT_FALSE(IsConversionMode({"a.png", "-convert", "b.jpg", "c.png"}));
  EXPECT_FALSE(IsConversionMode({}));
  struct Case { const char* word; int op; };
  // Words match without regard to case, and an empty or unknown word falls back to operator 3.
  for (const Case& c : {Case{"tmnone", 0}, {"TMGamma", 1}, {"tmreinhard", 2}, {"tmjimandrichard", 3}, {"", 3},
                        {"tmother", 3}})
    EXPECT_EQ(ToneMapOperatorOf(c.word), c.op) << c.word;
}

class ConversionRun : public ::testing::Test {
 protected:
  std::string Out(const std::string& name) const { return folder.Path(name); }
  TTempFolder folder;
};

// The formats beside the image library convert like any other, to their reference decoders'
// pixels.
TEST_F(ConversionRun, AvifHeifAndJpegXlFilesConvert) {
  // Each source is paired with a reference PNG named ref_ plus its base name, for example a10.avif
  // with ref_a10.png.
  for (const std::string source : {"a10.avif", "h8.heic", "j16.jxl"}) {
    const std::string folder = OwnTestData("modern/");
    ASSERT_EQ(Convert({"-convert", folder + source, Out("out.tif"), "tmnone"}).status, 0) << source;
    const auto converted = LoadWithLibrary(Out("out.tif"));
    const auto reference = LoadWithLibrary(folder + "ref_" + source.substr(0, source.find('.')) + ".png");
    ASSERT_TRUE(converted->ok && reference->ok) << source;
    // The outputs must differ by less than one 8-bit level on average.
    EXPECT_LT(MeanDifference(converted->image, reference->image), 1 / 255.0) << source;
  }
}

// AVIF and JPEG XL saves follow their settings beside the program.
TEST_F(ConversionRun, AvifQualityAndJxlDistanceComeFromTheSettings) {
  const std::string source = TestData("jpeg/DSCN0010.jpg");
  ASSERT_EQ(Convert({"-convert", source, Out("default.avif")}).status, 0);
  ASSERT_EQ(Convert({"-convert", source, Out("default.jxl")}).status, 0);
  // The copy reads the settings written beside it, while the original program keeps its defaults
  // and gives the default files to compare against.
  fs::copy_file(ProgramPath(), Out("quintavelio-mini"));
  std::ofstream(Out("tzmini.ini")) << "[Main]\nAvifQuality=40\nJxlDistance=6\n";
  for (const char* name : {"rough.avif", "rough.jxl"})
    ASSERT_EQ(RunProgram({Out("quintavelio-mini"), "-convert", source, Out(name)}, NoDisplay).status, 0) << name;
  // The lower settings must at least halve each file.
  EXPECT_LT(fs::file_size(Out("rough.avif")) * 2, fs::file_size(Out("default.avif")));
  EXPECT_LT(fs::file_size(Out("rough.jxl")) * 2, fs::file_size(Out("default.jxl")));
}

// The source's colour profile comes out byte for byte, and a bitmap goes without.
TEST_F(ConversionRun, TheColourProfileTravelsToFormatsThatHoldOne) {
  const std::string profile = FileBytes(OwnTestData("wide.icc"));
  for (const char* target : {"wide.jpg", "wide.png", "wide.tif", "wide.bmp"}) {
    ASSERT_EQ(Convert({"-convert", OwnTestData("wide.jpg"), Out(target)}).status, 0) << target;
    const auto loaded = LoadWithLibrary(Out(target));
    ASSERT_TRUE(loaded->ok) << target;
    const std::string kept(loaded->info.IccProfile.begin(), loaded->info.IccProfile.end());
    // The bitmap target must carry no profile bytes; the other three must carry exactly the
    // source's profile.
    EXPECT_EQ(kept, std::string(target) == "wide.bmp" ? "" : profile) << target;
  }
}

// The packet travels and its size follows the picture; KeepXmp=0 beside the program drops it.
TEST_F(ConversionRun, TheXmpPacketTravelsUnlessSwitchedOff) {
  ASSERT_EQ(Convert({"-convert", OwnTestData("wide.png"), Out("kept.jpg")}).status, 0);
  const std::string kept = FileBytes(Out("kept.jpg"));
  EXPECT_NE(kept.find("<rdf:li>harbour</rdf:li>"), std::string::npos);
  // The size in the packet must be the picture's own width of 24 pixels.
  EXPECT_NE(kept.find("tiff:ImageWidth=\"24\""), std::string::npos);

  fs::copy_file(ProgramPath(), Out("quintavelio-mini"));
  std::ofstream(Out("tzmini.ini")) << "[Main]\nKeepXmp=0\n";
  const TProgramRun run = RunProgram({Out("quintavelio-mini"), "-convert", OwnTestData("wide.png"), Out("dropped.jpg")},
                                     NoDisplay);
  ASSERT_EQ(run.status, 0) << run.err;
  // With KeepXmp=0 beside the copy, the packet's keyword must not be in the output.
  EXPECT_EQ(FileBytes(Out("dropped.jpg")).find("harbour"), std::string::npos);
}

TEST_F(ConversionRun, FailuresWriteNothingAndSayWhy) {
  struct Case { std::vector<std::string> args; const char* reason; };
  // Each case fails at a different stage: an unreadable source, an unwritable format, a damaged
  // file, and a destination folder that does not exist.
  const Case cases[] = {
      {{"-convert", Out("missing.png"), Out("a.png")}, "source not readable"},
      {{"-convert", TestData("png/basn2c08.png"), Out("a.exr")}, "destination format not writable"},
      {{"-convert", TestData("exr/damaged-1.exr"), Out("a.png")}, "load failed"},
      {{"-convert", TestData("png/basn2c08.png"), Out("no-folder/a.png")}, "save failed"},
  };
  for (const Case& c : cases) {
    const TProgramRun run = Convert(c.args);
    EXPECT_EQ(run.status, 1) << c.reason;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // Exactly one line of error output per failure.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // No failure may leave any file, partial or temporary, in the folder.
  EXPECT_TRUE(fs::is_empty(folder.Folder()));
}

TEST_F(ConversionRun, SixteenBitSourceIsToneMappedToEightBits) {
  const TProgramRun run = Convert({"-CONVERT", TestData("png/basn2c16.png"), Out("out.png"), "tmnone"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const auto source = LoadWithLibrary(TestData("png/basn2c16.png"));
  const auto out = LoadWithLibrary(Out("out.png"));
  ASSERT_TRUE(out->ok);
  // The output must load as standard range even though the source has 16 bits per channel.
  EXPECT_EQ(out->info.RangeKind, rkStandard);
  ASSERT_EQ(out->image.Width(), source->image.Width());
  // the linear operator keeps 0..1 values: only the 8-bit quantisation differs
  EXPECT_LT(MeanDifference(out->image, source->image), 0.5 / 255 + 1e-4);
}

TEST_F(ConversionRun, HighDynamicRangeSourceComesOutWithinRange) {
  const TProgramRun run = Convert({"-convert", TestData("exr/Desk.exr"), Out("desk.tif"), "tmreinhard"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");  // the library's TIFF chatter stays inside
  const auto out = LoadWithLibrary(Out("desk.tif"));
  ASSERT_TRUE(out->ok);
  EXPECT_FALSE(out->info.Alpha);
  float lo, hi;
  // The brightest value over the whole picture must be above 0.5 and no higher than 1, so the tone
  // map kept the values in range without crushing them.
  out->image.GetMinMax(out->image.BoundsRect(), lo, hi);
  EXPECT_GT(hi, 0.5f);
  EXPECT_LE(hi, 1.0f);
}

TEST_F(ConversionRun, NanAndInfinityGiveADefinedPicture) {
  const TProgramRun run = Convert({"-convert", TestData("exr/BrightRingsNanInf.exr"), Out("rings.png")});
  EXPECT_EQ(run.status, 0) << run.err;
  // The test only needs a file that loads again; the exact pixels are not compared.
  EXPECT_TRUE(LoadWithLibrary(Out("rings.png"))->ok);
}

// The PNG colour type: 2 RGB, 6 RGB with alpha.
int PngColourType(const std::string& fileName) {
  // The signature and the IHDR chunk up to its colour-type byte: 8 signature bytes, 4 of length, 4
  // of type, 4 width, 4 height and 1 bit depth put that byte at offset 25. A short file leaves the
  // zeroed buffer and gives 0.
  std::ifstream in(fileName, std::ios::binary);
  char header[26] = {};
  in.read(header, sizeof header);
  return header[25];
}

TEST_F(ConversionRun, TransparencyIsKeptOnlyWhenThePictureHasIt) {
  // Saved with an alpha channel even though every pixel is opaque, so the input is colour type 6.
  QImage opaque(8, 8, QImage::Format_ARGB32);
  opaque.fill(qRgba(10, 200, 30, 255));
  ASSERT_TRUE(opaque.save(QString::fromStdString(Out("opaque.png"))));
  ASSERT_EQ(PngColourType(Out("opaque.png")), 6);
  // The library path and the toolkit path must both drop an alpha channel that nothing uses.
  for (const auto& environment : {NoDisplay, WithoutLibrary()}) {
    EXPECT_EQ(Convert({"-convert", Out("opaque.png"), Out("opaque-out.png")}, environment).status, 0);
    EXPECT_EQ(PngColourType(Out("opaque-out.png")), 2);
  }

  // A palette picture with transparency keeps its alpha in PNG, but JPEG output must have none.
  EXPECT_EQ(Convert({"-convert", TestData("png/tp1n3p08.png"), Out("palette.png")}).status, 0);
  EXPECT_TRUE(LoadWithLibrary(Out("palette.png"))->info.Alpha);
  EXPECT_EQ(Convert({"-convert", TestData("png/tp1n3p08.png"), Out("palette.jpg")}).status, 0);
  EXPECT_FALSE(LoadWithLibrary(Out("palette.jpg"))->info.Alpha);
}

TEST_F(ConversionRun, WithoutTheLibraryTheToolkitFormatsStillConvert) {
  const TProgramRun jpeg = Convert({"-convert", TestData("jpeg/DSCN0010.jpg"), Out("a.jpg")}, WithoutLibrary());
  EXPECT_EQ(jpeg.status, 0) << jpeg.err;
  const auto source = LoadWithLibrary(TestData("jpeg/DSCN0010.jpg"));
  const auto out = LoadWithLibrary(Out("a.jpg"));
  ASSERT_TRUE(out->ok);
  EXPECT_LT(MeanDifference(out->image, source->image), 5.5 / 255);  // quality 90; 75 would differ by 6.5
  const TProgramRun exr = Convert({"-convert", TestData("exr/Desk.exr"), Out("b.png")}, WithoutLibrary());
  EXPECT_EQ(exr.status, 1);
  // This EXR source cannot be read without the library, so it fails as unreadable.
  EXPECT_NE(exr.err.find("source not readable"), std::string::npos);
}

TEST_F(ConversionRun, JpegToJpegKeepsQualityAndPatchedExif) {
  const TProgramRun run = Convert({"-convert", TestData("jpeg/landscape_6.jpg"), Out("canon.jpg")});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto source = LoadWithLibrary(TestData("jpeg/landscape_6.jpg"));
  const auto out = LoadWithLibrary(Out("canon.jpg"));
  ASSERT_TRUE(out->ok);
  ASSERT_EQ(out->image.Width(), source->image.Width());
  // quality 8 would differ by several levels on average
  EXPECT_LT(MeanDifference(out->image, source->image), 2.0 / 255);
  // Looks the tags up by number in the Exif lists; the asserts below treat a negative index as not
  // found.
  const int orientation = FindTag(out->info.Metadata, mdExifMain, 274);
  const int width = FindTag(out->info.Metadata, mdExifPrivate, 40962);
  ASSERT_GE(orientation, 0);
  ASSERT_GE(width, 0);
  // The orientation must be stored as 1, and the stored width must equal the decoded width.
  EXPECT_EQ(out->info.Metadata[orientation].Value[0], 1);
  std::uint32_t storedWidth = 0;
  // Copies at most four bytes, so a shorter value leaves the upper bytes zero; the bytes are read
  // in host byte order.
  std::memcpy(&storedWidth, out->info.Metadata[width].Value.data(),
              std::min<std::size_t>(4, out->info.Metadata[width].Value.size()));
  EXPECT_EQ(storedWidth, source->image.Width());
  EXPECT_TRUE(HasModel(out->info.Metadata, mdExifRaw));
}
// Writes a large four-channel float EXR in a child process, so that this process stays small
// and the peak measured for the next child is the conversion's own.
bool WriteLargeExr(const std::string& fileName, int width, int height) {
  // Building the pattern and saving happen in a child whose memory goes away with it; _exit skips
  // this process's cleanup and test machinery in the child.
  const pid_t child = fork();
  if (child == 0) {
    THdrImage image;
    FillPattern(image, width, height, 3);
    // One pixel with alpha 0.5 means the alpha channel holds a value that is not fully opaque.
    image.Row(0)[0].a = 0.5f;
    TImageFileInfo info;
    info.Format = FIF_EXR;
    info.RangeKind = rkHighDynamicRange;
    info.Alpha = true;
    StartImageLibrary();
    _exit(SaveImageFile(image, fileName, info) ? 0 : 1);
  }
  int status = 0;
  // True only when fork succeeded, the child was reaped, and it exited normally with status 0.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ConversionRun, LargeFloatPicturePeaksBelowTwoAndAHalfImages) {
  constexpr int width = 6000, height = 4000;
  ASSERT_TRUE(WriteLargeExr(Out("large.exr"), width, height));
  const TProgramRun run = Convert({"-convert", Out("large.exr"), Out("large.png")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Two and a half pictures' worth of pixels: 6000 x 4000 x sizeof(THdrPixel) x 2.5; with a
  // 16-byte pixel that is 937500 KiB.
  const long limitKilobytes = long(2.5 * width * height * sizeof(THdrPixel) / 1024);
  EXPECT_LT(run.peakKilobytes, limitKilobytes);
  std::cout << "peak " << run.peakKilobytes / 1024 << " MiB of " << limitKilobytes / 1024 << " MiB allowed\n";
}

}  // namespace
