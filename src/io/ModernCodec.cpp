#include "io/ModernCodec.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "io/ModernDecoders.h"

namespace {

constexpr std::size_t SignatureBytes = 64;

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

bool HasBrand(const std::uint8_t* data, std::size_t size, std::initializer_list<const char*> brands) {
  // The major brand at 8, then compatible brands from 16 to the end of the "ftyp" box.
  const std::size_t end = std::min<std::size_t>(BigEndian32(data), size);
  for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4)
    for (const char* brand : brands)
      if (std::memcmp(data + at, brand, 4) == 0) return true;
  return false;
}

int IsoMediaFormat(const std::uint8_t* data, std::size_t size) {
  if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0) return FIF_UNKNOWN;
  if (HasBrand(data, size, {"avif", "avis"})) return FIF_AVIF;
  if (HasBrand(data, size, {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"}))
    return FIF_HEIF;
  return FIF_UNKNOWN;
}

bool IsJxl(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t container[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  return (size >= 2 && data[0] == 0xFF && data[1] == 0x0A) ||
         (size >= sizeof container && std::memcmp(data, container, sizeof container) == 0);
}

TFileBytes FileStart(const std::string& fileName, std::size_t count) {
  std::ifstream file(fileName, std::ios::binary);
  TFileBytes bytes(count);
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
  bytes.resize(std::size_t(file.gcount()));
  return bytes;
}

TFileBytes WholeFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  return TFileBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct TModernFormat {
  int format;
  const char* name;
  const char* patterns;
};

constexpr std::array<TModernFormat, 3> Formats{{{FIF_AVIF, "AVIF", "*.avif"},
                                                {FIF_HEIF, "HEIF", "*.heic;*.heif"},
                                                {FIF_JXL, "JPEG XL", "*.jxl"}}};

}  // namespace

int ModernFormatOf(const std::uint8_t* data, std::size_t size) {
  if (IsJxl(data, size)) return FIF_JXL;
  return IsoMediaFormat(data, size);
}

int ModernFormatOfFile(const std::string& fileName) {
  const TFileBytes start = FileStart(fileName, SignatureBytes);
  return ModernFormatOf(start.data(), start.size());
}

bool DecodeModern(int format, const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows) {
  bool decoded = false;
  switch (format) {
    case FIF_AVIF: decoded = DecodeAvif(bytes, image, info, rows); break;
    case FIF_HEIF: decoded = DecodeHeif(bytes, image, info, rows); break;
    case FIF_JXL: decoded = DecodeJxl(bytes, image, info, rows); break;
    default: break;
  }
  // None of them records a resolution; the usual 72 pixels per inch of a file without one.
  if (decoded) info.ResolutionX = info.ResolutionY = 72;
  return decoded;
}

bool LoadModernFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info, const TRowMaker& rows) {
  const TFileBytes bytes = WholeFile(fileName);
  return DecodeModern(ModernFormatOf(bytes.data(), bytes.size()), bytes, image, info, rows);
}

std::string ModernFormatName(int format) {
  for (const TModernFormat& entry : Formats)
    if (entry.format == format) return entry.name;
  return "";
}

std::string ModernOpenEntries() {
  std::string entries;
  for (const TModernFormat& entry : Formats)
    entries += (entries.empty() ? "" : "|") + std::string(entry.name) + "|" + entry.patterns;
  return entries;
}

std::string ModernPatterns() {
  std::string patterns;
  for (const TModernFormat& entry : Formats) patterns += (patterns.empty() ? "" : ";") + std::string(entry.patterns);
  return patterns;
}
