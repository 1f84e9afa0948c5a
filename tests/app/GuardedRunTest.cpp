// Whole runs of the program against decoders that misbehave and saves that are cut short.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "io/LoadHelper.h"
#include "support/RunProgram.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;

namespace {

// Names in folder other than those given, which may only be hidden temporary files.
std::vector<std::string> UnexpectedFiles(const fs::path& folder, const std::vector<std::string>& expected) {
  // Collects every entry in the folder whose name is not in expected, unless it is a hidden
  // temporary file.
  std::vector<std::string> unexpected;
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    // A hidden temporary file is one whose name starts with '.' and ends with '~'.
    const bool hiddenTemporary = name.front() == '.' && name.back() == '~';
    if (!hiddenTemporary && std::find(expected.begin(), expected.end(), name) == expected.end())
      unexpected.push_back(name);
  }
  return unexpected;
}

// A copy of the program with a settings file beside it that limits the load helper to a second,
// and the trap library as its image library.
class TrappedRun : public ::testing::Test {
 protected:
  // Each test gets its own copy of the program, so the settings file beside it applies only there:
  // a one-second load time limit and a LoadMemoryLimit of 1024.
  void SetUp() override {
    fs::copy_file(ProgramPath(), temp.Path("quintavelio-mini"));
    std::ofstream(temp.Path("tzmini.ini")) << "[Main]\nLoadTimeLimit=1\nLoadMemoryLimit=1024\n";
    // The bytes are not a picture; how the decoder behaves is set by the trap mode passed to each
    // run.
    std::ofstream(temp.Path("broken.exr")) << "not really a picture";
  }
  TProgramRun Run(std::vector<std::string> args, const std::string& mode) {
    args.insert(args.begin(), temp.Path("quintavelio-mini"));
    // The environment names the trap library in the temporary folder and passes the mode in
    // QM_TRAP_LOAD.
    return RunProgram(args, {"DISPLAY", "WAYLAND_DISPLAY", ImageLibraryEntry(QM_FREEIMAGE_TRAP, temp.Folder()),
                             "QM_TRAP_LOAD=" + mode});
  }
  TTempFolder temp;
};

struct TTrap {
  const char* mode;
  const char* reason;
};

std::vector<TTrap> Traps() {
  std::vector<TTrap> traps = {{"loop", "the decoder did not finish within 1 s"}, {"crash", "the decoder crashed"}};
  // The allocate trap is tried only where the helper's memory limit can be enforced.
  if (HelperMemoryLimitWorks()) traps.push_back({"allocate", "the file made the decoder exceed its memory limit"});
  return traps;
}

TEST_F(TrappedRun, ConversionFailsWithTheReasonAndWritesNothing) {
  for (const TTrap& trap : Traps()) {
    SCOPED_TRACE(trap.mode);
    const auto start = std::chrono::steady_clock::now();
    const TProgramRun run = Run({"-convert", temp.Path("broken.exr"), temp.Path("out.png")}, trap.mode);
    // Five seconds bound the run even for the loop trap, which the one-second limit must stop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The whole error line is checked: the prefix, the quoted source path, then the trap's reason.
    EXPECT_EQ(run.err, "Quintavelio Mini: load failed: \"" + temp.Path("broken.exr") + "\": " + trap.reason + "\n");
    EXPECT_FALSE(fs::exists(temp.Path("out.png")));
  }
}

TEST_F(TrappedRun, SourceRunStopsAtTheFileThatTrapsTheDecoder) {
  fs::create_directories(temp.Path("in"));
  fs::create_directories(temp.Path("out"));
  for (const char* name : {"a.exr", "b.exr"}) fs::copy_file(temp.Path("broken.exr"), temp.Path("in") + "/" + name);
  // The script defines a source folder of *.exr files, a PNG destination folder and one operation;
  // both inputs trap the decoder.
  std::ofstream(temp.Path("script.txt")) << "define source \"" << temp.Path("in") << "\" \"*.exr\"\n"
                                         << "define destination \"" << temp.Path("out") << "\" png\nnegative\n";
  const TProgramRun run = Run({"-batch", temp.Path("script.txt")}, "crash");
  EXPECT_EQ(run.status, 1);
  // The error names only a.exr, so the run stops at that file and b.exr is never reported.
  EXPECT_EQ(run.err, "Unable to load image \"" + temp.Path("in/a.exr") + "\"\nthe decoder crashed\n");
  // Nothing may be written for either file.
  EXPECT_TRUE(fs::is_empty(temp.Path("out")));
}

