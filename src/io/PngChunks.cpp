#include "io/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far above any profile or packet in use (they are kilobytes, a few megabytes at most).
constexpr std::size_t MaxPart = 16u << 20;

using TBytes = std::vector<std::uint8_t>;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TBytes Inflated(const std::uint8_t* data, std::size_t size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  TBytes out;
  std::uint8_t buffer[16384];
  stream.next_in = const_cast<std::uint8_t*>(data);
  stream.avail_in = uInt(size);
  int status = Z_OK;
  while (status == Z_OK && out.size() <= MaxPart) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END || out.size() > MaxPart) return {};
  return out;
}

// A chunk's data split at its zero bytes, the last part taking the rest.
class TFields {
 public:
  explicit TFields(const TBytes& data) : data(data) {}
  // The text up to the next zero; false when there is none.
  bool Text(std::string& text) {
    const auto end = std::find(data.begin() + long(at), data.end(), 0);
    if (end == data.end()) return false;
    text.assign(data.begin() + long(at), end);
    at = std::size_t(end - data.begin()) + 1;
    return true;
  }
  bool Byte(std::uint8_t& value) {
    if (at >= data.size()) return false;
    value = data[at++];
    return true;
  }
  TBytes Rest() const { return {data.begin() + long(at), data.end()}; }

 private:
  const TBytes& data;
  std::size_t at = 0;
};

// iCCP: a name of 1 to 79 bytes, its zero, the compression method 0, the deflated profile.
TBytes ProfileOfChunk(const TBytes& data) {
  TFields fields(data);
  std::string name;
  std::uint8_t method = 1;
  if (!fields.Text(name) || name.empty() || name.size() > 79 || !fields.Byte(method) || method != 0) return {};
  const TBytes deflated = fields.Rest();
  return Inflated(deflated.data(), deflated.size());
}

// "Raw profile type xmp": a line with the type, a line with the length, then the bytes in
// hexadecimal over as many lines as it takes.
std::string RawProfileText(const TBytes& text) {
  std::size_t at = 0;
  int lines = 0;
  while (at < text.size() && lines < 3) lines += text[at++] == '\n';
  if (lines < 3) return {};
  std::string bytes;
  int high = -1;
  for (; at < text.size() && bytes.size() <= MaxPart; ++at) {
    const char c = char(text[at]);
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      bytes += char(high << 4 | digit);
      high = -1;
    }
  }
  return bytes.size() > MaxPart ? std::string() : bytes;
}

// iTXt "XML:com.adobe.xmp" (the standard place), or zTXt and tEXt "Raw profile type xmp".
std::string XmpOfChunk(const char* type, const TBytes& data) {
  TFields fields(data);
  std::string keyword;
  if (!fields.Text(keyword)) return {};
  if (std::memcmp(type, "iTXt", 4) == 0) {
    std::uint8_t compressed = 0, method = 0;
    std::string language, translated;
    if (keyword != "XML:com.adobe.xmp" || !fields.Byte(compressed) || !fields.Byte(method) ||
        !fields.Text(language) || !fields.Text(translated))
      return {};
    const TBytes text = fields.Rest();
    const TBytes plain = compressed ? Inflated(text.data(), text.size()) : text;
    return {plain.begin(), plain.end()};
  }
  if (keyword != "Raw profile type xmp") return {};
  std::uint8_t method = 0;
  if (std::memcmp(type, "zTXt", 4) == 0 && (!fields.Byte(method) || method != 0)) return {};
  const TBytes text = fields.Rest();
  return RawProfileText(std::memcmp(type, "zTXt", 4) == 0 ? Inflated(text.data(), text.size()) : text);
}

bool IsType(const char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

}  // namespace

TPngExtras PngExtras(std::istream& png) {
  TPngExtras extras;
  std::uint8_t header[8];
  if (!png.read(reinterpret_cast<char*>(header), 8) || std::memcmp(header, Signature, 8) != 0) return extras;
  while (png.read(reinterpret_cast<char*>(header), 8)) {
    const std::uint32_t length = BigEndian(header);
    const char* type = reinterpret_cast<const char*>(header + 4);
    if (IsType(type, "IEND")) break;
    const bool wanted = (IsType(type, "iCCP") && extras.IccProfile.empty()) ||
                        ((IsType(type, "iTXt") || IsType(type, "zTXt") || IsType(type, "tEXt")) && extras.Xmp.empty());
    if (wanted && length <= MaxPart) {
      TBytes data(length);
      if (!png.read(reinterpret_cast<char*>(data.data()), std::streamsize(length))) break;
      if (IsType(type, "iCCP"))
        extras.IccProfile = ProfileOfChunk(data);
      else
        extras.Xmp = XmpOfChunk(type, data);
      if (!png.seekg(4, std::ios::cur)) break;  // the check sum
    } else if (!png.seekg(std::streamoff(length) + 4, std::ios::cur)) {
      break;
    }
  }
  return extras;
}

TPngExtras PngExtras(const TImageSource& source) {
  TSourceStream stream(source);
  return PngExtras(stream);
}
