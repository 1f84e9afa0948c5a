/*
 * Checks the batch script interpreter against a fake host: how output names and source file lists
 * are built, how a "define source" run loads, processes and saves each file, and how single
 * command lines change the active page. The fixture starts the image library around each test and
 * runs lines through a TBatchScript bound to a TFakeHost, so results are read back from the host's
 * page, failures, messages and events. Many cases compare the page with the same process functions
 * called directly, so the script's parsing and scaling of values are checked against the library
 * rather than against stored pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "process/Adjust.h"
#include "process/HdrConv.h"
#include "process/Transform.h"
#include "script/BatchScript.h"
#include "script/FakeHost.h"

namespace fs = std::filesystem;

namespace {

class BatchScript : public ::testing::Test {
 protected:
  // Every test loads or saves images, so a library that fails to start ends the test here.
  void SetUp() override { ASSERT_TRUE(StartImageLibrary()); }
  void TearDown() override { StopImageLibrary(); }

  // Batch and host live for the whole test, so a selection, the alpha flag or the undo list left
  // by one run carries into the next.
  TBatchResult Run(const std::vector<std::string>& lines) { return batch.ExecuteBatchScript(lines); }
  // Runs one command line on a fresh 40 x 30 picture.
  THdrImage& RunOn(const std::string& line, int width = 40, int height = 30) {
    // GivePicture replaces only the image; the work rectangle stays as earlier lines left it.
    host.GivePicture(width, height);
    Run({line});
    // The reference is to the host's page, so the next run overwrites what it shows; tests copy it
    // with Assign when they need it longer.
    return host.page.Image;
  }
  // Every name gets a copy of the same PNG, so files named .jpg hold PNG data; the folder is made
  // first because copy_file needs it.
  void MakeFiles(const std::string& folder, std::initializer_list<const char*> names) {
    fs::create_directories(temp.Path(folder));
    for (const char* name : names) fs::copy_file(TestData("png/basn2c08.png"), temp.Path(folder + "/" + name));
  }

  TFakeHost host;
  // Declared after host because members are built in order, so host exists when batch takes it.
  TBatchScript batch{host};
  TTempFolder temp;
};

// Empty folder and extension fall back to the source's. A counter of 1000 shows three digits are a
// minimum width, not a cut. A trailing slash on the folder is not doubled, and with no prefix and
// the first mode the counter does not appear.
TEST(BatchOutputName, BuildsFolderBaseSuffixAndExtension) {
  const auto now = std::chrono::system_clock::now();
  struct Case { TBatchDestination destination; int counter; const char* name; };
  const Case cases[] = {
      {{"/out", ".png", 0, "img"}, 4, "/out/img_004.png"},  // a prefix alone gives index naming
      {{"", "", 1, ""}, 1000, "/in/a_1000.tif"},
      {{"/out/", ".jpg", 0, ""}, 7, "/out/a.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchOutputName("/in/a.tif", c.destination, c.counter, now), c.name);
  // The third field set to 2 stamps the name with digits taken from the time, so the exact text
  // depends on now and is matched by pattern.
  const std::string dated = BatchOutputName("/in/a.tif", {"", "", 2, ""}, 0, now);
  EXPECT_TRUE(std::regex_match(dated, std::regex(R"(/in/a_\d{6}_\d{6}_\d{3}\.tif)"))) << dated;
}

// "*.jpg" matches "b.JPG", so the extension test ignores case. The hidden file, the file without
// extension and the folder named "sub.jpg" are never listed: "*.*" gives only A.jpg, b.JPG and
// c.png.
TEST_F(BatchScript, SourceFilesAreSortedFilteredAndLimited) {
  MakeFiles("src", {"b.JPG", "A.jpg", "c.png", ".hidden.jpg", "noextension"});
  fs::create_directories(temp.Path("src/sub.jpg"));
  const auto files = BatchSourceFiles(temp.Path("src"), "*.jpg");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(fs::path(files[0]).filename(), "A.jpg");
  EXPECT_EQ(fs::path(files[1]).filename(), "b.JPG");
  EXPECT_EQ(BatchSourceFiles(temp.Path("src"), "*.*").size(), 3u);
  fs::create_directories(temp.Path("many"));
  // The files are empty: listing looks only at names.
  for (int i = 0; i < 1200; ++i) std::ofstream(temp.Path("many/" + std::to_string(10000 + i) + ".jpg"));
  // An empty filter takes every file; the list stops at 1001 entries unless the third argument is
  // true.
  EXPECT_EQ(BatchSourceFiles(temp.Path("many"), "").size(), 1001u);
  EXPECT_EQ(BatchSourceFiles(temp.Path("many"), "", true).size(), 1200u);  // "--all" without a window
}

TEST_F(BatchScript, SourceRunSavesEveryFileUnderItsNewName) {
  MakeFiles("in", {"x.png", "y.png"});
  fs::create_directories(temp.Path("out"));
  // The command comes before the define lines and is still applied to each file; "prefix=img"
  // gives index names in sorted order.
  const TBatchResult result = Run({"negative", "define destination \"" + temp.Path("out") + "\" jpg prefix=img",
                                   "define source \"" + temp.Path("in") + "\" \"*.png\""});
  EXPECT_EQ(result, TBatchResult::Completed);
  EXPECT_TRUE(fs::exists(temp.Path("out/img_000.jpg")));
  EXPECT_TRUE(fs::exists(temp.Path("out/img_001.jpg")));
  // Source mode keeps no undo steps, and the running flag is down again once the run returns.
  EXPECT_EQ(host.page.UndoList.Count(), 0);  // no history in source mode
  EXPECT_FALSE(batch.IsBatchScriptRunning());
}

TEST_F(BatchScript, SourceRunStopsAtTheFirstFailure) {
  MakeFiles("in", {"a.png", "b.png"});
  fs::create_directories(temp.Path("out"));
  std::ofstream(temp.Path("out/b.png")) << "keep me";
  // No extension in the destination keeps the source's, so b.png meets the file already there and
  // the run stops with one failure.
  const TBatchResult result =
      Run({"define source \"" + temp.Path("in") + "\"", "define destination \"" + temp.Path("out") + "\""});
  EXPECT_EQ(result, TBatchResult::Stopped);
  EXPECT_TRUE(fs::exists(temp.Path("out/a.png")));  // written before the failure
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_EQ(host.failures[0], "Unable to save image \"" + temp.Path("out/b.png") + "\"");
  // The existing file is left as it was, since saving without overwrite fails.
  std::ifstream kept(temp.Path("out/b.png"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

TEST_F(BatchScript, SourceRunWithoutDestinationAsksTheDialog) {
  MakeFiles("in", {"a.png", "b.png"});
  // Without a destination each file goes to the host's save dialog; the fake answers false by
  // default, so the run stops after the first file.
  EXPECT_EQ(Run({"define source \"" + temp.Path("in") + "\""}), TBatchResult::Stopped);
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "save dialog"), 1);
  EXPECT_TRUE(host.failures.empty());  // a cancelled dialog stops without a message
}

TEST_F(BatchScript, SourceFailuresReportWhy) {
  MakeFiles("in", {"a.jpg"});
  // A filter that matches nothing gives "Invalid data"; a source path that does not load gives the
  // load message with the path quoted.
  EXPECT_EQ(Run({"define source \"" + temp.Path("in") + "\" \"*.png\""}), TBatchResult::Stopped);
  EXPECT_EQ(host.failures, std::vector<std::string>{"Invalid data"});
  host.failures.clear();
  EXPECT_EQ(Run({"define source \"" + temp.Path("missing.png") + "\""}), TBatchResult::Stopped);
  EXPECT_EQ(host.failures, std::vector<std::string>{"Unable to load image \"" + temp.Path("missing.png") + "\""});
}

TEST_F(BatchScript, DestinationOptionsStartAtTheFifthToken) {
  MakeFiles("in", {"a.png"});
  fs::create_directories(temp.Path("out"));
  // "index" stands where the extension goes: ".index" is no format, the source's extension stays
  Run({"define source \"" + temp.Path("in") + "\"", "define destination \"" + temp.Path("out") + "\" index"});
  EXPECT_TRUE(fs::exists(temp.Path("out/a.png")));
}

TEST_F(BatchScript, ExecutingTwiceInSingleImageModeGivesOneStep) {
  // RestoreBeforeBatchRun brings back the picture from before the first run, so the second run
  // starts from the same pixels: the result equals one pass and the history holds one step;
  // undoing it changes the picture.
  host.GivePicture(20, 10);
  THdrImage once;
  once.Assign(&host.page.Image);
  InvertColors(once, UnboundedRect);
  AdjustContrast(once, UnboundedRect, 0.5f);
  const std::vector<std::string> script = {"negative", "contrast 50"};
  Run(script);
  RestoreBeforeBatchRun(host.ActivePage());
  Run(script);
  EXPECT_EQ(FirstDifference(host.page.Image, once), "");
  EXPECT_EQ(host.page.UndoList.Captions(), "Batch script");
  host.page.Undo();
  EXPECT_NE(FirstDifference(host.page.Image, once), "");
}

TEST_F(BatchScript, SizeCommands) {
  struct Case { const char* line; int width, height; };
  // Fresh 40 x 30 pictures: "50 50 percent" gives 20 x 15; "x" or "X" may join the two sizes;
  // 20000 and 0 leave the size alone; fit keeps the aspect, so 20 x 20 gives 20 x 15; one inch and
  // 2.54 cm both give 96 pixels.
  const Case cases[] = {
      {"resize 50 50 percent", 20, 15},  {"resize 800x600 pixels", 800, 600}, {"Resize 80 X 60", 80, 60},
      {"resize 20000 100", 40, 30},      {"resize 0 10", 40, 30},            {"fit 20 20", 20, 15},
      {"canvassize 50 10 topleft", 50, 10}, {"resize 1 1 inches", 96, 96},    {"resize 2.54 2.54 cm", 96, 96},
  };
  for (const Case& c : cases) {
    const THdrImage& image = RunOn(c.line);
    EXPECT_EQ(image.Width(), c.width) << c.line;
    EXPECT_EQ(image.Height(), c.height) << c.line;
  }
  // Fit shrinks 1600 x 1200 to 800 x 600 and enlarges 100 x 50 to 800 x 400.
  EXPECT_EQ(RunOn("fit 800 800", 1600, 1200).Width(), 800);
  EXPECT_EQ(RunOn("fit 800 800", 100, 50).Height(), 400);
}

TEST_F(BatchScript, RotationLimitsItsAngleAndColoursTheNewArea) {
  EXPECT_EQ(RunOn("rotate 0").Width(), 40);
  EXPECT_EQ(host.page.UndoList.Count(), 1);  // the step is taken before the parameters are read
  // A quarter turn of 40 x 30 gives height 40; the width is only required to exceed 29.
  EXPECT_GT(RunOn("rotate 90 nearest").Width(), 29);
  EXPECT_EQ(RunOn("rotate 90 nearest").Height(), 40);
  // "noresize" keeps the size. With six digits the last pair sets red: "0000FF" gives red 1 and
  // blue 0 in the uncovered corner.
  const THdrImage& kept = RunOn("rotate 30 noresize 0000FF");
  EXPECT_EQ(kept.Width(), 40);
  EXPECT_EQ(kept.Row(0)[0].r, 1);  // the corner shows the colour
  EXPECT_EQ(kept.Row(0)[0].b, 0);
  EXPECT_FALSE(host.page.Alpha);
  // Eight digits carry alpha first: 0x80 is 128, so the corner's alpha is 128 / 255.
  RunOn("rotate 30 noresize 800000ff");
  EXPECT_TRUE(host.page.Alpha);  // a translucent colour turns the alpha channel on
  EXPECT_FLOAT_EQ(host.page.Image.Row(0)[0].a, 128 / 255.0f);
  Run({"rotate 45 0000ff"});  // the page has alpha now: the new area is transparent
  EXPECT_EQ(host.page.Image.Row(0)[0].a, 0);
  THdrImage limited;
  // Angles above 359 are limited to 359, so 400 and 359 give the same pixels.
  limited.Assign(&RunOn("rotate 400"));
  EXPECT_EQ(FirstDifference(RunOn("rotate 359"), limited), "");
}

TEST_F(BatchScript, AdjustmentParameters) {
  host.GivePicture(10, 10);
  THdrImage reference;
  // Each line runs on a fresh 10 x 10 picture and is compared with the library call on a copy.
  // Percent values are divided by 100 (-30 becomes -0.3, and -150 becomes -1); where the reference
  // values differ more from the line, as for gamma, scurve, hue, gaussianblur and unsharpmask, the
  // script limits or rescales what it reads. Too few values, a "balance" with two values and an
  // unknown command all leave the picture unchanged.
  auto expectAfter = [&](const std::string& line, auto apply) {
    host.GivePicture(10, 10);
    reference.Assign(&host.page.Image);
    apply(reference);
    Run({line});
    EXPECT_EQ(FirstDifference(host.page.Image, reference), "") << line;
  };
  expectAfter("balance 10,20", [](THdrImage&) {});
  expectAfter("balance 10,20,-150", [](THdrImage& i) { AdjustColorBalance(i, UnboundedRect, 0.1f, 0.2f, -1); });
  expectAfter("contrast 10,20", [](THdrImage& i) { AdjustContrast(i, UnboundedRect, 0.1f); });
  expectAfter("saturate 10,20,30", [](THdrImage& i) { AdjustSaturationRGB(i, UnboundedRect, 0.1f, 0.2f, 0.3f); });
  expectAfter("gamma 0.1", [](THdrImage& i) { GammaCorrect(i, UnboundedRect, 0.2f); });
  expectAfter("scurve 2,7,1.5", [](THdrImage& i) { ContrastSCurveRGB(i, UnboundedRect, 2, 5, 1.5f); });
  expectAfter("hue 400", [](THdrImage& i) { ShiftHue(i, UnboundedRect, 0.5f); });
  expectAfter("luminosity -30", [](THdrImage& i) { AdjustLuminosity(i, UnboundedRect, -0.3f); });
  expectAfter("soften 2 full", [](THdrImage& i) { SoftenFull(i, UnboundedRect, 2, 2, 0.5f); });
  expectAfter("gaussianblur 0.01 3", [](THdrImage& i) { GaussianBlurFast(i, UnboundedRect, 0.1f, 0.3f); });
  expectAfter("unsharpmask 90 12 full", [](THdrImage& i) { UnsharpMaskFull(i, UnboundedRect, 50, 50, 1); });
  expectAfter("blur 2 full", [](THdrImage& i) { BlurFull(i, UnboundedRect, 2, 2); });
  expectAfter("microdetails 3 50 log", [](THdrImage& i) { MicroDetails(i, true, UnboundedRect, 3, 0.5f); });
  expectAfter("microdetails 3", [](THdrImage&) {});
  expectAfter("unknown 1 2 3", [](THdrImage&) {});
}

TEST_F(BatchScript, CommandsWorkOnTheWorkRectangle) {
  host.GivePicture(10, 10);
  host.workRect = {0, 0, 5, 10};
  THdrImage before;
  before.Assign(&host.page.Image);
  Run({"negative"});
  // Only the left five columns change; the right half stays as before.
  EXPECT_EQ(FirstDifference(host.page.Image, before, {5, 0, 10, 10}), "");
  EXPECT_FLOAT_EQ(host.page.Image.Row(3)[2].b, 1 - before.Row(3)[2].b);
  Run({"flip horizontal"});
  EXPECT_FLOAT_EQ(host.page.Image.Row(3)[2].b, 1 - before.Row(3)[2].b);  // columns 0..4 mirror 2 onto 2
  EXPECT_FLOAT_EQ(host.page.Image.Row(3)[0].b, 1 - before.Row(3)[4].b);
}

// "select X Y W H" limits what follows to the rectangle; "select" alone, or values that make
// no rectangle, give the whole picture back.
TEST_F(BatchScript, SelectLimitsTheCommandsThatFollow) {
  host.GivePicture(10, 10);
  THdrImage before;
  before.Assign(&host.page.Image);
  Run({"select 2 3 4 5", "negative"});
  // "select 2 3 4 5" gives the rectangle from (2, 3) to (6, 8).
  EXPECT_EQ(FirstDifference(host.page.Image, before, {2, 3, 6, 8}, false), "");
  EXPECT_FLOAT_EQ(host.page.Image.Row(3)[2].b, 1 - before.Row(3)[2].b);
  // Zero width, a word for a number and a width far beyond the picture each reset; pixel (0, 0),
  // outside the earlier selection, then turns negative.
  for (const char* reset : {"select", "select 1 1 0 4", "select 1 1 x 4", "select 1 1 99999 4"}) {
    host.GivePicture(10, 10);
    Run({"select 2 3 4 5", reset, "negative"});
    EXPECT_FLOAT_EQ(host.page.Image.Row(0)[0].b, 1 - before.Row(0)[0].b) << reset;
  }
}

// The exact turns of the editor's rotations, and its erase.
TEST_F(BatchScript, TurnAndErase) {
  host.GivePicture(6, 4);
  THdrImage before, expected;
  before.Assign(&host.page.Image);
  Run({"turn right"});
  Rotate90Clockwise(before, expected);
  EXPECT_EQ(FirstDifference(host.page.Image, expected), "");
  // A half turn and two left turns make a full turn, so the picture is back to the single right
  // turn.
  Run({"turn around", "turn left", "turn left"});
  EXPECT_EQ(FirstDifference(host.page.Image, expected), "");
  // Only the selected pixels take the colour; (0, 0) keeps its value.
  Run({"select 1 1 2 2", "erase 336699"});
  EXPECT_TRUE(SameColor(host.page.Image.Row(1)[1], ColorToHdr(0xFF336699u)));
  EXPECT_TRUE(SameColor(host.page.Image.Row(0)[0], expected.Row(0)[0]));
  // "erase" without a colour gives transparent black; after the right turn the picture is 4 x 6,
  // and "turn sideways" keeps the width at 4.
  Run({"select", "erase", "turn sideways"});
  EXPECT_TRUE(SameColor(host.page.Image.Row(0)[0], Px(0, 0, 0, 0)));
  EXPECT_EQ(host.page.Image.Width(), 4);
}

TEST_F(BatchScript, PageCommandsAndMessages) {
  host.GivePicture(10, 10);
  host.page.Alpha = true;
  host.page.Image.Row(0)[0].a = 0.2f;
  // 100 pixels per centimetre is 254 per inch. Turning alpha off also sets every alpha to 1.
  Run({"setresolution 100 ppcm", "disablealpha", "message Done now", "message \"a b\" c"});
  EXPECT_FLOAT_EQ(host.page.Resolution, 254);
  EXPECT_FALSE(host.page.Alpha);
  EXPECT_EQ(host.page.Image.Row(0)[0].a, 1);
  // The host gets the line's tokens joined by "\r": unquoted words are lowercased, a quoted token
  // keeps its quotes.
  EXPECT_EQ(host.messages, (std::vector<std::string>{"message\rdone\rnow", "message\r\"a b\"\rc"}));
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "hide selection"), 2);
  // Every BeginBusy the script made was matched by an EndBusy.
  EXPECT_EQ(host.busy, 0);
}

TEST_F(BatchScript, OpenAndSaveInSingleImageMode) {
  const std::string out = temp.Path("out.png");
  EXPECT_EQ(Run({"open \"" + TestData("png/basn2c08.png") + "\"", "negative", "save \"" + out + "\""}),
            TBatchResult::Completed);
  EXPECT_TRUE(fs::exists(out));
  // Saving onto an existing file stops unless the line says "overwrite".
  EXPECT_EQ(Run({"save \"" + out + "\""}), TBatchResult::Stopped);  // exists, no overwrite
  EXPECT_EQ(Run({"save \"" + out + "\" overwrite"}), TBatchResult::Completed);
  // A failed open stops before "negative"; the next run works on the picture still on the page.
  EXPECT_EQ(Run({"open \"" + temp.Path("missing.png") + "\"", "negative"}), TBatchResult::Stopped);
  EXPECT_EQ(Run({"negative"}), TBatchResult::Completed);
  // "save" without a name goes to the dialog, which the fake cancels.
  EXPECT_EQ(Run({"save"}), TBatchResult::Stopped);  // the dialog was cancelled
}

TEST_F(BatchScript, NothingHappensWithoutAPicture) {
  // The page is not in use, so picture commands find no page and do nothing, while "message" still
  // reaches the host; an empty script completes too.
  EXPECT_EQ(Run({"negative", "resize 10 10", "message hi"}), TBatchResult::Completed);
  EXPECT_FALSE(host.page.InUse);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(Run({}), TBatchResult::Completed);
}

}  // namespace
