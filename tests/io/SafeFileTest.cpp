/*
 * Tests for WriteThroughTempFile. The writer callback receives the name of a temporary file in the
 * target's folder and reports success. Only on success does that file replace the target, with the
 * target's permissions. On failure or on an exception, the target keeps its old bytes and no
 * temporary file is left behind. A missing folder, or a folder where the target should be, leads
 * to failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "io/IoFixtures.h"
#include "io/SafeFile.h"

namespace {

// Counting every entry in the folder shows that no temporary file is left beside the target.
int FileCount(const std::filesystem::path& folder) {
  return int(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

class TSafeFileTest : public ::testing::Test {
 protected:
  // The old target gets mode 0640, so the replacement test can check that the new file inherits
  // it.
  void SetUp() override {
    WriteBytes(target, "good old file");
    chmod(target.c_str(), 0640);
  }
  TTempFolder temp;
  // temp is declared first, so it is built before this initializer calls temp.Path.
  std::string target = temp.Path("picture.png");
};

TEST_F(TSafeFileTest, CompleteFileReplacesTheTargetKeepingItsPermissions) {
  std::string written;
  EXPECT_TRUE(WriteThroughTempFile(target, [&](const std::string& name) {
    written = name;
    WriteBytes(name, "new file");
    return true;
  }));
  EXPECT_NE(written, target);
  EXPECT_EQ(std::filesystem::path(written).parent_path(), temp.Folder());
  // An rfind at position 0 is a starts-with check: the temporary name is the target's name with a
  // leading dot and a trailing dot.
  EXPECT_EQ(std::filesystem::path(written).filename().string().rfind(".picture.png.", 0), 0u) << written;
  EXPECT_EQ(written.back(), '~');
  EXPECT_EQ(FileBytes(target), "new file");
  EXPECT_EQ(FileCount(temp.Folder()), 1);
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(TSafeFileTest, FailingWriterLeavesTheTargetAndNoTemporaryFile) {
  EXPECT_FALSE(WriteThroughTempFile(target, [](const std::string& name) {
    WriteBytes(name, "half");
    return false;
  }));
  EXPECT_EQ(FileBytes(target), "good old file");
  EXPECT_EQ(FileCount(temp.Folder()), 1);
}

TEST_F(TSafeFileTest, ExceptionPassesOnAfterCleaningUp) {
  EXPECT_THROW(WriteThroughTempFile(target,
                                    [](const std::string& name) -> bool {
                                      WriteBytes(name, "half");
                                      throw std::runtime_error("disk gone");
                                    }),
               std::runtime_error);
  EXPECT_EQ(FileBytes(target), "good old file");
  EXPECT_EQ(FileCount(temp.Folder()), 1);
}

TEST_F(TSafeFileTest, MissingFolderFailsWithoutCallingTheWriter) {
  bool called = false;
  EXPECT_FALSE(
      WriteThroughTempFile(temp.Path("no/such/folder.png"), [&](const std::string&) { return called = true; }));
  EXPECT_FALSE(called);
}

TEST_F(TSafeFileTest, FolderInTheTargetsPlaceIsNotReplaced) {
  std::filesystem::create_directory(temp.Path("folder.png"));
  EXPECT_FALSE(WriteThroughTempFile(temp.Path("folder.png"), [](const std::string& name) {
    WriteBytes(name, "data");
    return true;
  }));
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path("folder.png")));
  // Two entries, the old picture and the folder, show that the temporary file was removed.
  EXPECT_EQ(FileCount(temp.Folder()), 2);
}

}  // namespace
