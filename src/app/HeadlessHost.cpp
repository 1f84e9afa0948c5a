/*
 * Implements the windowless script host's output and file actions on its single page. Messages go
 * to the messages sink when one is set and to standard output otherwise; failures and progress
 * lines go to the failures sink. Text has "\r" turned into "\n" first. Opening checks the name and
 * the format before loading and then tone-maps automatically; a save without a name fails.
 */
#include "app/HeadlessHost.h"

#include <algorithm>
#include <iostream>

#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "io/PageFile.h"
#include "widgets/MenuTxt.h"

namespace {

// Messages break their lines with "\r", as message boxes want them.
std::string TerminalLines(std::string text) {
  // Each "\r" becomes a newline, so "a\rb" prints as two lines.
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

}  // namespace

void THeadlessHost::ShowMessage(const std::string& text) {
  if (messages)
    messages(TerminalLines(text));
  else
    std::cout << TerminalLines(text) << std::endl;
}

void THeadlessHost::ReportFailure(const std::string& text) { failures(TerminalLines(text)); }

void THeadlessHost::SourceFileStarted(int index, int count, const std::string& fileName) {
  // index counts from zero and is shown from one: index 0 of 12 prints "file 1 of 12: NAME".
  if (progress) failures("file " + std::to_string(index + 1) + " of " + std::to_string(count) + ": " + fileName);
}

// As the editor opens a file, with the automatic tone mapping on and no question asked.
bool THeadlessHost::OpenImage(const std::string& fileName) {
  if (fileName.empty()) {
    failures("open needs a file name when no window is shown");
    return false;
  }
  if (!CanOpenFile(fileName)) {
    failures(std::string(Text(txFormatNotSupported)) + ": \"" + fileName + "\"");
    return false;
  }
  if (!LoadDocument(page, fileName, true)) {
    // Sent through ReportFailure so the loader's message also gets its line breaks converted.
    ReportFailure(LastFileMessage());
    return false;
  }
  AutoToneMapPage(page, true);
  return true;
}

bool THeadlessHost::LoadIntoActivePage(const std::string& fileName) { return LoadIntoPage(page, fileName); }

bool THeadlessHost::SaveActivePageAs(const std::string& fileName) { return SavePageAs(page, fileName); }

bool THeadlessHost::SaveActivePageWithDialog() {
  failures("saving needs a file name when no window is shown (save FILE, or define destination)");
  return false;
}