// A picture whose PNG takes a while to write: noise does not compress.
void WriteNoisePicture(const std::string& fileName, int side) {
  QImage picture(side, side, QImage::Format_RGB32);
  // A fixed seed gives every run the same pixels; the alpha byte is forced to 0xFF on each one.
  std::mt19937 random(7);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    for (int x = 0; x < side; ++x) line[x] = random() | 0xFF000000u;
  }
  ASSERT_TRUE(picture.save(QString::fromStdString(fileName)));
}

class CutShortSave : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteNoisePicture(temp.Path("noise.png"), side);
    fs::copy_file(TestData("png/basn2c08.png"), temp.Path("old.png"));
    // The old file's bytes, used to tell a kept file from a replaced one.
    oldBytes = FileBytes(temp.Path("old.png"));
  }
  TProgramRun Convert(const std::vector<std::string>& environment, const TRunLimits& limits) {
    // Converts the noise picture over old.png, with the run started in /tmp and under the given
    // limits.
    return RunProgram({ProgramPath(), "-convert", temp.Path("noise.png"), temp.Path("old.png")}, environment, "/tmp",
                      limits);
  }
  static constexpr int side = 2000;
  TTempFolder temp;
  std::string oldBytes;
};

TEST_F(CutShortSave, AKilledSaveLeavesTheOldFileOrACompleteNewOne) {
  const auto start = std::chrono::steady_clock::now();
  // The duration of a full run sets the range for the random kill times.
  TProgramRun whole = Convert({"DISPLAY"}, {});
  const int wholeMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                  start).count());
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::mt19937 random(11);
  int kept = 0, replaced = 0;
  for (int run = 0; run < 10; ++run) {
    fs::copy_file(TestData("png/basn2c08.png"), temp.Path("old.png"), fs::copy_options::overwrite_existing);
    // A kill time between 0 and the full duration can land before, during or after the save.
    const int killAfter = std::uniform_int_distribution<int>(0, wholeMs)(random);
    Convert({"DISPLAY"}, {0, killAfter});
    const std::string bytes = FileBytes(temp.Path("old.png"));
    // Either the old bytes survive, or the new file must be the complete 2000 x 2000 picture.
    if (bytes == oldBytes) {
      ++kept;
    } else {
      ++replaced;
      EXPECT_EQ(QImage(QString::fromStdString(temp.Path("old.png"))).size(), QSize(side, side))
          << "killed after " << killAfter << " ms";
    }
    // Apart from hidden temporaries, nothing but the two pictures may remain after a kill.
    EXPECT_EQ(UnexpectedFiles(temp.Folder(), {"noise.png", "old.png"}), std::vector<std::string>{});
  }
  // At least one kill must land before the new file takes the old one's place.
  EXPECT_GT(kept, 0) << "no kill came before the rename";
  std::cout << kept << " kills kept the old file, " << replaced << " came after the new one was complete\n";
}

TEST_F(CutShortSave, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  // The stub's folder is created once and kept for every run.
  static const TTempFolder stub;
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{"DISPLAY"}, {"DISPLAY", ImageLibraryEntry(QM_FREEIMAGE_STUB, stub.Folder())}}) {
    // Both the library and the stub's toolkit path must fail the save under these limits and leave
    // old.png as it was.
    const TProgramRun run = Convert(environment, {200 * 1024, -1});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("save failed"), std::string::npos) << run.err;
    EXPECT_TRUE(FileBytes(temp.Path("old.png")) == oldBytes) << "the old file changed";
    EXPECT_TRUE(fs::is_empty(temp.Folder()) || UnexpectedFiles(temp.Folder(), {"noise.png", "old.png"}).empty());
    // Exactly two entries may remain, noise.png and old.png, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Folder()), fs::directory_iterator()), 2);
  }
}

}  // namespace
