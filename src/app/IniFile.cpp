/*
 * Keeps an INI file as ordered sections of lines, so Save writes back comments, blank lines and
 * other unrecognised lines as they were read, changing only the values that were written. The
 * constructor parses once; ReadString and WriteString look up named sections and then keys without
 * regard to case, the first match winning, and WriteString adds a missing section or key at the
 * end.
 */
#include "app/IniFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "io/SafeFile.h"

namespace {

bool SameText(const std::string& a, const std::string& b) {
  // The sizes are compared first, so std::equal never reads past b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trimmed(const std::string& text) {
  // Trimming "\r" too lets files with CRLF line ends parse; a line of only blanks gives "".
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName(std::move(fileName)) {
  // The unnamed first section gives lines before any header a place, and sections.back() always
  // exists.
  sections.push_back({});
  std::ifstream in(this->fileName);
  std::string line;
  while (std::getline(in, line)) {
    const std::string text = Trimmed(line);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
      // "[ Colors ]" names the section "Colors".
      sections.push_back({Trimmed(text.substr(1, text.size() - 2)), {}});
    } else if (const auto equals = text.find('='); equals != std::string::npos && equals > 0 && text[0] != ';' &&
                                                   text[0] != '#') {
      // Key and value come from the trimmed line: "a = b " gives key "a" and value " b", whose
      // leading blank is kept.
      sections.back().lines.push_back({Trimmed(text.substr(0, equals)), text.substr(equals + 1)});
    } else {
      // The untrimmed line is stored, so comments and blank lines are written back byte for byte.
      sections.back().lines.push_back({"", line});
    }
  }
}

const TIniFile::TSection* TIniFile::FindSection(const std::string& name) const {
  // Starting at 1 means the unnamed first section is never found by name.
  for (std::size_t i = 1; i < sections.size(); ++i)
    if (SameText(sections[i].name, name)) return &sections[i];
  return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const std::string& name) {
  // The cast only removes the const that std::as_const added; *this is non-const here.
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  if (const TSection* s = FindSection(section))
    for (const TLine& line : s->lines)
      if (!line.key.empty() && SameText(line.key, key)) return line.text;
  return fallback;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  TSection* s = FindSection(section);
  if (!s) {
    // The pointer is taken from back() right after the push_back, before the vector can grow
    // again.
    sections.push_back({section, {}});
    s = &sections.back();
  }
  for (TLine& line : s->lines)
    if (!line.key.empty() && SameText(line.key, key)) {
      line.text = value;
      return;
    }
  // A new key goes after the section's last line.
  s->lines.push_back({key, value});
}

bool TIniFile::Save() const {
  return WriteThroughTempFile(fileName, [this](const std::string& tempName) {
    std::ofstream out(tempName, std::ios::binary);
    for (const TSection& section : sections) {
      // The unnamed section writes no header, so lines before the first header stay outside any
      // section.
      if (!section.name.empty()) out << '[' << section.name << "]\n";
      // Keyed lines are written as key=value with no blanks; binary mode keeps "\n" from being
      // translated.
      for (const TLine& line : section.lines) out << (line.key.empty() ? line.text : line.key + '=' + line.text) << '\n';
    }
    return bool(out.flush());
  });
}
