/*
 * Checks the vector drawing script end to end. It covers line normalisation and joining lines into
 * statements, how each statement changes a TVectorialPath's settings or shape, and what
 * ExecuteVectorScript draws onto a TFakeHost page. The fixture fills a white image, runs a list of
 * lines and reads pixels back through At. NotOfColour lists every sampled pixel that is off the
 * expected colour, so a failing check names those pixels. The fake host records events, busy
 * depth, failures and undo steps, which the later tests use to check how a run behaves around the
 * drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "script/FakeHost.h"
#include "script/PathFileFixtures.h"
#include "script/VectorScript.h"

namespace {

const THdrPixel White = Px(1, 1, 1), Black = Px(0, 0, 0);

// All four channels, alpha included, must lie within 0.01 of the expected colour; one channel off
// is enough to fail.
bool IsColour(const THdrPixel& p, const THdrPixel& c) {
  return std::abs(p.b - c.b) < 0.01f && std::abs(p.g - c.g) < 0.01f && std::abs(p.r - c.r) < 0.01f &&
         std::abs(p.a - c.a) < 0.01f;
}

class VectorScript : public ::testing::Test {
 protected:
  void GiveWhite(int width, int height) {
    THdrImage image;
    Fill(image, width, height, White);
    // The filled image goes onto the host's page under the name New, giving each run a picture to
    // draw on.
    host.page.SetImage(image, "New");
  }
  bool Run(const std::vector<std::string>& lines) { return ExecuteVectorScript(host, lines); }
  // Arguments come x first, although the image is indexed by row first.
  const THdrPixel& At(int x, int y) { return host.page.Image.Row(y)[x]; }
  // Describes the listed pixels that are not of colour c.
  std::string NotOfColour(std::initializer_list<TPoint> points, const THdrPixel& c) {
    std::string wrong;
    for (const TPoint& p : points)
      if (!IsColour(At(p.x, p.y), c)) wrong += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return wrong;
  }

  TFakeHost host;
  TTempFolder temp;
};

TEST(VectorLines, NormalisationKeepsQuotedTextAndStopsAtHash) {
  struct Case { const char* line; const char* normalised; };
  // Case and blanks go outside quotes while quoted text keeps both; parentheses, semicolons, tabs
  // and a non-ASCII pair of bytes vanish.
  const Case cases[] = {
      {"Pen.Width = 3", "pen.width=3"},
      {"rectangle = 10, 10, 200, 100", "rectangle=10,10,200,100"},
      {"tzv = \"/tmp/My Path.tzv\"  # the logo", "tzv=\"/tmp/My Path.tzv\""},
      {"tzv=\"/tmp/a#b.tzv\"", "tzv=\"/tmp/a"},  // "#" ends the line inside quotes too
      {"draw.offset=(-5; +7)", "draw.offset=-5+7"},
      {"FILL.color=\xC3\xA9" "00FF00\t", "fill.color=00ff00"},
      {"   # only a comment", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeVectorLine(c.line), c.normalised) << c.line;
}

TEST(VectorLines, StatementsGoOnAfterATrailingComma) {
  // A line ending in a comma is continued by the next one, whose blanks are removed first.
  EXPECT_EQ(VectorStatements({"polygon=10,10,", "  100, 10,", "100,100", "line=0,0,5,5"}),
            (std::vector<std::string>{"polygon=10,10,100,10,100,100", "line=0,0,5,5"}));
  // An empty line (a comment counts) ends the statement.
  EXPECT_EQ(VectorStatements({"polygon=10,10,", "# corners", "100,10", "", "clear"}),
            (std::vector<std::string>{"polygon=10,10,", "100,10", "clear"}));
  // A statement still ending in a comma when the input runs out is returned as it is.
  EXPECT_EQ(VectorStatements({"polygon=1,2,"}), (std::vector<std::string>{"polygon=1,2,"}));
}

TEST(VectorStatement, SettingsTakeTheirValueOrDefault) {
  struct Case {
    // The statements are applied in order to one fresh path, so a later statement shows how a bad
    // value treats the setting made before it.
    std::vector<const char*> statements;
    bool (*check)(const TVectorialPath&);
  };
  // draw.scale is a percentage, so 3 gives 0.03. An integer outside the accepted range keeps the
  // previous value, as 2 and 4000 do after 50. A value that is not an integer, such as 1.5 or x,
  // restores the default of 100 percent; rotation likewise keeps 30 when given 360 but falls back
  // to 0 on x, and an offset needs two numbers or it becomes (0,0).
  const Case cases[] = {
      {{"draw.scale=3"}, [](const TVectorialPath& p) { return p.Scale == 0.03f; }},
      {{"draw.scale=3000"}, [](const TVectorialPath& p) { return p.Scale == 30; }},
      {{"draw.scale=50", "draw.scale=2"}, [](const TVectorialPath& p) { return p.Scale == 0.5f; }},
      {{"draw.scale=50", "draw.scale=4000"}, [](const TVectorialPath& p) { return p.Scale == 0.5f; }},
      {{"draw.scale=50", "draw.scale=1.5"}, [](const TVectorialPath& p) { return p.Scale == 1; }},  // default 100
      {{"draw.rotate=-359"}, [](const TVectorialPath& p) { return p.Rotation == -359; }},
      {{"draw.rotate=30", "draw.rotate=360"}, [](const TVectorialPath& p) { return p.Rotation == 30; }},
      {{"draw.rotate=30", "draw.rotate=x"}, [](const TVectorialPath& p) { return p.Rotation == 0; }},
      {{"draw.offset=-5,7"}, [](const TVectorialPath& p) { return p.Offset == TPointF{-5, 7}; }},
      {{"draw.offset=5,7", "draw.offset=5"}, [](const TVectorialPath& p) { return p.Offset == TPointF{}; }},
      {{"pen.width=0"}, [](const TVectorialPath& p) { return p.PenWidth == 1; }},
      {{"pen.width=500"}, [](const TVectorialPath& p) { return p.PenWidth == 100; }},
      {{"pen.width=7", "pen.width=wide"}, [](const TVectorialPath& p) { return p.PenWidth == 1; }},
      {{"pen.color=0000FF"}, [](const TVectorialPath& p) { return p.PenColor == 0xFF0000FF; }},
      {{"pen.color=10,20,30,40"}, [](const TVectorialPath& p) { return p.PenColor == 0x281E140A; }},
      {{"pen.color=none"}, [](const TVectorialPath& p) { return p.PenColor == 0; }},
      {{"pen.color=none", "pen.color=red"}, [](const TVectorialPath& p) { return p.PenColor == 0xFF000000; }},
      {{"fill.color=00FF00", "fill.color=12345"}, [](const TVectorialPath& p) { return p.FillColor == 0; }},
      {{"pen.rounded=0"}, [](const TVectorialPath& p) { return !p.PenRounded; }},
      {{"pen.rounded=0", "pen.rounded=true"}, [](const TVectorialPath& p) { return p.PenRounded; }},
      {{"pen.rounded=yes"}, [](const TVectorialPath& p) { return !p.PenRounded; }},
      {{"pen.style=dashdot"}, [](const TVectorialPath& p) { return p.PenStyle == 3; }},
      {{"pen.style=dot", "pen.style=dotted"}, [](const TVectorialPath& p) { return p.PenStyle == 0; }},
      {{"pen.width=9", "pen.wide=3", "=3"}, [](const TVectorialPath& p) { return p.PenWidth == 9; }},  // ignored
      {{"pen.width=9", "pen.width"}, [](const TVectorialPath& p) { return p.PenWidth == 1; }},
  };
  // Pen width 500 is cut to 100 instead of being ignored, and a word resets it to 1. A pen colour
  // that does not parse gives 0xFF000000, while a fill colour gives 0. rounded is set by true but
  // not by yes, and an unknown style gives 0. Unknown keys and an empty key change nothing, and
  // every statement still returns true.
  for (const Case& c : cases) {
    TVectorialPath path;
    std::string failure;
    for (const char* statement : c.statements) EXPECT_TRUE(ExecuteVectorStatement(path, statement, failure));
    EXPECT_TRUE(c.check(path)) << c.statements.back();
  }
}

TEST(VectorStatement, ShapesNeedCornersInOrderAndPointsOnTheImage) {
  struct Case { const char* statement; std::size_t nodes; };
  // Rectangle corners must run left to right and top to bottom with both sides non-empty. A square
  // is a centre and half a side, so 50,50,20 spans 30 to 70 and its bounds end at 71. A negative
  // point and a zero-length line are refused, the polygon keeps three nodes, and a missing path
  // file is passed over without an error.
  const Case cases[] = {
      {"rectangle=10,10,110,60", 4}, {"rectangle=100,100,10,10", 0}, {"rectangle=10,10,10,60", 0},
      {"rectangle=10,10,110", 0},    {"square=50,50,20", 4},        {"square=50,50,-20", 0},
      {"ellipse=0,0,40,20", 4},      {"circle=50,50,0", 0},         {"roundrect=0,0,40,20", 8},
      {"losange=0,0,40,20", 4},      {"triangle=0,0,40,20", 3},     {"point=0,0", 1},
      {"point=-1,5", 0},             {"line=0,0,100,0", 2},         {"line=5,5,5,5", 0},
      {"polygon=1,1,9,1,9,9,x,1", 3}, {"bezier=0,0,1,1,2,2,3,3", 2}, {"tzv=\"/no/such/file.tzv\"", 0},
  };
  for (const Case& c : cases) {
    TVectorialPath path;
    std::string failure;
    EXPECT_TRUE(ExecuteVectorStatement(path, c.statement, failure));
    EXPECT_EQ(path.Nodes.size(), c.nodes) << c.statement;
  }
  TVectorialPath path;
  std::string failure;
  ExecuteVectorStatement(path, "square=50,50,20", failure);
  EXPECT_EQ(path.Bounds(), (TRectF{30, 30, 71, 71}));
}

TEST_F(VectorScript, RectangleOutlineWithAWidePen) {
  GiveWhite(130, 80);
  // A 5-pixel pen centred on the left side at x 10 covers 8 to 12, so 9 and 11 are red while 6 and
  // 14 stay white.
  ASSERT_TRUE(Run({"pen.width=5", "pen.color=0000FF", "rectangle=10,10,110,60"}));
  const THdrPixel red = Px(0, 0, 1);
  EXPECT_EQ(NotOfColour({{10, 35}, {9, 35}, {11, 35}, {60, 10}, {60, 60}, {110, 35}, {10, 10}, {110, 60}}, red), "");
  EXPECT_EQ(NotOfColour({{60, 35}, {14, 35}, {6, 35}, {60, 14}, {60, 6}, {114, 35}, {125, 75}}, White), "");
}

TEST_F(VectorScript, FillComesFirstAndOnlyInClosedPaths) {
  GiveWhite(130, 120);
  // With no pen colour the rectangle is only filled, right up to the corner pixel (11,11).
  ASSERT_TRUE(Run({"fill.color=00FF00", "pen.color=none", "rectangle=10,10,110,60"}));
  EXPECT_EQ(NotOfColour({{60, 35}, {11, 11}}, Px(0, 1, 0)), "");
  ASSERT_TRUE(Run({"fill.color=00FF00", "pen.width=5", "pen.color=0000FF", "rectangle=10,10,110,60"}));
  EXPECT_EQ(NotOfColour({{60, 35}}, Px(0, 1, 0)), "");
  EXPECT_EQ(NotOfColour({{10, 35}}, Px(0, 0, 1)), "");  // the outline lies over the fill
  // Each run draws again on the picture from before the first run, so (60,35) being white shows
  // that the earlier fills are gone.
  ASSERT_TRUE(Run({"fill.color=none", "pen.width=5", "pen.color=0000FF", "rectangle=10,10,110,60"}));
  EXPECT_EQ(NotOfColour({{60, 35}}, White), "");

  // A polygon ending where it started is closed and filled; an open one is a polyline.
  ASSERT_TRUE(Run({"fill.color=000000", "polygon=10,10,100,10,100,100,10,10"}));
  // The default pen is black, so points on the sides are black, and (70,30) lies inside the filled
  // triangle.
  EXPECT_EQ(NotOfColour({{70, 30}, {55, 10}, {100, 55}}, Black), "");
  // (55,55) sits on the diagonal from (100,100) back to (10,10), so its red falls below half once
  // that side is drawn.
  EXPECT_LT(At(55, 55).r, 0.5f);  // the closing side, across pixels
  ASSERT_TRUE(Run({"fill.color=000000", "polygon=10,10,100,10,100,100"}));
  EXPECT_EQ(NotOfColour({{55, 10}, {100, 55}}, Black), "");
  // Left open, the triangle's interior and its diagonal stay white.
  EXPECT_EQ(NotOfColour({{70, 30}, {55, 55}}, White), "");

  // Likewise a Bezier path of two curves back to its start.
  ASSERT_TRUE(Run({"pen.color=none", "fill.color=000000", "bezier=10,60,10,10,110,10,110,60,110,110,10,110,10,60"}));
  // The Bezier starts at (10,60) and has two curves of three points each, the second ending at the
  // start, so the path closes and is filled.
  EXPECT_EQ(NotOfColour({{60, 60}, {20, 60}, {60, 40}}, Black), "");
  EXPECT_EQ(NotOfColour({{5, 60}, {10, 15}}, White), "");
}

TEST_F(VectorScript, FillEdgeIsSmoothUnlessAnOpaqueWidePenCoversIt) {
  // A green fill on white, a red dotted outline between whose dots the fill's edge shows: only a
  // fill pixel that is partly covered ends with blue above 0 and unequal to green.
  auto partlyFilled = [&] {
    int count = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) count += At(x, y).b > 0.01f && std::abs(At(x, y).b - At(x, y).g) > 0.01f;
    return count;
  };
  GiveWhite(120, 100);
  const std::string shape = "triangle=10,10,110,90";
  ASSERT_TRUE(Run({"fill.color=00FF00", "pen.style=dot", "pen.width=3", "pen.color=0000FF", shape}));
  // An opaque 3-pixel outline covers the fill's smoothed edge even between its dots, so no mixed
  // pixel remains.
  EXPECT_EQ(partlyFilled(), 0);
  // Alpha FE is just short of opaque, enough to let the fill's edge show through the outline.
  ASSERT_TRUE(Run({"fill.color=00FF00", "pen.style=dot", "pen.width=3", "pen.color=FE0000FF", shape}));
  EXPECT_GT(partlyFilled(), 10);  // a translucent outline
  ASSERT_TRUE(Run({"fill.color=00FF00", "pen.style=dot", "pen.width=2", "pen.color=0000FF", shape}));
  EXPECT_GT(partlyFilled(), 10);  // a thin outline
}

TEST_F(VectorScript, ScaleEnlargesTheShapeAndThePen) {
  GiveWhite(200, 200);
  // Scale 200 doubles the centre (50,50) and the radius 20 about the origin, and doubles the
  // default pen width of 1 as well.
  ASSERT_TRUE(Run({"draw.scale=200", "circle=50,50,20"}));
  // Radius 40 about (100, 100), two pixels wide.
  EXPECT_EQ(NotOfColour({{140, 100}, {60, 100}, {100, 60}, {100, 140}}, Black), "");
  // The centre and points 4 inside or outside the ring must stay white.
  EXPECT_EQ(NotOfColour({{100, 100}, {70, 50}, {144, 100}, {136, 100}, {100, 56}}, White), "");
}

TEST_F(VectorScript, RotationTurnsAboutTheCentreOfTheBounds) {
  GiveWhite(120, 80);
  // Bounds {0,0,101,1} put the turn's centre at (50.5,0.5), which places the turned line in column
  // 51, half of it above the image.
  ASSERT_TRUE(Run({"draw.rotate=90", "line=0,0,100,0"}));
  // From (51, -50) to (51, 50): the image shows rows 0 to 50 of column 51.
  EXPECT_EQ(NotOfColour({{51, 0}, {51, 25}, {51, 50}}, Black), "");
  EXPECT_EQ(NotOfColour({{51, 51}, {50, 25}, {52, 25}, {10, 0}, {100, 0}}, White), "");
}

TEST_F(VectorScript, ShapesThatAreIgnoredDrawNothing) {
  GiveWhite(120, 120);
  THdrImage before;
  before.Assign(&host.page.Image);
  // Each of these shape statements is refused or ignored, and size is no known key, so the image
  // must match the copy taken before the run.
  ASSERT_TRUE(Run({"pen.width=5", "rectangle=100,100,10,10", "line=5,5,5,5", "point=-1,3", "circle=50,50,-5",
                   "bezier=1,1,2,2", "ellipse=10,10,110", "tzv=\"" + temp.Path("missing.tzv") + "\"", "size=5"}));
  EXPECT_EQ(FirstDifference(host.page.Image, before), "");
  EXPECT_TRUE(host.failures.empty());
}

TEST_F(VectorScript, PolygonWithoutPointsDrawsThePathAgain) {
  GiveWhite(60, 60);
  // clear wipes the image but not the path; polygon=x brings no points, so the line still held in
  // the path is drawn again on the white picture.
  ASSERT_TRUE(Run({"line=10,10,50,10", "clear", "polygon=x"}));
  EXPECT_EQ(NotOfColour({{30, 10}}, Black), "");
}

TEST_F(VectorScript, ClearMakesEveryPixelWhite) {
  GiveWhite(8, 6);
  host.page.Alpha = true;
  // With an alpha channel every pixel becomes white with alpha 0, and clear= with an empty value
  // is taken like clear.
  ASSERT_TRUE(Run({"point=3,3", "clear="}));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_TRUE(SameColor(At(x, y), Px(1, 1, 1, 0))) << x << "," << y;
  host.page.Alpha = false;
  ASSERT_TRUE(Run({"point=3,3", "clear"}));
  // Without alpha the cleared pixel is opaque white, which hides the point drawn before the clear.
  EXPECT_TRUE(SameColor(At(3, 3), White));
}

TEST_F(VectorScript, ExecutingTwiceDrawsOnceInOneStep) {
  host.GivePicture(80, 60);
  THdrImage original;
  original.Assign(&host.page.Image);
  // The translucent fill would darken further if the second run drew over the first result instead
  // of over the original picture.
  const std::vector<std::string> script = {"pen.width=3", "fill.color=80,80,80,128", "ellipse=10,10,70,50"};
  ASSERT_TRUE(Run(script));
  THdrImage once;
  once.Assign(&host.page.Image);
  ASSERT_TRUE(Run(script));
  EXPECT_EQ(FirstDifference(host.page.Image, once), "");  // the translucent fill is not laid twice
  // Both runs share one undo step under this caption.
  EXPECT_EQ(host.page.UndoList.Captions(), "Vector script");

  // Another script redraws on the picture from before the first run.
  ASSERT_TRUE(Run({"point=1,1"}));
  EXPECT_EQ(FirstDifference(host.page.Image, original, {0, 0, 3, 3}, false), "");
  // Still one step, and undoing it restores the original picture exactly.
  EXPECT_EQ(host.page.UndoList.Count(), 1);
  host.page.Undo();
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");

  // After a step of another command the run takes a step of its own.
  host.page.PushUndoStep(skWorkRect, "Other", host.WorkRect());
  // A step from another command is now the newest, so this run does not reuse the vector step and
  // adds its own.
  ASSERT_TRUE(Run(script));
  EXPECT_EQ(host.page.UndoList.Count(), 2);
}

TEST_F(VectorScript, RunHidesTheSelectionAndLeavesTheBusyState) {
  GiveWhite(20, 20);
  ASSERT_TRUE(Run({"point=3,3"}));
  // Exactly these two events, in this order, and the busy count back at 0 after the run.
  EXPECT_EQ(host.events, (std::vector<std::string>{"hide selection", "refresh"}));
  EXPECT_EQ(host.busy, 0);
  host.events.clear();
  // Lines that normalise to nothing start no drawing: no events and no new undo step.
  ASSERT_TRUE(Run({"", ""}));  // empty text: nothing at all
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(host.page.UndoList.Count(), 1);
}

TEST_F(VectorScript, PathFileIsDrawnWithTheCurrentSettings) {
  GiveWhite(60, 60);
  WritePathFile(temp.Path("my square.tzv"), SquarePathFile(5, 5, 25, 25));
  // The square from 5 to 25, moved by the offset of 10, spans 15 to 35 and takes the fill colour
  // like any other shape.
  ASSERT_TRUE(Run({"fill.color=000000", "draw.offset=10,10", "tzv=\"" + temp.Path("my square.tzv") + "\""}));
  EXPECT_EQ(NotOfColour({{25, 25}, {16, 16}}, Black), "");
  EXPECT_EQ(NotOfColour({{10, 10}, {40, 40}}, White), "");
}

TEST_F(VectorScript, DamagedPathFileEndsTheScriptAndKeepsWhatWasDrawn) {
  GiveWhite(60, 60);
  TPathFileContent damaged = SquarePathFile(5, 5, 25, 25);
  // A count of 1 is below the two nodes a path file needs, so loading this file fails.
  damaged.count = 1;
  WritePathFile(temp.Path("one.tzv"), damaged);
  // The run returns false after the first point is drawn, and the host receives exactly one
  // failure, which names the file.
  EXPECT_FALSE(Run({"point=3,3", "tzv=\"" + temp.Path("one.tzv") + "\"", "point=40,40"}));
  EXPECT_EQ(NotOfColour({{3, 3}}, Black), "");
  EXPECT_EQ(NotOfColour({{40, 40}}, White), "");  // the rest of the script did not run
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_NE(host.failures[0].find("one.tzv"), std::string::npos) << host.failures[0];
  // Even on failure the busy state ends, the image is refreshed, and the partial drawing is kept
  // under a single undo step.
  EXPECT_EQ(host.busy, 0);
  EXPECT_EQ(host.events.back(), "refresh");
  EXPECT_EQ(host.page.UndoList.Captions(), "Vector script");
}

TEST_F(VectorScript, NothingIsDrawnWithoutAPicture) {
  // Without a picture the run still returns true, does not put the page in use, and leaves the
  // busy count at 0.
  EXPECT_TRUE(Run({"clear", "rectangle=1,1,5,5"}));
  EXPECT_FALSE(host.page.InUse);
  EXPECT_EQ(host.busy, 0);
}

}  // namespace
