/*
 * Tests the settings store: the text encoding of byte records, the binary tool-state record, the
 * ini-backed load and save of window, folder, tool and dialog values, and the window placement
 * arithmetic. The SettingsFile fixture points the store at test.ini in a temporary folder before
 * each test and back to tzmini.ini afterwards. Encodings are checked in both directions, and
 * unreadable stored values are checked to fall back to defaults rather than fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/IniFile.h"
#include "app/Settings.h"
#include "support/TestImages.h"

namespace {

// Each value is cut to its low 8 bits.
TArrayStream Bytes(std::initializer_list<int> bytes) {
  TArrayStream stream;
  for (int b : bytes) stream.WriteByte(std::uint8_t(b));
  return stream;
}

// Decodes into a fresh stream and returns its bytes; text that is refused gives an empty vector.
std::vector<std::uint8_t> Decoded(const std::string& text) {
  TArrayStream stream;
  DecodeBytes(text, stream);
  return stream.Data();
}

TEST(Settings, EncodeShortensZeroRuns) {
  struct Case { TArrayStream bytes; const char* text; };
  const Case cases[] = {
      {Bytes({0x01, 0x00, 0x00, 0xFF}), "01104FF"},
      {Bytes({0, 0, 0, 0, 0}), "0901"},
      {Bytes({0x10}), "101"},
      {Bytes({0xAB, 0xCD}), "ABCD"},
      {Bytes({}), ""},
  };
  // Both directions are checked, so each text must decode back to exactly its bytes, the empty
  // record included.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBytes(c.bytes), c.text);
    EXPECT_EQ(Decoded(c.text), c.bytes.Data()) << c.text;
  }
}

TEST(Settings, DecodeAcceptsEitherCaseAndRefusesOddLengths) {
  EXPECT_EQ(Decoded("ab02"), (std::vector<std::uint8_t>{0xAB, 0x00}));
  // An odd length refuses the whole text, not just its last character.
  EXPECT_TRUE(Decoded("ABC").empty());
  EXPECT_TRUE(Decoded("").empty());
  EXPECT_EQ(Decoded("zz"), (std::vector<std::uint8_t>{0x00}));  // other characters count as 0
  EXPECT_EQ(Decoded("00FF"), (std::vector<std::uint8_t>{0xFF}));  // a count of 0 expands to nothing
}

TEST(Settings, ToolStateRoundTripsAndIsLimited) {
  TToolState tools;
  tools.autoToneMapping = false;
  tools.foreground = 0x123456;
  tools.cloneMode = 2;
  TArrayStream stream;
  WriteToolState(stream, tools);
  // Pins the record at 23 bytes.
  EXPECT_EQ(stream.Size(), 23);
  stream.Seek(0);
  const TToolState back = ReadToolState(stream);
  EXPECT_FALSE(back.autoToneMapping);
  EXPECT_EQ(back.foreground, 0x123456u);
  EXPECT_EQ(back.cloneMode, 2);

  // Reading caps out-of-range values: lineWidth 1000 comes back as 400 and brushPressure 200 as 9.
  tools.lineWidth = 1000;
  tools.brushPressure = 200;
  TArrayStream limited;
  WriteToolState(limited, tools);
  limited.Seek(0);
  const TToolState cut = ReadToolState(limited);
  EXPECT_EQ(cut.lineWidth, 400);
  EXPECT_EQ(cut.brushPressure, 9);
}

TEST(Settings, ShortToolRecordKeepsDefaultsForMissingFields) {
  // Five bytes: a zero flag, three foreground bytes read lowest first to give 0x332211, and one
  // byte where the background starts before the record ends.
  TArrayStream stream = Bytes({0, 0x11, 0x22, 0x33, 0x00});
  stream.Seek(0);
  const TToolState tools = ReadToolState(stream);
  EXPECT_FALSE(tools.autoToneMapping);
  EXPECT_EQ(tools.foreground, 0x332211u);
  EXPECT_EQ(tools.background, 0xFFFFFFu);  // cut off in the middle
  EXPECT_EQ(tools.brushSize, 12);
}

class SettingsFile : public ::testing::Test {
 protected:
  // TearDown restores the name tzmini.ini with an empty folder, so later tests see the usual
  // store.
  void SetUp() override { InitSettings("test.ini", folder.Folder().string()); }
  void TearDown() override { InitSettings("tzmini.ini", ""); }
  // Writes straight to the store's file, past SaveSettings, so a test can plant any text.
  void WriteFile(const std::string& text) { std::ofstream(SettingsPath()) << text; }
  TTempFolder folder;
};

TEST_F(SettingsFile, FreshInstallationGivesDefaults) {
  EXPECT_EQ(SettingsPath(), folder.Path("test.ini"));
  const TSettings settings = LoadSettings();
  EXPECT_FALSE(settings.position);
  EXPECT_FALSE(settings.maximized);
  EXPECT_TRUE(settings.tools.autoToneMapping);
  // 503 is the default, also returned below when the stored value is unreadable.
  EXPECT_EQ(settings.toolWindows, 503);
  // A missing key reads as E!, the same text that SaveDialogParams stores for a missing record.
  EXPECT_EQ(ReadSetting("Main", "Anything"), "E!");
}

// Missing and unreadable values keep 100 % dot for dot; only 0 turns it off.
TEST_F(SettingsFile, DotForDotIsOnUnlessSetToZero) {
  // The empty line means there is no DotForDot key at all.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"DotForDot=1\n", true}, {"DotForDot=0\n", false}, {"DotForDot=abc\n", true}};
  for (const auto& [line, on] : cases) {
    WriteFile(std::string("[Main]\n") + line);
    EXPECT_EQ(ReadHandSetSettings().dotForDot, on) << line;
  }
}

TEST_F(SettingsFile, RoundTripKeepsEveryValue) {
  TSettings settings;
  settings.position = TRect{10, 20, 810, 620};
  settings.folderOpen = folder.Folder().string();
  // A folder that does not exist, to check that loading drops it.
  settings.folderSave = "/no/such/folder";
  settings.tools.brushSize = 77;
  settings.toolWindows = 12;
  SaveSettings(settings);
  const TSettings back = LoadSettings();
  ASSERT_TRUE(back.position);
  EXPECT_EQ(*back.position, (TRect{10, 20, 810, 620}));
  EXPECT_EQ(back.folderOpen, folder.Folder().string());
  EXPECT_EQ(back.folderSave, "");  // a folder that no longer exists is not restored
  EXPECT_EQ(back.tools.brushSize, 77);
  EXPECT_EQ(back.toolWindows, 12);
}

TEST_F(SettingsFile, MaximisedWindowKeepsItsPreviousPosition) {
  TSettings settings;
  settings.position = TRect{1, 2, 701, 502};
  SaveSettings(settings);
  // The second save is maximised with another rectangle; loading returns the first one, so saving
  // while maximised keeps the stored position.
  settings.position = TRect{50, 50, 900, 900};
  settings.maximized = true;
  SaveSettings(settings);
  const TSettings back = LoadSettings();
  EXPECT_TRUE(back.maximized);
  EXPECT_EQ(*back.position, (TRect{1, 2, 701, 502}));
}

TEST_F(SettingsFile, BadValuesFallBack) {
  // Every Main value is unreadable, and [Other] holds a key that the settings do not know.
  WriteFile("[Main]\nToolWindows=abc\nTools=ABC\nPosition=E!\n[Other]\nkeep=me\n");
  const TSettings settings = LoadSettings();
  // Each bad value gives its default: 503 tool windows, line width 12 and no position.
  EXPECT_EQ(settings.toolWindows, 503);
  EXPECT_EQ(settings.tools.lineWidth, 12);
  EXPECT_FALSE(settings.position);
  SaveSettings(settings);
  EXPECT_EQ(ReadSetting("other", "KEEP"), "me");  // foreign sections survive, found in any case
}

TEST_F(SettingsFile, DialogParamsLiveUnderDialogs) {
  std::unique_ptr<TArrayStream> stream;
  // With no stored record the stream stays null.
  LoadDialogParams(stream, "FrmResize");
  EXPECT_FALSE(stream);
  // Saving a null stream stores E! instead of removing the key.
  SaveDialogParams(stream.get(), "FrmResize");
  EXPECT_EQ(ReadSetting("Dialogs", "FrmResize"), "E!");  // nothing to store
  TArrayStream values;
  values.WriteInt(640);
  SaveDialogParams(&values, "FrmResize");
  // One int is stored under the Dialogs section; the loaded stream must be rewound before it is
  // read.
  EXPECT_EQ(ReadSetting("Dialogs", "FrmResize"), "802204");
  LoadDialogParams(stream, "FrmResize");
  ASSERT_TRUE(stream);
  stream->Seek(0);
  EXPECT_EQ(stream->ReadInt(0), 640);
}

TEST_F(SettingsFile, WriteSettingCreatesTheFileAndKeepsOthers) {
  WriteSetting("Main", "Key", "1");
  WriteSetting("Dialogs", "Other", "2");
  // The same key in another case overwrites the first value, since lookup ignores case.
  WriteSetting("Main", "KEY", "3");
  const TIniFile ini(folder.Path("test.ini"));
  EXPECT_EQ(ini.ReadString("main", "key", "-"), "3");
  EXPECT_EQ(ini.ReadString("Dialogs", "Other", "-"), "2");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Folder()), {}), 1);  // no temporary left
}

TEST(SettingsPlacement, WindowRectangles) {
  const TRect work{0, 0, 1920, 1040};
  EXPECT_EQ(DefaultWindowRect(work), (TRect{267, 130, 1653, 910}));  // 780 high, 1386 wide, centred
  // 600 x 0.75 gives 450 high, 450 x 16 / 9 gives 800 wide, and the top is (600 - 450) / 2 = 75.
  EXPECT_EQ(DefaultWindowRect({0, 0, 800, 600}), (TRect{0, 75, 800, 525}));
  // A 100 x 100 rectangle partly above the screen comes back 600 x 400, pushed inside the work
  // area against its right and top edges.
  EXPECT_EQ(FittedWindowRect({1800, -50, 1900, 50}, work), (TRect{1320, 0, 1920, 400}));
}

// A screen smaller than the smallest window still holds the whole window.
TEST(SettingsPlacement, TheWindowNeverExceedsASmallScreen) {
  const TRect small{0, 0, 560, 360};
  // The default and an oversized rectangle both come back as exactly the screen.
  EXPECT_EQ(DefaultWindowRect(small), small);
  EXPECT_EQ(FittedWindowRect({100, 100, 2000, 1500}, small), small);
  const TRect laptop{0, 0, 1280, 800};  // 2560 x 1600 at scale 2
  // 800 x 0.75 gives 600 high and 600 x 16 / 9 gives 1066 wide, rounded down; the left is (1280 -
  // 1066) / 2 = 107 and the top is 100.
  EXPECT_EQ(DefaultWindowRect(laptop), (TRect{107, 100, 1173, 700}));
}

}  // namespace
