#include "app/HeadlessHost.h"

#include <algorithm>
#include <iostream>

#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "io/PageFile.h"
#include "widgets/MenuTxt.h"

void THeadlessHost::ShowMessage(const std::string& text) {
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  std::cout << lines << std::endl;
}

void THeadlessHost::SourceFileStarted(int index, int count, const std::string& fileName) {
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
    failures(LastFileMessage());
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
