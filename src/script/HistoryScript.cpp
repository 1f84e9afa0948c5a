/*
 * Builds a batch script from a page's undo history: a header of define lines, then each step's
 * remembered command, dropped steps first and then steps 0 through the current position.
 * TScriptWriter keeps the last selected rectangle, adding a select line only when a step's area
 * differs, and counts by caption the steps it cannot repeat.
 */
#include "script/HistoryScript.h"

#include <algorithm>
#include <filesystem>

#include "io/PageData.h"
#include "script/BatchCommands.h"

namespace {

// Source and destination in the picture's folder; the index suffix keeps the originals.
std::string Header(const std::string& fileName) {
  // For "/photos/a.jpg" the header is define source "/photos" "*.jpg" and define destination
  // "/photos" .jpg index; without an extension the source has no pattern and the destination uses
  // .png.
  const std::filesystem::path path(fileName);
  const std::string folder = fileName.empty() ? std::string() : path.parent_path().string();
  const std::string extension = path.extension().string();
  return "define source \"" + folder + "\"" + (extension.empty() ? "" : " \"*" + extension + "\"") + "\n" +
         "define destination \"" + folder + "\" " + (extension.empty() ? ".png" : extension) + " index\n";
}

class TScriptWriter {
 public:
  explicit TScriptWriter(THistoryScript& script) : script(script) {}

  // The load of a source file repeats the automatic tone mapping itself.
  void Add(const std::string& caption, const std::string& command, const TRect& area,
           const std::array<std::int32_t, 10>& tags) {
    // Automatic steps are skipped without being counted and leave afterOneLine unchanged.
    if (tags[tgAutomatic] != 0) return;
    const bool fade = command.rfind("fade", 0) == 0;
    if (command.empty() || (fade && !afterOneLine)) return LeaveOut(caption);
    if (area != selected) script.Text += SelectLine(area) + "\n";
    selected = area;
    script.Text += command + "\n";
    // A command with a newline clears afterOneLine, so a fade right after it is left out and
    // counted.
    afterOneLine = command.find('\n') == std::string::npos;
  }

 private:
  void LeaveOut(const std::string& caption) {
    afterOneLine = false;
    auto& counts = script.LeftOut;
    const auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == caption; });
    if (found == counts.end()) counts.emplace_back(caption, 1);
    else ++found->second;
  }

  THistoryScript& script;
  TRect selected;  // empty: the whole picture
  bool afterOneLine = false;
};

}  // namespace

THistoryScript HistoryScript(const TUndoList& history, const std::string& fileName) {
  THistoryScript script;
  script.Text = Header(fileName);
  TScriptWriter writer(script);
  for (const auto& dropped : history.Dropped()) writer.Add(dropped.Caption, dropped.Command, dropped.CommandArea, dropped.Tags);
  for (int i = 0; i <= history.Position(); ++i) {
    const TUndoItem& step = *history.Items(i);
    writer.Add(step.Caption, step.Command, step.CommandArea, step.Tags);
  }
  return script;
}

std::string LeftOutList(const THistoryScript& script) {
  std::string list;
  for (const auto& [caption, count] : script.LeftOut)
    list += (list.empty() ? "" : ", ") + std::to_string(count) + " \u00d7 " + caption;
  return list;
}
