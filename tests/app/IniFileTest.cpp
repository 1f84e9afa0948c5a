#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/IniFile.h"
#include "support/TestImages.h"

namespace {

std::string Contents(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines that are no setting survive a save unchanged, also one that only starts with "=" and
// would otherwise come back as a section header that takes the settings after it.
TEST(IniFile, LinesWithoutAKeyAreKeptAsTheyAre) {
  const TTempFolder folder;
  const std::string fileName = folder.Path("odd.ini");
  const std::string original = "; note\n[Main]\n=[Other]\nkeyless line\nA=1\n";
  std::ofstream(fileName, std::ios::binary) << original;
  TIniFile ini(fileName);
  EXPECT_EQ(ini.ReadString("Main", "", "none"), "none");
  ini.WriteString("Main", "B", "2");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Contents(fileName), original + "B=2\n");
  const TIniFile again(fileName);
  EXPECT_EQ(again.ReadString("main", "b", ""), "2");
  EXPECT_EQ(again.ReadString("Main", "A", ""), "1");
  EXPECT_EQ(again.ReadString("Other", "B", "none"), "none");
}

}  // namespace
