#pragma once
// A plain INI file: "[Section]" lines and "key=value" lines. Sections and keys are found
// without regard to case; lines that are neither (also "=value", which has no key) are kept as
// they are.

#include <string>
#include <vector>

class TIniFile {
 public:
  // Reads fileName; a missing or unreadable file gives an empty file.
  explicit TIniFile(std::string fileName);

  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  // Writes the whole file through a temporary file; false when it could not be written.
  bool Save() const;

 private:
  struct TLine {
    std::string key;  // empty for lines that are not key=value
    std::string text;
  };
  struct TSection {
    std::string name;
    std::vector<TLine> lines;
  };

  TSection* FindSection(const std::string& name);
  const TSection* FindSection(const std::string& name) const;

  std::string fileName;
  std::vector<TSection> sections;  // the first one, unnamed, holds lines before any header
};
