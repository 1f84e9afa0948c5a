/*
 * Tests for opening and saving pages through the document functions. TBoxes swaps in a message-box
 * hook that records every box and answers it, so the difference between quiet calls (no box, only
 * LastFileMessage) and interactive ones can be checked without a window. The tests also cover the
 * transparency question asked when saving to a format without alpha, the remembered open and save
 * folders, tone mapping on opening, and the batch load and save calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "io/FolderBrowse.h"
#include "io/IoFixtures.h"
#include "io/PageFile.h"
#include "widgets/MessageHook.h"

namespace {

// Records the boxes shown and answers them with a fixed button.
class TBoxes {
 public:
  // The hook captures this, so a TBoxes must outlive every call that can show a box; the
  // destructor removes the hook, and the scoped blocks below keep two of them from overlapping.
  explicit TBoxes(TModalResult answer) {
    SetMessageBoxHook([this, answer](const std::string& caption, const std::string& text, int kind) {
      // Each box is recorded as "caption|text|kind" so that a test can compare all three in one
      // string.
      shown.push_back(caption + "|" + text + "|" + std::to_string(kind));
      return answer;
    });
  }
  ~TBoxes() { SetMessageBoxHook(nullptr); }
  std::vector<std::string> shown;
};

// Loading names the page after the path and marks it as having a file and being unmodified; this
// 16-bit PNG gives the high-precision tone state, and the palette file with transparency sets
// Alpha.
TEST_F(TLibraryTest, LoadingFillsThePage) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, TestData("png/basn2c16.png"), true));
  EXPECT_EQ(page.Name, TestData("png/basn2c16.png"));
  EXPECT_TRUE(page.HasFile);
  EXPECT_FALSE(page.IsModified(false));
  EXPECT_EQ(page.ToneState, rkHighPrecision);
  EXPECT_EQ(page.Image.Width(), 32);
  EXPECT_FALSE(page.Alpha);
  ASSERT_TRUE(LoadDocument(page, TestData("png/tp1n3p08.png"), false));
  EXPECT_TRUE(page.Alpha);
  EXPECT_EQ(OpenFolder(), TestData("png"));
}

// A quiet failed load shows no box but still records the message; an interactive one shows it with
// the caption "Open image". The page keeps its earlier picture and name either way.
TEST_F(TLibraryTest, FailedLoadLeavesThePageAndSaysWhy) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, TestData("png/basn2c08.png"), true));
  const std::string missing = temp.Path("missing.png");
  {
    TBoxes boxes(mrOk);
    EXPECT_FALSE(LoadDocument(page, missing, true));
    EXPECT_TRUE(boxes.shown.empty());  // quiet
    EXPECT_EQ(LastFileMessage(), "Unable to load image \"" + missing + "\"");
    EXPECT_FALSE(LoadDocument(page, missing, false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Open image|Unable to load image \"" + missing + "\"|1");
  }
  EXPECT_EQ(page.Name, TestData("png/basn2c08.png"));
  EXPECT_EQ(page.Image.Width(), 32);
}

// Saving a page with alpha to JPEG asks first: No cancels the save without writing a file or
// setting a message, Yes saves and renames the page, and a quiet save writes the file without
// asking.
TEST_F(TLibraryTest, TransparencyQuestionOnSave) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, TestData("png/tp1n3p08.png"), true));
  const std::string jpeg = temp.Path("out.jpg");
  {
    TBoxes no(mrNo);
    EXPECT_FALSE(SaveDocument(page, jpeg, false));
    EXPECT_FALSE(HasFileMessage());
    EXPECT_EQ(no.shown.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(jpeg));
  }
  {
    TBoxes yes(mrYes);
    EXPECT_TRUE(SaveDocument(page, jpeg, false));
    EXPECT_EQ(page.Name, jpeg);
    EXPECT_EQ(SaveFolder(), temp.Folder().string());
  }
  TBoxes none(mrYes);
  EXPECT_TRUE(SaveDocument(page, temp.Path("quiet.jpg"), true));  // quiet: no question
  EXPECT_TRUE(none.shown.empty());
  EXPECT_TRUE(page.Alpha);  // the page keeps its alpha; only the file lost it
}

// "Save image|" is 11 characters, so the check covers the caption and its separator but not the
// text.
TEST_F(TLibraryTest, FailedSaveSaysWhy) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, TestData("png/basn2c08.png"), true));
  const std::string target = temp.Path("no/such/folder/a.png");
  TBoxes boxes(mrOk);
  EXPECT_FALSE(SaveDocument(page, target, false));
  EXPECT_EQ(LastFileMessage(), "Unable to save image \"" + target + "\"");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].substr(0, 11), "Save image|");
  EXPECT_EQ(page.Name, TestData("png/basn2c08.png"));
}

// An EXR name fits only tone state 1; a TIFF name does not fit alpha until the save filters are
// prepared, while PNG does.
TEST_F(TLibraryTest, NamesForTheRange) {
  TPageData page;
  page.SetFileName("/p/a.exr");
  page.ToneState = 0;
  EXPECT_FALSE(RangeFits(page));
  page.ToneState = 1;
  EXPECT_TRUE(RangeFits(page));
  page.SetFileName("/p/a.tif");
  page.Alpha = true;
  EXPECT_FALSE(TransparencyFits(page));  // TIFF is not among the patterns before the save filters are prepared
  page.SetFileName("/p/a.png");
  EXPECT_TRUE(TransparencyFits(page));
}

// Automatic tone mapping records one step marked AutomaticMark with the old tone state, so the
// page is unmodified when automatic steps are ignored; undoing it brings back the out-of-range
// values.
TEST_F(TLibraryTest, AutomaticToneMappingOnOpening) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, TestData("exr/Desk.exr"), true));
  EXPECT_EQ(page.ToneState, rkHighDynamicRange);
  AutoToneMapPage(page, true);
  EXPECT_EQ(page.ToneState, 0);
  ASSERT_EQ(page.UndoList.Count(), 1);
  EXPECT_EQ(page.UndoList.Current()->Tags[tgAutomatic], AutomaticMark);
  EXPECT_EQ(page.UndoList.Current()->Tags[tgToneState], rkHighDynamicRange);
  EXPECT_FALSE(page.IsModified(true));
  EXPECT_FALSE(page.Image.HasOutOfRange());
  page.Undo();
  EXPECT_EQ(page.ToneState, rkHighDynamicRange);
  EXPECT_TRUE(page.Image.HasOutOfRange());
}

// LoadIntoPage tone-maps without pushing a step; SavePageAs refuses GIF and refuses an empty page.
TEST_F(TLibraryTest, BatchOpenAndSave) {
  TPageData page;
  EXPECT_FALSE(LoadIntoPage(page, temp.Path("missing.png")));
  ASSERT_TRUE(LoadIntoPage(page, TestData("png/basn2c16.png")));
  EXPECT_EQ(page.ToneState, 0);  // tone-mapped without a step
  EXPECT_EQ(page.UndoList.Count(), 0);
  EXPECT_FALSE(SavePageAs(page, temp.Path("a.gif")));
  EXPECT_TRUE(SavePageAs(page, temp.Path("a.exr")));
  EXPECT_TRUE(SavePageAs(page, temp.Path("a.png")));
  TPageData empty;
  EXPECT_FALSE(SavePageAs(empty, temp.Path("b.png")));
}

// Without the library, the toolkit path cannot save EXR but can save TIFF.
TEST_F(TToolkitTest, WithoutTheLibraryFloatFormatsCannotBeSaved) {
  TPageData page;
  ASSERT_TRUE(LoadIntoPage(page, TestData("png/basn2c08.png")));
  EXPECT_FALSE(SavePageAs(page, temp.Path("a.exr")));
  EXPECT_TRUE(SavePageAs(page, temp.Path("a.tif")));
}

}  // namespace
