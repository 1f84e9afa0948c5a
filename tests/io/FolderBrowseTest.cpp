/*
 * Tests folder browsing: the first browse from a file builds a list of the openable files in that
 * file's folder, and later steps walk that list. The list is sorted without regard to case, and a
 * step past either end gives an empty name. Setting a different open folder, saving a file, or
 * browsing from another folder drops or rebuilds the list. The fixture calls DropFolderList before
 * and after each test because the list persists between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "io/FolderBrowse.h"
#include "io/IoFixtures.h"

namespace {

class TFolderBrowseTest : public TToolkitTest {
 protected:
  // Of the five files, only the three picture names should be listed. The folder named e.png
  // checks that a directory with a picture extension is skipped.
  void SetUp() override {
    TToolkitTest::SetUp();
    DropFolderList();
    for (const char* name : {"b.png", "A.jpg", "c.TIF", "d.txt", "noext"}) WriteBytes(temp.Path(name), "x");
    std::filesystem::create_directory(temp.Path("e.png"));
  }
  void TearDown() override {
    DropFolderList();
    TToolkitTest::TearDown();
  }
};

TEST_F(TFolderBrowseTest, WalksTheOpenableFilesSortedWithoutRegardToCase) {
  struct Case { const char* from; int direction; const char* to; };
  // Expected order is A.jpg, b.png, c.TIF. Moving to an end you are already on gives "", as does
  // starting from a file outside the list (d.txt) or one that does not exist.
  for (const Case& c : {Case{"A.jpg", bdNext, "b.png"},
                        {"A.jpg", bdLast, "c.TIF"},
                        {"A.jpg", bdFirst, ""},
                        {"A.jpg", bdPrevious, ""},
                        {"b.png", bdPrevious, "A.jpg"},
                        {"b.png", bdFirst, "A.jpg"},
                        {"c.TIF", bdNext, ""},
                        {"c.TIF", bdLast, ""},
                        {"d.txt", bdFirst, ""},
                        {"gone.png", bdNext, ""}}) {
    const std::string expected = *c.to ? temp.Path(c.to) : "";
    EXPECT_EQ(BrowseFolder(temp.Path(c.from), c.direction), expected) << c.from << " " << c.direction;
  }
  EXPECT_EQ(BrowseFolder("", bdNext), "");
}

TEST_F(TFolderBrowseTest, CanBrowseStopsAtTheEndsOfTheList) {
  EXPECT_FALSE(CanBrowse("", bdNext));
  // No list has been built yet, so CanBrowse still answers true even though A.jpg is already
  // first.
  EXPECT_TRUE(CanBrowse(temp.Path("A.jpg"), bdFirst));  // no list yet
  BrowseFolder(temp.Path("A.jpg"), bdNext);
  EXPECT_FALSE(CanBrowse(temp.Path("A.jpg"), bdFirst));
  EXPECT_FALSE(CanBrowse(temp.Path("A.jpg"), bdPrevious));
  EXPECT_TRUE(CanBrowse(temp.Path("A.jpg"), bdNext));
  EXPECT_FALSE(CanBrowse(temp.Path("c.TIF"), bdLast));
  EXPECT_TRUE(CanBrowse(temp.Path("c.TIF"), bdPrevious));
}

TEST_F(TFolderBrowseTest, ListIsDroppedWhenTheOpenFolderChangesOrAFileIsSaved) {
  // Gives "" because A.jpg is first, but this call builds the list before a0.png exists.
  EXPECT_EQ(BrowseFolder(temp.Path("A.jpg"), bdPrevious), "");
  WriteBytes(temp.Path("a0.png"), "x");
  EXPECT_EQ(BrowseFolder(temp.Path("A.jpg"), bdNext), temp.Path("b.png"));  // still the old list

  // The first call reports a change and drops the list. The repeat call reports no change. The
  // rebuilt list has a0.png right after A.jpg, since '.' sorts before '0'.
  EXPECT_TRUE(SetOpenFolder(temp.Folder().string()));
  EXPECT_FALSE(SetOpenFolder(temp.Folder().string()));
  EXPECT_EQ(BrowseFolder(temp.Path("A.jpg"), bdNext), temp.Path("a0.png"));

  THdrImage image(2, 2);
  TImageFileInfo info;
  info.Format = -1;
  // A successful save drops the list, so the next browse sees a1.png.
  ASSERT_TRUE(SaveImageFile(image, temp.Path("a1.png"), info));
  EXPECT_EQ(BrowseFolder(temp.Path("a0.png"), bdNext), temp.Path("a1.png"));
}

TEST_F(TFolderBrowseTest, ListFollowsThePagesFolder) {
  BrowseFolder(temp.Path("A.jpg"), bdNext);
  TTempFolder other;
  for (const char* name : {"A.jpg", "z.png"}) WriteBytes(other.Path(name), "x");
  // Browsing from a file in another folder replaces the list built from the fixture's folder.
  EXPECT_EQ(BrowseFolder(other.Path("A.jpg"), bdNext), other.Path("z.png"));
}

TEST_F(TFolderBrowseTest, ListHoldsAtMost1001Names) {
  TTempFolder many;
  // The names are 1010 five-digit numbers in order, so f10000 is first and the count from it
  // reaches the cap.
  for (int i = 0; i < 1010; ++i) WriteBytes(many.Path("f" + std::to_string(10000 + i) + ".png"), "");
  std::string file = BrowseFolder(many.Path("f10000.png"), bdFirst);
  if (file.empty()) file = many.Path("f10000.png");  // it was the first already
  int count = 1;
  while (!(file = BrowseFolder(file, bdNext)).empty()) ++count;
  EXPECT_EQ(count, 1001);
}

TEST_F(TFolderBrowseTest, SaveFolderIsKeptApart) {
  EXPECT_TRUE(SetSaveFolder("/tmp/x"));
  EXPECT_FALSE(SetSaveFolder("/tmp/x"));
  EXPECT_EQ(SaveFolder(), "/tmp/x");
  EXPECT_TRUE(SetSaveFolder(""));
}

// Plain test, not the fixture, so it sets up and clears the list and the library state itself.
// With the library, GIF and EXR count as openable, and the list ends at b.exr.
TEST(FolderBrowse, WithTheLibraryEveryReadableFormatCounts) {
  UseImageLibrary(true);
  DropFolderList();
  TTempFolder temp;
  for (const char* name : {"a.gif", "b.exr", "c.txt"}) WriteBytes(temp.Path(name), "x");
  EXPECT_EQ(BrowseFolder(temp.Path("a.gif"), bdNext), temp.Path("b.exr"));
  EXPECT_EQ(BrowseFolder(temp.Path("b.exr"), bdNext), "");
  DropFolderList();
  ResetImageFiles();
}

}  // namespace
