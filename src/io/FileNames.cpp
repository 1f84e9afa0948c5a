/*
 * Treats file names as plain text: the extension is found by scanning for the last dot or slash,
 * and lower-casing and ordering change ASCII letters only.
 */
#include "io/FileNames.h"

namespace {

// Index of the extension's dot, or npos.
std::size_t ExtensionStart(const std::string& fileName) {
  // A slash after the last dot means the dot belongs to a folder, so "x.d/file" has no extension,
  // while ".hidden" is extension only.
  const std::size_t dot = fileName.find_last_of("./");
  return dot != std::string::npos && fileName[dot] == '.' ? dot : std::string::npos;
}

}  // namespace

std::string FileExtension(const std::string& fileName) {
  const std::size_t dot = ExtensionStart(fileName);
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string ChangeFileExtension(const std::string& fileName, const std::string& extension) {
  return fileName.substr(0, ExtensionStart(fileName)) + extension;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string la = LowerCase(a), lb = LowerCase(b);
  // "a" sorts before "B" because "a" < "b"; "A" and "a" tie when lower-cased and are then ordered
  // by their bytes.
  return la != lb ? la < lb : a < b;
}
