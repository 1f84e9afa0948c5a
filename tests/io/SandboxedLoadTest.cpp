// The load helper's walls change nothing for real files of any format, and leave a decoder that
// a file has taken over unable to act: tried with the trap library's hostile acts, each of
// which succeeds once the walls are down, so every check here is seen to bite.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "io/GuardedLoad.h"
#include "io/IoFixtures.h"
#include "io/LoadHelper.h"
#include "io/PageFile.h"

namespace {

const char* const Forbidden = "the file made the decoder attempt a forbidden operation";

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

// A local port that counts the connections made to it.
class TListener {
 public:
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
  bool Connected() const {
    const int peer = accept(fd, nullptr, nullptr);
    if (peer >= 0) close(peer);
    return peer >= 0;
  }

 private:
  int fd;
  int port = 0;
};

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

class THostileLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageFiles();
    ASSERT_TRUE(StartImageLibrary(QM_FREEIMAGE_TRAP));
    WriteBytes(temp.Path("sent.exr"), "a file made to take the decoder over");
    struct sigaction count {};
    count.sa_handler = [](int) { ++signalsReceived; };
    sigaction(SIGUSR1, &count, &previous);
  }
  void TearDown() override {
    sigaction(SIGUSR1, &previous, nullptr);
    unsetenv("QM_TRAP_LOAD");
    unsetenv("QM_TRAP_TARGET");
    SetDecoderSandbox(true);
    ResetImageFiles();
  }
  TTempFolder temp;
  struct sigaction previous {};
};

TEST_F(THostileLoadTest, ADecoderTakenOverAchievesNothingAndTheLoadFailsCleanly) {
  if (!HelperSandboxWorks()) GTEST_SKIP() << "the helper raises no walls under the sanitizer";
  const TListener listener;
  ASSERT_NE(listener.Port(), 0);
  const std::string secret = "private key " + std::to_string(getpid()) + "!";
  WriteBytes(temp.Path("private.txt"), secret);
  const std::string written = temp.Path("written.txt"), marker = temp.Path("shell-was-here");
  const auto exists = [](const std::string& name) { return std::filesystem::exists(name); };
  const struct {
    const char* act;
    std::string target;
    std::function<bool(const THdrImage&)> happened;
    const char* reason;  // with the walls up
  } cases[] = {
      {"write", written, [&](const THdrImage&) { return exists(written); }, ""},
      {"read", temp.Path("private.txt"),
       [&](const THdrImage& image) { return SampleBytes(image).find(secret) != std::string::npos; }, ""},
      {"connect", std::to_string(listener.Port()), [&](const THdrImage&) { return listener.Connected(); }, Forbidden},
      {"shell", marker, [&](const THdrImage&) { return exists(marker); }, Forbidden},
      {"signal", std::to_string(getpid()), [](const THdrImage&) { return signalsReceived.exchange(0) > 0; }, Forbidden},
  };
  for (const bool walls : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.act) + (walls ? " behind the walls" : " without them"));
      setenv("QM_TRAP_LOAD", c.act, 1);
      setenv("QM_TRAP_TARGET", c.target.c_str(), 1);
      SetDecoderSandbox(walls);
      TPageData page;
      FillPattern(page.Image, 3, 2);
      const float red = page.Image.Row(1)[2].r;
      const bool loaded = LoadDocument(page, temp.Path("sent.exr"), true);
      EXPECT_EQ(c.happened(page.Image), !walls);
      std::filesystem::remove(written);
      std::filesystem::remove(marker);
      if (!walls) continue;
      EXPECT_FALSE(loaded);
      EXPECT_EQ(LoadFailureReason(), c.reason);
      const std::string standard = "Unable to load image \"" + temp.Path("sent.exr") + "\"";
      EXPECT_EQ(LastFileMessage(), *c.reason ? standard + "\r" + c.reason : standard);
      EXPECT_EQ(page.Image.Width(), 3);
      EXPECT_EQ(page.Image.Row(1)[2].r, red);
    }
}

}  // namespace
