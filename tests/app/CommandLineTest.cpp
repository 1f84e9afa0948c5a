/*
 * Runs the built program as a child process with given arguments and an environment list, then
 * checks its exit status, standard output and standard error. The cases cover help, version,
 * starting the editor without a display, and a conversion that lacks names. RunWith puts the
 * program path first, and its default environment is NoDisplay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "io/DecoderSandbox.h"
#include "support/RunProgram.h"

namespace {

// The default environment list for every run in this file.
const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TProgramRun RunWith(std::vector<std::string> args, const std::vector<std::string>& environment = NoDisplay) {
  args.insert(args.begin(), ProgramPath());
  return RunProgram(args, environment);
}

// Counts newline characters, so one line that ends in '\n' counts as 1.
int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, HelpNamesEveryModeAndTheExitStatuses) {
  for (const char* help : {"-h", "--help"}) {
    // A file name after the help switch must not change the result.
    const TProgramRun run = RunWith({help, "ignored.png"});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_EQ(run.err, "");
    for (const char* part : {"quintavelio-mini [FILE]", "-convert SOURCE DESTINATION [tmnone|tmgamma|tmreinhard|",
                             "-batch SCRIPT", "-vector SCRIPT INPUT OUTPUT", "Exit status: 0"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

TEST(CommandLine, VersionNamesTheProgramAndTheLibrary) {
  const TProgramRun run = RunWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("Quintavelio Mini 1.0\nFreeImage 3.", 0), 0u) << run.out;
  // Its last line is the load helper's walls, as this machine gives them.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), SandboxDescription() + "\n") << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, TheEditorWithoutADisplaySaysSoInOneLine) {
  // Both environments must end with status 1 and the same one-line message.
  for (const std::vector<std::string>& environment : {NoDisplay, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DISPLAY=:97"}}) {
    const TProgramRun run = RunWith({}, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("no display could be opened"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("-convert, -batch and -vector need none"), std::string::npos) << run.err;
  }
}

TEST(CommandLine, ConversionWithoutBothNamesShowsTheUsage) {
  // Switches match without regard to case: "-CONVERT" with only one name also fails with status 2
  // and the usage line.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-convert"}, {"-CONVERT", "a.png"}}) {
    const TProgramRun run = RunWith(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "usage: quintavelio-mini -convert SOURCE DESTINATION [tmnone|tmgamma|tmreinhard|tmjimandrichard]\n");
  }
}

}  // namespace
