#pragma once
// Path files written byte by byte as the reader expects them, for the tests to damage at will.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct TPathFileContent {
  std::string signature = "Quintavelio Path";  // written into 16 bytes, zero-padded
  std::int32_t curves = 0, closed = 0, count = 0;
  std::vector<std::int32_t> values;  // the node records, one value after the other
};

inline void WriteInt32(std::ofstream& out, std::int32_t value) {
  const auto bits = std::uint32_t(value);
  const char bytes[] = {char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
  out.write(bytes, 4);
}

inline void WritePathFile(const std::string& fileName, const TPathFileContent& content) {
  std::ofstream out(fileName, std::ios::binary);
  std::string signature = content.signature;
  signature.resize(16, '\0');
  out.write(signature.data(), 16);
  out.write(std::string(32, '\x7f').data(), 32);  // reserved: anything
  for (std::int32_t value : {content.curves, content.closed, content.count}) WriteInt32(out, value);
  for (std::int32_t value : content.values) WriteInt32(out, value);
}

// A closed square path from (x1, y1) to (x2, y2), corners in x, y pairs.
inline TPathFileContent SquarePathFile(int x1, int y1, int x2, int y2) {
  return {.closed = 1, .count = 4, .values = {x1, y1, x2, y1, x2, y2, x1, y2}};
}
