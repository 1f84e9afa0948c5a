#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "io/GuardedLoad.h"
#include "io/LoadHelper.h"
#include "io/LoadRecord.h"
#include "io/PageFile.h"
#include "IoFixtures.h"

namespace {

using TGuardedLoadTest = TBothPathsTest;

TEST_P(TGuardedLoadTest, LoadsWhatTheDecoderDeliversInProcessBitForBit) {
  std::vector<std::string> files = {"png/basn2c08.png", "png/tp1n3p08.png", "jpeg/Canon_40D.jpg",
                                    "jpeg/landscape_6.jpg", "jpeg/DSCN0010.jpg"};
  if (GetParam())
    files.insert(files.end(), {"png/basn6a16.png", "png/basn0g16.png", "exr/Desk.exr", "exr/GammaChart.exr",
                               "exr/BrightRingsNanInf.exr"});
  for (const std::string& file : files) {
    THdrImage guarded, direct;
    TImageFileInfo guardedInfo, directInfo;
    ASSERT_TRUE(LoadImageFile(guarded, TestData(file), guardedInfo)) << file;
    ASSERT_TRUE(DecodeImageFile(direct, TestData(file), directInfo)) << file;
    ExpectSameLoad(guarded, guardedInfo, direct, directInfo, file);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, TGuardedLoadTest, ::testing::Bool(), PathName);

// The trap library in place of the image library; its load misbehaves as the mode says.
class TTrappedLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageFiles();
    ASSERT_TRUE(StartImageLibrary(QM_FREEIMAGE_TRAP));
    WriteBytes(temp.Path("broken.exr"), "not really a picture");
  }
  void TearDown() override {
    unsetenv("QM_TRAP_LOAD");
    SetLoadLimits({});
    ResetImageFiles();
  }
  TTempFolder temp;
};

TEST_F(TTrappedLoadTest, AMisbehavingDecoderEndsOnlyItsHelper) {
  struct Case {
    const char* mode;
    TLoadLimits limits;
    const char* reason;
  };
  std::vector<Case> cases = {{"loop", {0, 1}, "the decoder did not finish within 1 s"},
                             {"crash", {}, "the decoder crashed"},
                             {"refuse", {}, ""}};
  if (HelperMemoryLimitWorks())
    cases.push_back({"allocate", {std::int64_t(1) << 30, 0}, "the file made the decoder exceed its memory limit"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    setenv("QM_TRAP_LOAD", c.mode, 1);
    SetLoadLimits(c.limits);
    TPageData page;
    FillPattern(page.Image, 3, 2);
    const float red = page.Image.Row(1)[2].r;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LoadDocument(page, temp.Path("broken.exr"), true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(LoadLimits().Seconds + 2));
    EXPECT_EQ(LoadFailureReason(), c.reason);
    const std::string standard = "Unable to load image \"" + temp.Path("broken.exr") + "\"";
    EXPECT_EQ(LastFileMessage(), *c.reason ? standard + "\r" + c.reason : standard);
    EXPECT_EQ(page.Image.Width(), 3);
    EXPECT_EQ(page.Image.Row(1)[2].r, red);
  }
}

TEST_F(TTrappedLoadTest, TheWaitHookSeesTheLoadAndCanStopIt) {
  setenv("QM_TRAP_LOAD", "loop", 1);
  std::vector<double> calls;
  SetLoadWaitHook([&](const std::string& fileName, double seconds) {
    EXPECT_EQ(fileName, temp.Path("broken.exr"));
    calls.push_back(seconds);
    return seconds < 0.3;
  });
  THdrImage image;
  TImageFileInfo info;
  EXPECT_FALSE(LoadImageFile(image, temp.Path("broken.exr"), info));
  SetLoadWaitHook(nullptr);
  EXPECT_EQ(LoadFailureReason(), "the load was stopped");
  ASSERT_GE(calls.size(), 3u);  // about every 50 ms
  EXPECT_LT(calls.back(), 1.0);
  EXPECT_TRUE(image.IsEmpty());
}

TEST(LoadLimits, DefaultToHalfTheMemoryAndAMinute) {
  const TLoadLimits defaults = DefaultLoadLimits();
  EXPECT_GT(defaults.MemoryBytes, std::int64_t(256) << 20);
  EXPECT_EQ(defaults.Seconds, 60);
  SetLoadLimits({std::int64_t(5) << 30, -3});
  EXPECT_EQ(LoadLimits().MemoryBytes, std::int64_t(5) << 30);
  EXPECT_EQ(LoadLimits().Seconds, 60);
  SetLoadLimits({});
  EXPECT_EQ(LoadLimits().MemoryBytes, defaults.MemoryBytes);
}

TEST(LoadRecord, RoundTripsAndRefusesWhatIsNotOneWholeRecord) {
  TLoadRecord record;
  record.Width = 640;
  record.Height = 480;
  record.Kind = TSampleKind::Rgb16;
  record.Info = {FIF_JPEG, true, 72.5f, 300, rkHighPrecision, JPEG_EXIFROTATE, 2.2f, {}, {'a', 'c', 's', 'p', 0}, 3};
  AddAscii(record.Info.Metadata, mdExifMain, 0x010F, "Canon");
  AddRational(record.Info.Metadata, mdExifMain, 0x011A, 72.5f);
  const std::string bytes = EncodeLoadRecord(record);

  TLoadRecord read;
  ASSERT_TRUE(DecodeLoadRecord(bytes, read));
  EXPECT_EQ(read.Width, 640);
  EXPECT_EQ(read.Height, 480);
  EXPECT_EQ(read.Kind, TSampleKind::Rgb16);
  EXPECT_EQ(read.Info.Format, FIF_JPEG);
  EXPECT_TRUE(read.Info.Alpha);
  EXPECT_EQ(read.Info.ResolutionX, 72.5f);
  EXPECT_EQ(read.Info.RangeKind, rkHighPrecision);
  EXPECT_EQ(read.Info.Gamma, 2.2f);
  EXPECT_TRUE(read.Info.Metadata == record.Info.Metadata);
  EXPECT_EQ(read.Info.IccProfile, record.Info.IccProfile);
  EXPECT_EQ(read.Info.PictureCount, 3);

  TLoadRecord huge = record;
  huge.Info.Metadata.clear();
  huge.Info.IccProfile.clear();
  std::string countLies = EncodeLoadRecord(huge), profileLies = countLies;
  countLies[countLies.size() - 12] = '\x7f';   // a metadata count far beyond the bytes
  profileLies[profileLies.size() - 5] = '\x7f';  // a profile far longer than the bytes
  TLoadRecord empty, noPicture = huge;
  empty.Width = 0;
  noPicture.Info.PictureCount = 0;
  std::string unknownKind = EncodeLoadRecord(huge);
  unknownKind[4] = char(std::uint8_t(LastSampleKind) + 1);  // after width and height
  for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", countLies, profileLies,
                                 EncodeLoadRecord(empty), EncodeLoadRecord(noPicture), unknownKind,
                                 std::string()}) {
    TLoadRecord untouched;
    untouched.Width = 7;
    EXPECT_FALSE(DecodeLoadRecord(bad, untouched));
    EXPECT_EQ(untouched.Width, 7);
  }
}

}  // namespace
