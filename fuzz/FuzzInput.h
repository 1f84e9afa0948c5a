#pragma once
// What the fuzz targets share: the input as text lines, and a scratch file for the readers that
// take a file name.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> InputLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back() += char(data[i]);
  }
  return lines;
}

// A file of this process's own in the temporary folder, rewritten for every input; the folder
// goes when the run ends.
inline std::string ScratchFile(const char* name) {
  static const struct TScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qm-fuzz-" + std::to_string(getpid()));
    TScratchFolder() { std::filesystem::create_directories(path); }
    ~TScratchFolder() {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
  } folder;
  return (folder.path / name).string();
}

inline void WriteScratch(const std::string& fileName, const void* data, std::size_t size) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
}
