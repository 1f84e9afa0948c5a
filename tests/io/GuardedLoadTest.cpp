/*
 * Tests loading through a helper process. A real file must load bit for bit as the in-process
 * decoder gives it. When a trap library replaces the decoder and loops, crashes, refuses,
 * allocates or tries forbidden acts, only the helper must suffer, and the page must keep its
 * picture. The mode goes to the trap through the QM_TRAP_LOAD and QM_TRAP_TARGET environment
 * variables, set before each load. Fixtures unset them and restore the limits and sandbox
 * afterwards. Further tests check the default load limits and the binary load record, which must
 * round-trip and reject any byte string that is not exactly one valid record.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "io/GuardedLoad.h"
#include "io/LoadHelper.h"
#include "io/LoadRecord.h"
#include "io/PageFile.h"
#include "IoFixtures.h"

namespace {

using TGuardedLoadTest = TBothPathsTest;

// 16-bit PNG and EXR files are only tried with the library loaded, which is the true parameter.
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
  // The trap ignores the file's content, so any bytes under an .exr name reach its load.
  void SetUp() override {
    ResetImageFiles();
    ASSERT_TRUE(StartImageLibrary(QM_FREEIMAGE_TRAP));
    WriteBytes(temp.Path("broken.exr"), "not really a picture");
  }
  void TearDown() override {
    // Later tests must not inherit a trap mode, changed limits or a disabled sandbox.
    unsetenv("QM_TRAP_LOAD");
    unsetenv("QM_TRAP_TARGET");
    SetLoadLimits({});
    SetDecoderSandbox(true);
    ResetImageFiles();
  }
  // Opens the trap's file over a page that holds a picture of 3 x 2 pixels.
  bool LoadOverPicture(TPageData& page) {
    FillPattern(page.Image, 3, 2);
    return LoadDocument(page, temp.Path("broken.exr"), true);
  }
  // The load failed for reason, the file message says so, and the page kept its picture.
  void ExpectCleanFailure(const TPageData& page, const std::string& reason) {
    EXPECT_EQ(LoadFailureReason(), reason);
    const std::string standard = "Unable to load image \"" + temp.Path("broken.exr") + "\"";
    // A failure with no reason gives only the standard message. Otherwise the reason follows on a
    // new line after a carriage return.
    EXPECT_EQ(LastFileMessage(), reason.empty() ? standard : standard + "\r" + reason);
    THdrImage before;
    FillPattern(before, 3, 2);
    EXPECT_EQ(FirstDifference(page.Image, before), "");
  }
  TTempFolder temp;
};

TEST_F(TTrappedLoadTest, AMisbehavingDecoderEndsOnlyItsHelper) {
  struct Case {
    const char* mode;
    TLoadLimits limits;
    const char* reason;
  };
  // "loop" is given a 1-second limit so the test ends quickly. "refuse" fails without a reason, so
  // only the standard message is expected.
  std::vector<Case> cases = {{"loop", {0, 1}, "the decoder did not finish within 1 s"},
                             {"crash", {}, "the decoder crashed"},
                             {"refuse", {}, ""}};
  // The memory case is added only where the helper's memory limit can be enforced.
  if (HelperMemoryLimitWorks())
    cases.push_back({"allocate", {std::int64_t(1) << 30, 0}, "the file made the decoder exceed its memory limit"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    setenv("QM_TRAP_LOAD", c.mode, 1);
    SetLoadLimits(c.limits);
    TPageData page;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LoadOverPicture(page));
    // The helper must be ended within the time limit plus 2 s slack. That is 3 s for "loop", and
    // the default 60 s plus slack for the others.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(LoadLimits().Seconds + 2));
    ExpectCleanFailure(page, c.reason);
  }
}

TEST_F(TTrappedLoadTest, TheWaitHookSeesTheLoadAndCanStopIt) {
  setenv("QM_TRAP_LOAD", "loop", 1);
  std::vector<double> calls;
  // The hook gets the file name and elapsed seconds, and returning false stops the load. Here it
  // stops once 0.3 s have passed.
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
  // At about one call per 50 ms, stopping at 0.3 s needs several calls, and the last one must come
  // well before 1 s.
  ASSERT_GE(calls.size(), 3u);  // about every 50 ms
  EXPECT_LT(calls.back(), 1.0);
  EXPECT_TRUE(image.IsEmpty());
}

const char* const Forbidden = "the file made the decoder attempt a forbidden operation";

// A local port that counts the connections made to it.
class TListener {
 public:
  // The address is zero-filled, so port 0 lets the system pick a free loopback port. Port stays 0
  // if binding fails, which the test checks.
  TListener() : fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), size) == 0 && listen(fd, 4) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
      port = ntohs(at.sin_port);
  }
  ~TListener() { close(fd); }
  int Port() const { return port; }
  // The socket is non-blocking, so accept returns at once. It takes and closes one pending
  // connection, if there is one.
  bool Connected() const {
    const int peer = accept(fd, nullptr, nullptr);
    if (peer >= 0) close(peer);
    return peer >= 0;
  }

 private:
  int fd;
  int port = 0;
};

// Atomic because the SIGUSR1 handler changes it.
std::atomic<int> signalsReceived{0};

// The picture's 8-bit samples in the order the library delivered them.
std::string SampleBytes(const THdrImage& image) {
  std::string bytes;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      for (const float v : {image.Row(y)[x].b, image.Row(y)[x].g, image.Row(y)[x].r})
        bytes += char(std::lrint(v * 255));
  return bytes;
}

// A decoder that a file has taken over: each of the trap's hostile acts succeeds with the walls
// down, so every check is seen to bite, and achieves nothing behind them. SIGUSR1 is counted
// rather than ending the test.
class THostileLoadTest : public TTrappedLoadTest {
 protected:
  void SetUp() override {
    TTrappedLoadTest::SetUp();
    struct sigaction count {};
    count.sa_handler = [](int) { ++signalsReceived; };
    // The old SIGUSR1 action is saved so TearDown can put it back.
    sigaction(SIGUSR1, &count, &previous);
  }
  void TearDown() override {
    sigaction(SIGUSR1, &previous, nullptr);
    TTrappedLoadTest::TearDown();
  }
  struct sigaction previous {};
};

TEST_F(THostileLoadTest, ADecoderTakenOverAchievesNothingAndTheLoadFailsCleanly) {
  // Without working walls, the walls-up half could not pass.
  if (!HelperSandboxWorks()) GTEST_SKIP() << "the helper raises no walls under the sanitizer";
  const TListener listener;
  ASSERT_NE(listener.Port(), 0);
  // The process id makes the secret text unique, so finding it can only mean the file was read.
  const std::string secret = "private key " + std::to_string(getpid()) + "!";
  WriteBytes(temp.Path("private.txt"), secret);
  const std::string written = temp.Path("written.txt"), marker = temp.Path("shell-was-here");
  const auto exists = [](const std::string& name) { return std::filesystem::exists(name); };
  const struct {
    const char* act;
    std::string target;
    std::function<bool(const THdrImage&)> happened;
    std::string reason;  // with the walls up
  } cases[] = {
      {"write", written, [&](const THdrImage&) { return exists(written); }, ""},
      {"read", temp.Path("private.txt"),
       [&](const THdrImage& image) { return SampleBytes(image).find(secret) != std::string::npos; }, ""},
      {"connect", std::to_string(listener.Port()), [&](const THdrImage&) { return listener.Connected(); }, Forbidden},
      {"shell", marker, [&](const THdrImage&) { return exists(marker); }, Forbidden},
      {"signal", std::to_string(getpid()), [](const THdrImage&) { return signalsReceived.exchange(0) > 0; }, Forbidden},
  };
  // Without walls, each act must happen, showing that each check can detect it. With walls, none
  // may happen, the load must fail and the page must keep its picture. Write and read fail with
  // the standard message only, the others with Forbidden.
  for (const bool walls : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.act) + (walls ? " behind the walls" : " without them"));
      setenv("QM_TRAP_LOAD", c.act, 1);
      setenv("QM_TRAP_TARGET", c.target.c_str(), 1);
      SetDecoderSandbox(walls);
      TPageData page;
      const bool loaded = LoadOverPicture(page);
      EXPECT_EQ(c.happened(page.Image), !walls);
      // Removing both files makes each case start without traces of the previous one. The signal
      // check uses exchange so the count resets.
      std::filesystem::remove(written);
      std::filesystem::remove(marker);
      if (!walls) continue;
      EXPECT_FALSE(loaded);
      ExpectCleanFailure(page, c.reason);
    }
}

TEST(LoadLimits, DefaultToHalfTheMemoryAndAMinute) {
  const TLoadLimits defaults = DefaultLoadLimits();
  EXPECT_GT(defaults.MemoryBytes, std::int64_t(256) << 20);
  EXPECT_EQ(defaults.Seconds, 60);
  // A negative time limit is not kept, and the default 60 s applies. Passing {} restores the
  // default memory limit.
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
  // The fields are, in order: format, alpha, x and y resolution, range kind, flags, gamma,
  // metadata, ICC profile and picture count.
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
  // The rejected inputs are: one byte short, one byte extra, lying lengths, zero width, zero
  // picture count, an unknown sample kind, and empty input. A refused decode must not touch the
  // output record.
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
