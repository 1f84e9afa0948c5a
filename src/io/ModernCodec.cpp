/*
 * Recognizes AVIF, HEIF and JPEG XL by their leading bytes and sends decoding to the matching
 * decoder. It builds file-filter text from a table of three formats and saves AVIF and JPEG XL
 * with settings shared by the whole process. ModernFormatOf tests the JPEG XL signatures first,
 * then the brands of an ISO media "ftyp" box. Saving refreshes the raw EXIF and XMP entries,
 * encodes, and writes the bytes through a temporary file. Empty encoder output counts as a failed
 * save.
 */
#include "io/ModernCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "io/ExifBlock.h"
#include "io/ModernCoders.h"
#include "io/SafeFile.h"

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
  // AVIF is tested first, so a file listing both "avif" and "mif1" counts as AVIF.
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

struct TModernFormat {
  int format;
  const char* name;
  const char* patterns;
  bool saved;
};

constexpr std::array<TModernFormat, 3> Formats{{{FIF_AVIF, "AVIF", "*.avif", true},
                                                {FIF_HEIF, "HEIF", "*.heic;*.heif", false},
                                                {FIF_JXL, "JPEG XL", "*.jxl", true}}};

template <class F>
std::string Joined(char separator, F field) {
  std::string text;
  for (const TModernFormat& entry : Formats)
    if (const std::string part = field(entry); !part.empty()) text += (text.empty() ? "" : std::string(1, separator)) + part;
  return text;
}

struct TSaveSettings {
  int avifQuality = 90;
  float jxlDistance = 1;
};

TSaveSettings& SaveSettings() {
  // A function-local static, so each setter call changes every later save in the process.
  static TSaveSettings settings;
  return settings;
}

bool WriteBytes(const std::string& fileName, const TFileBytes& bytes) {
  // Empty bytes mean the encoder failed, and then no file is touched.
  if (bytes.empty()) return false;
  return WriteThroughTempFile(fileName, [&](const std::string& temp) {
    std::ofstream file(temp, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file.flush());
  });
}

}  // namespace

int ModernFormatOf(const std::uint8_t* data, std::size_t size) {
  if (IsJxl(data, size)) return FIF_JXL;
  return IsoMediaFormat(data, size);
}

int ModernFormatOf(const TImageSource& source) {
  const TFileBytes start = source.Start(SignatureBytes);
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

bool LoadModern(THdrImage& image, const TImageSource& source, TImageFileInfo& info, const TRowMaker& rows) {
  const TFileBytes bytes = source.Bytes();
  return DecodeModern(ModernFormatOf(bytes.data(), bytes.size()), bytes, image, info, rows);
}

std::string ModernFormatName(int format) {
  for (const TModernFormat& entry : Formats)
    if (entry.format == format) return entry.name;
  return "";
}

std::string ModernEntry(int format) {
  for (const TModernFormat& entry : Formats)
    if (entry.format == format) return std::string(entry.name) + "|" + entry.patterns;
  return "";
}

std::string ModernOpenEntries() {
  return Joined('|', [](const TModernFormat& e) { return ModernEntry(e.format); });
}

std::string ModernSaveEntries() {
  return Joined('|', [](const TModernFormat& e) { return e.saved ? ModernEntry(e.format) : ""; });
}

std::string ModernPatterns() {
  return Joined(';', [](const TModernFormat& e) { return std::string(e.patterns); });
}

std::string ModernSavePatterns() {
  return Joined(';', [](const TModernFormat& e) { return e.saved ? std::string(e.patterns) : ""; });
}

std::vector<std::pair<int, std::string>> ModernSaveFormats() {
  std::vector<std::pair<int, std::string>> formats;
  for (const TModernFormat& entry : Formats)
    if (entry.saved) formats.emplace_back(entry.format, entry.patterns);
  return formats;
}

bool CanSaveModern(int format) { return format == FIF_AVIF || format == FIF_JXL; }

bool SaveModernFile(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  if (!CanSaveModern(info.Format)) return false;
  // Only the raw EXIF block and XMP entries are refreshed, since those are the groups that go with
  // these formats.
  for (const int model : {int(mdExifRaw), int(mdXmp)})
    PrepareModel(info.Metadata, model, image.Width(), image.Height(), info.ResolutionX, info.ResolutionY);
  const TSaveSettings& settings = SaveSettings();
  return WriteBytes(fileName, info.Format == FIF_AVIF ? EncodeAvif(image, info, settings.avifQuality)
                                                      : EncodeJxl(image, info, settings.jxlDistance));
}

// Out-of-range qualities are clamped, so 150 is stored as 100.
void SetAvifQuality(int quality) { SaveSettings().avifQuality = std::clamp(quality, 0, 100); }

void SetJxlDistance(float distance) {
  // A distance outside 0..25 is ignored and the previous value stays.
  if (distance >= 0 && distance <= 25) SaveSettings().jxlDistance = distance;  // the encoder's range
}

std::vector<std::uint8_t> ExifTiffPart(const TMetadataList& list) {
  const int index = FirstOfModel(list, mdExifRaw);
  if (index < 0) return {};
  const auto& block = list[std::size_t(index)].Value;
  // The block must be longer than ExifTiffHeader. The returned part is everything after those
  // header bytes, and a block that is too short gives an empty result.
  if (block.size() <= ExifTiffHeader) return {};
  return {block.begin() + std::ptrdiff_t(ExifTiffHeader), block.end()};
}
