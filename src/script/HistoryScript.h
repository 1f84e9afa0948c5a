#pragma once
// A page's history as a batch script that repeats it on other files: the lines its steps
// remembered, from the first step to the current one, under a header of "define" lines that
// suggest the picture's own folder and extension; a "select" line before each step whose
// rectangle differs from the one before. Steps that no line repeats are left out and counted
// by caption; a fade stays only after a step of one line, which is what the batch "fade" fades.

#include <string>
#include <utility>
#include <vector>

#include "image/HdrUndo.h"

struct THistoryScript {
  std::string Text;
  std::vector<std::pair<std::string, int>> LeftOut;  // caption, count, in order of appearance
};

// fileName: the page's file, empty for a picture without one.
THistoryScript HistoryScript(const TUndoList& history, const std::string& fileName);

// "2 × Brush, 1 × Paste", empty when nothing was left out.
std::string LeftOutList(const THistoryScript& script);
