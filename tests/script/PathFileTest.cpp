/*
 * Checks that LoadPathFile reads the binary files built by WritePathFile into a TVectorialPath and
 * refuses damaged ones, leaving a message in failure. Each test writes a fixture file into its own
 * temporary folder, may cut it with resize_file, then inspects path and failure. The layout the
 * fixtures write is a 60-byte header (a 16-byte signature, 32 reserved bytes and three int32
 * values), followed by two int32 values per straight node or eight per curve node.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "script/PathFile.h"
#include "script/PathFileFixtures.h"
#include "support/TestImages.h"

namespace fs = std::filesystem;

namespace {

class PathFile : public ::testing::Test {
 protected:
  // Loads content written to a file, cut to size bytes when asked.
  bool Load(const TPathFileContent& content, std::uintmax_t size = UINTMAX_MAX) {
    WritePathFile(name, content);
    // UINTMAX_MAX leaves the file at its written length; any other size truncates it, which the
    // shorter-than-announced cases rely on.
    if (size != UINTMAX_MAX) fs::resize_file(name, size);
    // Cleared before every load so that a message left by an earlier case in a loop cannot satisfy
    // the next check.
    failure.clear();
    return LoadPathFile(path, name, failure);
  }

  TTempFolder temp;
  const std::string name = temp.Path("shape.tzv");
  TVectorialPath path;
  std::string failure;
};

TEST_F(PathFile, ReadsStraightNodes) {
  // Closed is 7 here and is expected to read as true, since any positive value counts; with curves
  // at 0 no node gets control flags.
  ASSERT_TRUE(Load({.closed = 7, .count = 3, .values = {10, -20, 30, 40, -50, 60}})) << failure;
  ASSERT_EQ(path.Nodes.size(), 3u);
  EXPECT_FALSE(path.Curves);
  EXPECT_TRUE(path.Closed);  // any value above 0
  EXPECT_EQ(path.Nodes[1].X, 30);
  EXPECT_EQ(path.Nodes[2].X, -50);
  EXPECT_EQ(path.Nodes[2].Y, 60);
  EXPECT_FALSE(path.Nodes[0].HasIn || path.Nodes[0].HasOut);
  EXPECT_EQ(failure, "");
}

TEST_F(PathFile, ReadsCurveNodesWithTheirFlags) {
  // Each curve record holds eight values; the fifth lands in no coordinate, so OutX and OutY come
  // from the sixth and seventh values. A closed value of -1 reads as open.
  const TPathFileContent content{.curves = 1, .closed = -1, .count = 2,
                                 .values = {1, 2, 3, 4, 5, 6, 7, 0,  //
                                            -8, 9, 10, 11, -1, 12, 13, 2}};
  ASSERT_TRUE(Load(content)) << failure;
  EXPECT_TRUE(path.Curves);
  EXPECT_FALSE(path.Closed);
  ASSERT_EQ(path.Nodes.size(), 2u);
  const TPathNode& a = path.Nodes[0];
  EXPECT_EQ((std::vector<float>{a.X, a.Y, a.InX, a.InY, a.OutX, a.OutY}), (std::vector<float>{1, 2, 3, 4, 6, 7}));
  EXPECT_TRUE(a.HasIn);
  EXPECT_FALSE(a.HasOut);
  const TPathNode& b = path.Nodes[1];
  EXPECT_EQ(b.X, -8);
  EXPECT_FALSE(b.HasIn);
  EXPECT_TRUE(b.HasOut);
}

TEST_F(PathFile, SignatureMustMatchExactly) {
  struct Case { std::string signature; bool accepted; };
  // Only all 16 bytes spelling the signature are accepted; a zero inside those bytes ends the text
  // before it is complete, and letter case matters.
  const Case cases[] = {
      {"Quintavelio Path", true},                     // all 16 bytes, no zero needed
      {std::string("Quintavelio Path", 16), true},
      {"Quintavelio", false},                         // shorter, zero-padded: another text
      {std::string("Quintavelio Pat\0h", 17), false}, // the text ends at the zero
      {"quintavelio path", false},
      {"", false},
  };
  for (const Case& c : cases) {
    TPathFileContent content = SquarePathFile(0, 0, 5, 5);
    content.signature = c.signature;
    EXPECT_EQ(Load(content), c.accepted) << c.signature;
    // The message must mention the signature exactly when the file is refused, and never when it
    // is accepted.
    EXPECT_EQ(failure.find("signature") != std::string::npos, !c.accepted) << failure;
  }
}

TEST_F(PathFile, RefusesFewerThanTwoNodes) {
  for (std::int32_t count : {1, 0, -3}) {
    // Counts of 1, 0 and -3 must all fail, even though the four values given would be enough for
    // two straight nodes.
    EXPECT_FALSE(Load({.count = count, .values = {1, 2, 3, 4}})) << count;
    EXPECT_NE(failure.find("fewer than 2 nodes"), std::string::npos) << failure;
    EXPECT_TRUE(path.Nodes.empty());
  }
}

TEST_F(PathFile, RefusesAFileShorterThanAnnounced) {
  // Each without reading or allocating beyond what the file holds: a count of two thousand
  // million curve nodes would ask for 64 GB.
  struct Case { TPathFileContent content; std::uintmax_t size; };
  // Every case announces more node data than the file holds. 100 bytes fit the header and 5 of a
  // million straight nodes. 60 header bytes plus four 8-byte nodes make 92, so 91 cuts the last
  // node, and 59 cuts the header itself.
  const Case cases[] = {
      {{.count = 1000000, .values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, 100},
      {{.curves = 1, .count = INT32_MAX, .values = {1, 2, 3, 4, 5, 6, 7, 8}}, UINTMAX_MAX},
      {SquarePathFile(0, 0, 5, 5), 60 + 4 * 8 - 1},  // the last node one byte short
      {SquarePathFile(0, 0, 5, 5), 59},               // not even the header
      {SquarePathFile(0, 0, 5, 5), 0},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.content, c.size)) << c.size;
    EXPECT_NE(failure.find("shorter"), std::string::npos) << failure;
    EXPECT_NE(failure.find(name), std::string::npos) << failure;
    EXPECT_TRUE(path.Nodes.empty());
  }
}

TEST_F(PathFile, ReplacesThePathAndIgnoresBytesAfterTheLastNode) {
  // The path first holds nine nodes with Curves set, so a passing load shows that the old contents
  // were replaced rather than added to.
  path.Nodes.resize(9);
  path.Curves = true;
  WritePathFile(name, SquarePathFile(0, 0, 5, 5));
  // Appends text after the fourth node; the load must still succeed with exactly four nodes.
  std::ofstream(name, std::ios::binary | std::ios::app) << "trailing bytes";
  ASSERT_TRUE(LoadPathFile(path, name, failure)) << failure;
  EXPECT_EQ(path.Nodes.size(), 4u);
  EXPECT_FALSE(path.Curves);
}

TEST_F(PathFile, UnreadableFileFails) {
  EXPECT_FALSE(LoadPathFile(path, temp.Path("missing.tzv"), failure));
  EXPECT_NE(failure.find("cannot be opened"), std::string::npos) << failure;
}

}  // namespace
