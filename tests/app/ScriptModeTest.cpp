#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunProgram.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;

namespace {

class BatchMode : public ::testing::Test {
 protected:
  // Runs the program with no display on a script written to the temporary folder.
  TProgramRun RunScript(const std::string& script) {
    std::ofstream(temp.Path("script.txt")) << script;
    return RunProgram({ProgramPath(), "-batch", temp.Path("script.txt")}, {"DISPLAY", "WAYLAND_DISPLAY"});
  }
  std::string Quoted(const std::string& name) const { return "\"" + temp.Path(name) + "\""; }
  TTempFolder temp;
};

TEST_F(BatchMode, SourceRunConvertsEveryFile) {
  fs::create_directories(temp.Path("in"));
  fs::create_directories(temp.Path("out"));
  for (const char* name : {"Canon_40D.jpg", "DSCN0010.jpg"})
    fs::copy_file(TestData(std::string("jpeg/") + name), temp.Path(std::string("in/") + name));
  const TProgramRun run = RunScript("define source " + Quoted("in") + " \"*.jpg\"\n" +
                                    "define destination " + Quoted("out") + " png index\n" +
                                    "resize 50 50 percent\nunsharpmask 1\nmessage Done now\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(temp.Path("out/Canon_40D_000.png")));
  EXPECT_TRUE(fs::exists(temp.Path("out/DSCN0010_001.png")));
  EXPECT_EQ(run.out, "message\ndone\nnow\nmessage\ndone\nnow\n");
  EXPECT_EQ(run.err, "");  // no terminal is watching: no progress lines
}

TEST_F(BatchMode, SingleImageRunOpensAndSaves) {
  const TProgramRun run = RunScript("open \"" + TestData("exr/Desk.exr") + "\"\nfit 100 100\nsave " +
                                    Quoted("desk.jpg") + "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(temp.Path("desk.jpg")));
}

TEST_F(BatchMode, FailuresStopWithAReasonOnStandardError) {
  struct Case { std::string script; std::string reason; };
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
    EXPECT_EQ(run.out, "");
  }
}

TEST(ScriptArguments, WrongArgumentsShowTheUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-batch"}, {"-batch", "a", "b"}}) {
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
