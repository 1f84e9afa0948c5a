#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "app/Settings.h"
#include "support/TestImages.h"

namespace {

// A stored window position is four 32-bit numbers from the file: numbers that no screen has
// are damage and give the default placement, instead of a rectangle whose edges overflow.
TEST(SettingsPosition, OnlyNumbersAScreenCanHaveAreRestored) {
  const TTempFolder folder;
  InitSettings("test.ini", folder.Folder().string());
  const struct {
    int left, top, width, height;
    bool restored;
  } cases[] = {
      {10, 20, 800, 600, true},           {-1920, -200, 1920, 1080, true}, {INT_MAX - 5, 0, 800, 600, false},
      {0, INT_MIN, 800, 600, false},      {0, 0, INT_MAX, 600, false},     {0, 0, 800, -2000000000, false},
      {1 << 24, 1 << 24, 1 << 24, 0, true},
  };
  for (const auto& c : cases) {
    TArrayStream stream;
    for (int v : {c.left, c.top, c.width, c.height}) stream.WriteInt(v);
    std::ofstream(SettingsPath()) << "[Main]\nPosition=" << EncodeBytes(stream) << "\n";
    const TSettings settings = LoadSettings();
    ASSERT_EQ(settings.position.has_value(), c.restored) << c.left << ", " << c.top << ", " << c.width;
    if (c.restored) {
      EXPECT_EQ(*settings.position, (TRect{c.left, c.top, c.left + c.width, c.top + c.height}));
    }
  }
  InitSettings("tzmini.ini", "");
}

}  // namespace
