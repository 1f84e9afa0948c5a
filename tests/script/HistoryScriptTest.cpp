#include <gtest/gtest.h>

#include "io/PageData.h"
#include "script/HistoryScript.h"

namespace {

void Add(TUndoList& history, const std::string& caption, const std::string& command, int automatic = 0,
         TRect area = {}) {
  auto step = std::make_unique<TUndoItem>();
  step->Caption = caption;
  step->Command = command;
  step->CommandArea = area;
  step->Tags[tgAutomatic] = automatic;
  history.Add(std::move(step));
}

const char* const Header = "define source \"/photos\" \"*.jpg\"\ndefine destination \"/photos\" .jpg index\n";

// The automatic tone mapping is the load's own; a fade stays only after a step of one line;
// steps that fell off a full history still count; what is left out is counted by caption.
TEST(HistoryScript, LinesInOrderWithWhatIsLeftOut) {
  TUndoList history(4);
  Add(history, "Tone mapping", "", 3);
  Add(history, "Negative", "negative");
  Add(history, "Brush", "");
  Add(history, "Contrast", "contrast 20\nbalance 0,5,0");
  Add(history, "Fade Contrast...", "fade 50");
  Add(history, "Gamma", "gamma 1.5,1.5,1.5");
  Add(history, "Fade Gamma...", "fade 40");
  Add(history, "Brush", "");
  history.Undo();  // the newest stroke is beyond the current step
  ASSERT_EQ(history.Dropped().size(), 4u);
  const THistoryScript script = HistoryScript(history, "/photos/a.jpg");
  EXPECT_EQ(script.Text, std::string(Header) + "negative\ncontrast 20\nbalance 0,5,0\ngamma 1.5,1.5,1.5\nfade 40\n");
  EXPECT_EQ(LeftOutList(script), "1 \u00d7 Brush, 1 \u00d7 Fade Contrast...");
}

// A step on a rectangle is selected before it; the whole picture again before the next step
// on it, and no line at all between steps on the same rectangle.
TEST(HistoryScript, RectanglesAreSelectedWhenTheyChange) {
  TUndoList history(8);
  Add(history, "Negative", "negative", 0, {10, 20, 50, 60});
  Add(history, "Fade Negative...", "fade 30", 0, {10, 20, 50, 60});
  Add(history, "Hue", "hue 40", 0, {0, 0, 5, 5});
  Add(history, "Flip horizontal", "flip horizontal");
  EXPECT_EQ(HistoryScript(history, "/photos/a.jpg").Text,
            std::string(Header) + "select 10 20 40 40\nnegative\nfade 30\nselect 0 0 5 5\nhue 40\nselect\nflip horizontal\n");
}

TEST(HistoryScript, APictureWithoutAFileSuggestsNoFolder) {
  TUndoList history(4);
  EXPECT_EQ(HistoryScript(history, "").Text, "define source \"\"\ndefine destination \"\" .png index\n");
}

}  // namespace
