/*
 * Runs the built program as a child process in its -batch and -vector modes on scripts written to
 * a temporary folder, then judges it only from outside: exit status, standard output and error,
 * the files left behind and the JSON lines of its report. The BatchMode fixture writes the script,
 * starts the run and lists the output folder, and VectorMode does the same for drawing scripts.
 * Exit status 0 is success, 1 a failure with a reason on standard error, and 2 wrong arguments
 * with a usage text. Output files are named after their source, an underscore and the file's
 * three-digit position in name order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "io/ModernCodec.h"
#include "support/RunProgram.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;

namespace {

// What the image library reads of a file a run wrote; the load is expected to succeed.
TImageFileInfo SavedFileInfo(const std::string& fileName) {
  // The image library is started and stopped around this one load, so each call stands alone; only
  // the file's description is returned and the pixels are dropped.
  THdrImage image;
  TImageFileInfo info;
  StartImageLibrary();
  EXPECT_TRUE(LoadImageFile(image, fileName, info)) << fileName;
  StopImageLibrary();
  return info;
}

class BatchMode : public ::testing::Test {
 protected:
  // Runs the program with no display on a script written to the temporary folder.
  TProgramRun RunScript(const std::string& script, const std::vector<std::string>& options = {}) {
    // Every run overwrites the same script.txt, so a test that runs several scripts only ever has
    // the latest one on disk.
    std::ofstream(temp.Path("script.txt")) << script;
    std::vector<std::string> command = {ProgramPath(), "-batch", temp.Path("script.txt")};
    command.insert(command.end(), options.begin(), options.end());
    // The display variables are handed over so the child runs with no display; extra options such
    // as --shard or --report come after the script path.
    return RunProgram(command, {"DISPLAY", "WAYLAND_DISPLAY"});
  }
  // Small pictures in "in" (six unless said), and a script that writes them to "out" with
  // index names.
  std::string SixPictureRun(int count = 6) {
    // The sources are copies of one 32 x 32 PNG named p0, p1 and so on; with sixteen of them, name
    // order puts p10 third, which the failure test relies on.
    fs::create_directories(temp.Path("in"));
    fs::create_directories(temp.Path("out"));
    for (int i = 0; i < count; ++i)
      fs::copy_file(TestData("png/basn2c08.png"), temp.Path("in/p" + std::to_string(i) + ".png"));
    // Index naming gives p0_000.bmp, p1_001.bmp and so on; negative is the only processing step.
    return "define source " + Quoted("in") + " \"*.png\"\ndefine destination " + Quoted("out") +
           " bmp index\nnegative\n";
  }
  // Sorted so that lists from different runs compare equal whatever order the directory yields.
  std::vector<std::string> Outputs() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(temp.Path("out"))) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Wraps the temporary path in double quotes, the form the script lines use for file and folder
  // names.
  std::string Quoted(const std::string& name) const { return "\"" + temp.Path(name) + "\""; }
  TTempFolder temp;
};

TEST_F(BatchMode, SourceRunConvertsEveryFile) {
  fs::create_directories(temp.Path("in"));
  fs::create_directories(temp.Path("out"));
  for (const char* name : {"Canon_40D.jpg", "DSCN0010.jpg"})
    fs::copy_file(TestData(std::string("jpeg/") + name), temp.Path(std::string("in/") + name));
  // The two JPEGs in name order become Canon_40D_000.png and DSCN0010_001.png; message runs once
  // per file, so its words appear twice.
  const TProgramRun run = RunScript("define source " + Quoted("in") + " \"*.jpg\"\n" +
                                    "define destination " + Quoted("out") + " png index\n" +
                                    "resize 50 50 percent\nunsharpmask 1\nmessage Done now\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(temp.Path("out/Canon_40D_000.png")));
  EXPECT_TRUE(fs::exists(temp.Path("out/DSCN0010_001.png")));
  EXPECT_EQ(run.out, "message\ndone\nnow\nmessage\ndone\nnow\n");
  EXPECT_EQ(run.err, "");  // no terminal is watching: no progress lines
}

TEST_F(BatchMode, ASourceRunKeepsEachFilesColourProfile) {
  fs::create_directories(temp.Path("in"));
  fs::copy_file(OwnTestData("wide.png"), temp.Path("in/wide.png"));
  // The destination is the source folder itself, with jpg and no index, so the output is
  // in/wide.jpg beside the PNG.
  const TProgramRun run = RunScript("define source " + Quoted("in") + " \"*.png\"\n" +
                                    "define destination " + Quoted("in") + " jpg\nnegative\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const TImageFileInfo info = SavedFileInfo(temp.Path("in/wide.jpg"));
  // The saved JPEG must carry the source's profile byte for byte, compared with the separate
  // wide.icc file.
  EXPECT_EQ(std::string(info.IccProfile.begin(), info.IccProfile.end()), FileBytes(OwnTestData("wide.icc")));
}

// Phones' HEIC files become AVIF and JPEG XL in a source run.
TEST_F(BatchMode, ASourceRunTurnsHeicIntoAvifAndJpegXl) {
  fs::create_directories(temp.Path("in"));
  fs::copy_file(OwnTestData("modern/h8.heic"), temp.Path("in/phone.heic"));
  // One run per target format into the same folder; the format is checked as the image library
  // detects it, not by the extension.
  for (const char* format : {"avif", "jxl"}) {
    const TProgramRun run = RunScript("define source " + Quoted("in") + " \"*.heic\"\n" + "define destination " +
                                      Quoted("in") + " " + format + "\nnegative\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SavedFileInfo(temp.Path(std::string("in/phone.") + format)).Format,
              std::string(format) == "avif" ? FIF_AVIF : FIF_JXL);
  }
}

// Two worker processes write the very files one process writes (bitmaps: they hold no time of
// saving).
TEST_F(BatchMode, TwoWorkersWriteWhatOneWrites) {
  fs::create_directories(temp.Path("in"));
  for (const char* name : {"Canon_40D.jpg", "DSCN0010.jpg", "landscape_6.jpg"})
    fs::copy_file(TestData(std::string("jpeg/") + name), temp.Path(std::string("in/") + name));
  // The copied program runs beside a tzmini.ini that asks for two threads.
  fs::copy_file(ProgramPath(), temp.Path("quintavelio-mini"));
  std::ofstream(temp.Path("tzmini.ini")) << "[Main]\nThreads=2\n";
  std::map<std::string, std::string> written[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out = "out" + std::to_string(run);
    fs::create_directories(temp.Path(out));
    std::ofstream(temp.Path("script.txt")) << "define source " + Quoted("in") + " \"*.jpg\"\ndefine destination " +
                                                  Quoted(out) + " bmp index\nresize 50 50 percent\nunsharpmask 1\n";
    // Run 0 also sets QUINTAVELIO_THREADS=1, so it works alone, while run 1 keeps the two threads
    // of the settings file; each writes to its own folder.
    const std::vector<std::string> environment = run == 0 ? std::vector<std::string>{"QUINTAVELIO_THREADS=1", "DISPLAY"}
                                                          : std::vector<std::string>{"DISPLAY"};
    const TProgramRun result = RunProgram({temp.Path("quintavelio-mini"), "-batch", temp.Path("script.txt")}, environment);
    ASSERT_EQ(result.status, 0) << result.err;
    // Bytes are stored by file name, so the final comparison catches a missing, extra, renamed or
    // different file.
    for (const auto& item : fs::directory_iterator(temp.Path(out)))
      written[run][item.path().filename().string()] = FileBytes(item.path().string());
  }
  // Three sources give three bitmaps; without this check two empty maps would also compare equal.
  EXPECT_EQ(written[0].size(), 3u);
  EXPECT_TRUE(written[0] == written[1]);
}

// Under a memory limit smaller than two pictures' working sets (128 x 128 pixels each, once
// enlarged) files go one at a time: after a failure not even a neighbour has started.
TEST_F(BatchMode, TheMemoryLimitTakesFilesOneAtATime) {
  // Resizing by 400 percent turns each 32 x 32 picture into 128 x 128.
  const std::string script = SixPictureRun() + "resize 400 400 percent\n";
  // The second source in name order is not a picture, so the run fails at p1.
  std::ofstream(temp.Path("in/p1.png")) << "not a picture";
  fs::copy_file(ProgramPath(), temp.Path("quintavelio-mini"));
  std::ofstream(temp.Path("tzmini.ini")) << "[Main]\nThreads=2\nBatchMemoryLimit=1\n";
  std::ofstream(temp.Path("script.txt")) << script;
  const TProgramRun run = RunProgram({temp.Path("quintavelio-mini"), "-batch", temp.Path("script.txt"), "--report",
                                      temp.Path("report.jsonl")},
                                     {"DISPLAY"});
  // Taken one at a time, the report holds p0's line and p1's failure, and only p0's bitmap exists:
  // p2 never started.
  EXPECT_EQ(run.status, 1);
  std::ifstream report(temp.Path("report.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) lines.push_back(line);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(Outputs(), std::vector<std::string>{"p0_000.bmp"});
}

// Three shards write exactly the files of one run, under the same names.
TEST_F(BatchMode, ShardsTogetherMakeOneRun) {
  const std::string script = SixPictureRun();
  ASSERT_EQ(RunScript(script).status, 0);
  const std::vector<std::string> whole = Outputs();
  ASSERT_EQ(whole.size(), 6u);
  // Emptied so that what the shards write can be counted.
  fs::remove_all(temp.Path("out"));
  fs::create_directories(temp.Path("out"));
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    const TProgramRun run = RunScript(script, {"--shard", shard});
    ASSERT_EQ(run.status, 0) << shard << ": " << run.err;
    // Shard k of 3 adds two files, so the folder holds 2, then 4, then 6; shard[0] - '0' turns the
    // first character into k.
    EXPECT_EQ(Outputs().size(), 2u * (shard[0] - '0')) << shard;
  }
  // The names match the whole run, index suffixes included, so a shard numbers a file by its place
  // in the full list, not within the shard.
  EXPECT_EQ(Outputs(), whole);
  EXPECT_EQ(Outputs()[1], "p1_001.bmp");  // the second file of the whole list, made by shard 2
}

// A resumed run makes again only what is missing, and says what it skipped; the report has
// one JSON line per file.
TEST_F(BatchMode, ResumeRemakesOnlyWhatIsMissingAndTheReportSaysSo) {
  const std::string script = SixPictureRun();
  ASSERT_EQ(RunScript(script).status, 0);
  // The untouched file's time proves that the resumed run leaves existing outputs alone.
  const auto kept = fs::last_write_time(temp.Path("out/p0_000.bmp"));
  fs::remove(temp.Path("out/p2_002.bmp"));
  fs::remove(temp.Path("out/p5_005.bmp"));
  const TProgramRun run = RunScript(script, {"--resume", "--report", temp.Path("report.jsonl")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Six sources minus the two removed outputs gives the four skipped ones.
  EXPECT_NE(run.err.find("skipped 4 source files"), std::string::npos) << run.err;
  EXPECT_EQ(Outputs().size(), 6u);
  EXPECT_EQ(fs::last_write_time(temp.Path("out/p0_000.bmp")), kept);
  std::ifstream report(temp.Path("report.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  // rfind at position 0 returning 0 means the line starts with this text: source, destination and
  // status come first, in that order.
  EXPECT_EQ(lines[0].rfind("{\"source\":\"" + temp.Path("in/p0.png") + "\",\"destination\":\"" +
                              temp.Path("out/p0_000.bmp") + "\",\"status\":\"skipped\",", 0),
            0u)
      << lines[0];
  EXPECT_NE(lines[2].find("\"status\":\"done\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[5].find("\"status\":\"done\""), std::string::npos) << lines[5];
}

// After a failure no file starts; those already under way beside it still finish. How many
// are under way by the time the failure is known depends on the machine's load: of sixteen
// files, far from all.
TEST_F(BatchMode, AFailureIsReportedAndStopsTheRun) {
  const std::string script = SixPictureRun(16);
  // The file keeps its place in the list but cannot be loaded.
  std::ofstream(temp.Path("in/p10.png")) << "not a picture";  // the third in name order
  const TProgramRun run = RunScript(script, {"--report", temp.Path("report.jsonl")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("p10.png"), std::string::npos) << run.err;
  std::ifstream report(temp.Path("report.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) lines.push_back(line);
  // At least p0, p1 and the failing p10 are reported; the upper bound of ten allows files already
  // under way but fails a run that went on to the end.
  ASSERT_GE(lines.size(), 3u);
  ASSERT_LE(lines.size(), 10u);
  EXPECT_NE(lines[2].find("\"status\":\"failed\""), std::string::npos) << lines[2];
  // The failed line must give a non-empty message.
  EXPECT_EQ(lines[2].find("\"message\":\"\""), std::string::npos) << "the reason is given";
  EXPECT_FALSE(fs::exists(temp.Path("out/p9_015.bmp")));  // the last in name order
}

TEST_F(BatchMode, SingleImageRunOpensAndSaves) {
  // A single-image script opens and saves one file itself, with no source or destination
  // definitions.
  const TProgramRun run = RunScript("open \"" + TestData("exr/Desk.exr") + "\"\nfit 100 100\nsave " +
                                    Quoted("desk.jpg") + "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(temp.Path("desk.jpg")));
}

// Without a window no step saves pixels: ten commands that keep the size cost no more memory
// than the picture, its file's pixels on saving and a little besides.
TEST_F(BatchMode, TenCommandsOnALargePictureKeepUnderThreePicturesOfMemory) {
  constexpr int width = 3000, height = 2000;
  // The first run makes a 3000 x 2000 EXR, which is the second run's input.
  const TProgramRun made = RunScript("open \"" + TestData("exr/Desk.exr") + "\"\nresize " + std::to_string(width) +
                                     " " + std::to_string(height) + "\nsave " + Quoted("large.exr") + "\n");
  ASSERT_EQ(made.status, 0) << made.err;
  const TProgramRun run = RunScript("open " + Quoted("large.exr") +
                                    "\ncontrast 20\ngamma 2.2\ngaussianblur 10 5\nunsharpmask 10 5\nsaturate 30\n"
                                    "negative\nbalance 10\nhue 20\nmicrodetails 5 50\nscurve 1.5\nsave " +
                                    Quoted("out.tif") + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // 3000 x 2000 x 16 / 1024 is 93750 kilobytes per picture, so the peak must stay within 281250.
  const long pictureKilobytes = long(width) * height * 16 / 1024;
  EXPECT_LE(run.peakKilobytes, 3 * pictureKilobytes);
  EXPECT_TRUE(fs::exists(temp.Path("out.tif")));
}

TEST_F(BatchMode, FailuresStopWithAReasonOnStandardError) {
  struct Case { std::string script; std::string reason; };
  // The last case defines a source but no destination, so the source run has nowhere to save and
  // fails with the same reason as a bare save.
  const Case cases[] = {
      {"open\n", "open needs a file name"},
      {"open " + Quoted("missing.png") + "\n", "Unable to load image"},
      {"open " + Quoted("script.txt") + "\n", "Image format not supported"},
      {"open \"" + TestData("png/basn2c08.png") + "\"\nsave\n", "saving needs a file name"},
      {"define source \"" + TestData("png") + "\" \"*.png\"\nnegative\n", "saving needs a file name"},
  };
  for (const Case& c : cases) {
    const TProgramRun run = RunScript(c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // In every case a failing run prints nothing on standard output.
    EXPECT_EQ(run.out, "");
  }
}

class VectorMode : public ::testing::Test {
 protected:
  // Runs -vector with exactly three arguments: the drawing script, the input image and the output
  // file.
  TProgramRun RunVector(const std::string& script, const std::string& input, const std::string& output) {
    std::ofstream(temp.Path("script.txt")) << script;
    return RunProgram({ProgramPath(), "-vector", temp.Path("script.txt"), input, output},
                      {"DISPLAY", "WAYLAND_DISPLAY"});
  }
  // Like SavedFileInfo, but keeps the pixels for comparison.
  void Load(THdrImage& image, const std::string& fileName) {
    TImageFileInfo info;
    StartImageLibrary();
    EXPECT_TRUE(LoadImageFile(image, fileName, info)) << fileName;
    StopImageLibrary();
  }
  TTempFolder temp;
  const std::string input = TestData("png/basn2c08.png");
};

TEST_F(VectorMode, DrawsOnTheInputAndSavesTheOutput) {
  // The rectangle's four numbers run over two lines; the fill at (16, 16) and the outline at (4,
  // 16) show that all four were read.
  const TProgramRun run = RunVector("pen.width=3\npen.color=0000FF\nfill.color=00FF00\nrectangle=4,4,\n27,27\n", input,
                                    temp.Path("out.png"));
  EXPECT_EQ(run.status, 0) << run.err;
  // A successful vector run writes nothing on standard error.
  EXPECT_EQ(run.err, "");
  THdrImage before, after;
  Load(before, input);
  Load(after, temp.Path("out.png"));
  ASSERT_EQ(after.Width(), 32);
  EXPECT_TRUE(SameColor(after.Row(16)[16], Px(0, 1, 0)));  // the fill
  EXPECT_TRUE(SameColor(after.Row(16)[4], Px(0, 0, 1)));   // the outline
  EXPECT_EQ(FirstDifference(after, before, {1, 1, 31, 31}, false), "");
}

TEST_F(VectorMode, TheInputsProfileAndPacketComeOutWithTheDrawing) {
  // The input JPEG carries a profile and an XMP packet; the PNG written must carry both.
  const TProgramRun run = RunVector("pen.width=1\nrectangle=1,1,5,5\n", OwnTestData("wide.jpg"), temp.Path("out.png"));
  ASSERT_EQ(run.status, 0) << run.err;
  const TImageFileInfo info = SavedFileInfo(temp.Path("out.png"));
  EXPECT_EQ(std::string(info.IccProfile.begin(), info.IccProfile.end()), FileBytes(OwnTestData("wide.icc")));
  EXPECT_TRUE(HasModel(info.Metadata, mdXmp));
}

TEST_F(VectorMode, FailuresStopWithAReasonAndSaveNothing) {
  // Text far too short to be a valid path file.
  std::ofstream(temp.Path("bad.tzv"), std::ios::binary) << "Quintavelio Path but far too short";
  struct Case { std::string script, input, output, reason; };
  // A missing input, an unreadable path file and an output extension with no known format; each
  // reason is looked for in standard error.
  const Case cases[] = {
      {"point=1,1", temp.Path("missing.png"), temp.Path("out.png"), "missing.png"},
      {"point=1,1\ntzv=\"" + temp.Path("bad.tzv") + "\"\n", input, temp.Path("out.png"),
       "Unable to read the path file"},
      {"point=1,1", input, temp.Path("out.xyz"), "Unable to save image"},
  };
  for (const Case& c : cases) {
    const TProgramRun run = RunVector(c.script, c.input, c.output);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // No output file may appear after a failure.
    EXPECT_FALSE(fs::exists(c.output)) << c.output;
  }
  // A script that cannot be read fails with status 1, not the usage status 2.
  const TProgramRun missing =
      RunProgram({ProgramPath(), "-vector", temp.Path("none.txt"), input, temp.Path("out.png")}, {"DISPLAY"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

TEST(ScriptArguments, WrongArgumentsShowTheUsage) {
  // Each list is wrong in its own way: no script, an extra argument, a shard above its count,
  // shard 0, characters after the count, --report without a file, and -vector with two or four
  // arguments instead of three.
  const std::vector<std::vector<std::string>> wrong = {
      {"-batch"},         {"-batch", "a", "b"},          {"-batch", "a", "--shard", "3/2"},
      {"-batch", "a", "--shard", "0/2"}, {"-batch", "a", "--shard", "1/2x"}, {"-batch", "a", "--report"},
      {"-vector", "a", "b"}, {"-vector", "a", "b", "c", "d"}};
  for (const std::vector<std::string>& args : wrong) {
    std::vector<std::string> command = {ProgramPath()};
    command.insert(command.end(), args.begin(), args.end());
    const TProgramRun run = RunProgram(command, {"DISPLAY"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
  const TProgramRun missing = RunProgram({ProgramPath(), "-batch", "/no/such/script.txt"}, {"DISPLAY"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

}  // namespace
