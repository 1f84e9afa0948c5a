/*
 * Keeps the last open and save folders and a cached list of image names for one folder at a time.
 * BrowseFolder reads that list on demand through FolderListOf, finds the current page's name in it
 * and steps to a neighbour. CanBrowse only consults a list that is already cached. SetOpenFolder
 * and DropFolderList discard the cache, so the next browse reads the folder again.
 */
#include "io/FolderBrowse.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "io/FileFormats.h"
#include "io/FileNames.h"

namespace fs = std::filesystem;

namespace {

// Reading stops once this many names are collected, before sorting, so a larger folder keeps
// whichever names the directory walk gave first.
constexpr std::size_t FolderListLimit = 1001;

struct TFolderList {
  fs::path folder;
  std::vector<std::string> names;
};

struct TBrowseState {
  std::string openFolder;
  std::string saveFolder;
  std::optional<TFolderList> list;
};

TBrowseState& State() {
  static TBrowseState state;
  return state;
}

std::optional<TFolderList> ReadFolderList(const fs::path& folder) {
  const std::string patterns = OpenablePatterns();
  TFolderList list{folder, {}};
  std::error_code error;
  // An empty folder means the working directory; any error ends the walk and the whole read fails.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Names without an extension are skipped, because an empty extension would match every
    // pattern.
    if (!it->is_regular_file(error) || FileExtension(name).empty() || !ExtensionInPatterns(name, patterns)) continue;
    list.names.push_back(name);
    if (list.names.size() == FolderListLimit) break;
  }
  if (error) return std::nullopt;
  std::sort(list.names.begin(), list.names.end(), LessIgnoringCase);
  return list;
}

// The list of folder, read when there is none for it yet; null when reading fails.
const TFolderList* FolderListOf(const fs::path& folder) {
  std::optional<TFolderList>& list = State().list;
  // The cache holds one folder; asking for another replaces it, and a failed read leaves no list
  // at all.
  if (!list || list->folder != folder) list = ReadFolderList(folder);
  return list ? &*list : nullptr;
}

bool TowardsStart(int direction) { return direction == bdFirst || direction == bdPrevious; }

// Callers have already ruled out stepping past either end, so index - 1 and index + 1 stay in
// range; any other direction means the last name.
std::size_t TargetIndex(int direction, std::size_t index, std::size_t count) {
  switch (direction) {
    case bdFirst: return 0;
    case bdPrevious: return index - 1;
    case bdNext: return index + 1;
    default: return count - 1;
  }
}

}  // namespace

bool SetOpenFolder(const std::string& folder) {
  if (folder == State().openFolder) return false;
  State().openFolder = folder;
  DropFolderList();
  return true;
}

bool SetSaveFolder(const std::string& folder) {
  if (folder == State().saveFolder) return false;
  State().saveFolder = folder;
  return true;
}

const std::string& OpenFolder() { return State().openFolder; }
const std::string& SaveFolder() { return State().saveFolder; }

void DropFolderList() { State().list.reset(); }

bool CanBrowse(const std::string& pageFile, int direction) {
  if (pageFile.empty() || direction < bdFirst || direction > bdLast) return false;
  const fs::path file(pageFile);
  const std::optional<TFolderList>& list = State().list;
  // Without a cached list for this folder the answer is yes, and the folder is not read. With a
  // list, browsing stops only at the first name (towards the start) or at the last.
  if (!list || list->folder != file.parent_path() || list->names.empty()) return true;
  const std::string name = file.filename().string();
  return name != (TowardsStart(direction) ? list->names.front() : list->names.back());
}

std::string BrowseFolder(const std::string& pageFile, int direction) {
  if (pageFile.empty() || direction < bdFirst || direction > bdLast) return {};
  const fs::path file(pageFile);
  const TFolderList* list = FolderListOf(file.parent_path());
  if (!list) return {};
  const auto& names = list->names;
  const auto found = std::find(names.begin(), names.end(), file.filename().string());
  if (found == names.end()) return {};
  const std::size_t index = std::size_t(found - names.begin());
  // Example: with names a, b, c, page b and bdNext give index 1, target 2 and "folder/c"; page c
  // with bdNext gives an empty result.
  if (TowardsStart(direction) ? index == 0 : index + 1 == names.size()) return {};
  return (list->folder / names[TargetIndex(direction, index, names.size())]).string();
}
