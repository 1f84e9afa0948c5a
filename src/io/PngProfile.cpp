/*
 * Reads a PNG's embedded colour profile. It checks the signature, walks the chunk headers up to
 * the first iCCP chunk and inflates that chunk's profile with zlib. The output is bounded at
 * MaxProfile so that a small chunk cannot expand without limit.
 */
#include "io/PngProfile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far above any profile in use (they are kilobytes, a few megabytes at most).
constexpr std::size_t MaxProfile = 16u << 20;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::vector<std::uint8_t> Inflated(const std::uint8_t* data, std::size_t size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[16384];
  stream.next_in = const_cast<std::uint8_t*>(data);
  stream.avail_in = uInt(size);
  int status = Z_OK;
  // The loop stops once the output passes the limit, and the oversized result is discarded below.
  while (status == Z_OK && out.size() <= MaxProfile) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    // All input consumed, with output room left but no stream end, means the data is truncated.
    // Breaking here avoids looping on it, and the remaining Z_OK status then fails the end check.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END || out.size() > MaxProfile) return {};
  return out;
}

// iCCP: a name of 1 to 79 bytes, its zero, the compression method 0, the deflated profile.
std::vector<std::uint8_t> ProfileOfChunk(const std::uint8_t* data, std::size_t size) {
  const std::size_t nameEnd = std::size_t(std::find(data, data + std::min<std::size_t>(size, 80), 0) - data);
  // The name must be 1 to 79 bytes, followed by its zero and a method byte of 0. With the name
  // "ICC", the zero is at 3, the method at 4, and the profile starts at 5.
  if (nameEnd == 0 || nameEnd >= 80 || nameEnd + 2 > size || data[nameEnd + 1] != 0) return {};
  return Inflated(data + nameEnd + 2, size - nameEnd - 2);
}

}  // namespace

std::vector<std::uint8_t> PngIccProfile(std::istream& png) {
  std::uint8_t header[8];
  if (!png.read(reinterpret_cast<char*>(header), 8) || std::memcmp(header, Signature, 8) != 0) return {};
  while (png.read(reinterpret_cast<char*>(header), 8)) {
    const std::uint32_t length = BigEndian(header);
    const char* type = reinterpret_cast<const char*>(header + 4);
    // iCCP must come before the picture data, so reaching IDAT or IEND means there is no profile.
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return {};
    if (std::memcmp(type, "iCCP", 4) == 0) {
      // An oversized chunk is refused before its buffer is allocated.
      if (length > MaxProfile) return {};
      std::vector<std::uint8_t> chunk(length);
      if (!png.read(reinterpret_cast<char*>(chunk.data()), std::streamsize(length))) return {};
      return ProfileOfChunk(chunk.data(), chunk.size());
    }
    if (!png.seekg(std::streamoff(length) + 4, std::ios::cur)) return {};  // the data and its check sum
  }
  return {};
}

std::vector<std::uint8_t> PngFileIccProfile(const std::string& fileName) {
  // A file that cannot be opened gives a stream whose first read fails, so the result is empty.
  std::ifstream file(fileName, std::ios::binary);
  return PngIccProfile(file);
}
