/*
 * Keeps a picture's metadata as a flat vector of TMetadataEntry tags, each tagged with a model
 * number, and provides lookup, typed appending, comment access and save-time refreshing. Lookups
 * by model scan only the contiguous run that starts at the model's first entry, so the entries of
 * one model are expected to sit together. Typed values live as raw bytes and are read and written
 * through memcpy behind size checks. A value that is too short reads as zero and is not written.
 * PrepareModel rewrites existing entries before a save, while InitNewImageMetadata adds standard
 * groups only for models that are absent.
 */
#include "io/Metadata.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "io/ExifBlock.h"
#include "io/XmpPacket.h"

namespace {

// Letters per model row: R read on load, W written on save, for the formats below.
constexpr int CapabilityFormats[] = {2, 13, 18, 25, 34, 35, 36};
// perFormat[i] holds the letters for the format in CapabilityFormats[i].
struct TCapability {
  int model;
  const char* perFormat[7];
};
constexpr TCapability Capabilities[] = {
    {0, {"RW", "RW", "", "RW", "", "", ""}},  {1, {"R", "", "RW", "", "R", "R", "RW"}},
    {2, {"R", "", "R", "", "R", "R", "RW"}},  {3, {"R", "", "", "", "R", "R", "RW"}},
    {4, {"R", "", "", "", "R", "R", "R"}},    {5, {"R", "", "", "", "R", "R", "R"}},
    {6, {"RW", "", "RW", "", "", "", "RW"}},  {7, {"RW", "RW", "RW", "", "", "", ""}},
    {11, {"RW", "", "", "", "R", "RW", ""}},
};

// Finds the model's row, then the format's column. For format 18 and model 1, column 2 holds "RW",
// so both 'R' and 'W' give true. A model or format missing from the tables gives false.
bool HasCapability(int format, int model, char what) {
  for (const TCapability& row : Capabilities) {
    if (row.model != model) continue;
    for (int i = 0; i < 7; ++i)
      if (CapabilityFormats[i] == format) return std::strchr(row.perFormat[i], what) != nullptr;
  }
  return false;
}

template <class T>
T ReadValue(const TMetadataEntry& entry) {
  T value{};
  // A value shorter than T reads as a zero-initialized T.
  if (entry.Value.size() >= sizeof(T)) std::memcpy(&value, entry.Value.data(), sizeof(T));
  return value;
}

template <class T>
void WriteValue(TMetadataEntry& entry, T value, std::size_t offset = 0) {
  // A write that would run past the value is skipped, so a value's length never changes here.
  if (entry.Value.size() >= offset + sizeof(T)) std::memcpy(entry.Value.data() + offset, &value, sizeof(T));
}

// An unsigned integer of the entry's width (short or long).
std::uint32_t ReadUnsigned(const TMetadataEntry& entry) {
  // Exactly 2 bytes is read as a short. Any other length is read as 32 bits, which gives 0 when
  // fewer than 4 bytes are present.
  return entry.Value.size() == 2 ? ReadValue<std::uint16_t>(entry) : ReadValue<std::uint32_t>(entry);
}

void WriteUnsigned(TMetadataEntry& entry, std::uint32_t value) {
  if (entry.Value.size() == 2) WriteValue(entry, std::uint16_t(value));
  else WriteValue(entry, value);
}

float ReadRational(const TMetadataEntry& entry) {
  // The value is two 32-bit words, numerator then denominator; for example 7200 and 100 give 72.0,
  // and a zero denominator gives 0.
  if (entry.Value.size() < 8) return 0;
  std::uint32_t parts[2];
  std::memcpy(parts, entry.Value.data(), 8);
  return parts[1] == 0 ? 0 : float(double(parts[0]) / parts[1]);
}

void WriteRational(TMetadataEntry& entry, float value) {
  std::uint32_t numerator, denominator;
  FloatToRational(value, numerator, denominator);
  WriteValue(entry, numerator);
  WriteValue(entry, denominator, 4);
}

TMetadataEntry* FindEntry(TMetadataList& list, int model, std::uint16_t id) {
  const int index = FindTag(list, model, id);
  return index < 0 ? nullptr : &list[index];
}

// Rounds half to even into the unsigned 32-bit range; NaN gives 0.
std::uint32_t RoundToUnsigned(double value) {
  // The negated comparison also catches NaN, and it maps negatives and zero to 0.
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return 4294967295u;
  return std::uint32_t(std::llrint(value));
}

}  // namespace

bool FormatReadsModel(int format, int model) { return HasCapability(format, model, 'R'); }
bool FormatWritesModel(int format, int model) { return HasCapability(format, model, 'W'); }

int FirstOfModel(const TMetadataList& list, int model) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Model == model) return int(i);
  return -1;
}

bool HasModel(const TMetadataList& list, int model) { return FirstOfModel(list, model) >= 0; }

void RemoveModel(TMetadataList& list, int model) {
  std::erase_if(list, [model](const TMetadataEntry& entry) { return entry.Model == model; });
}

bool HasExif(const TMetadataList& list) {
  for (const TMetadataEntry& entry : list)
    if (entry.Model >= mdExifMain && entry.Model <= mdExifInterop) return true;
  return false;
}

void ModelRange(const TMetadataList& list, int model, int& first, int& last) {
  first = last = FirstOfModel(list, model);
  if (first < 0) return;
  while (last + 1 < int(list.size()) && list[last + 1].Model == model) ++last;
}

int FindTag(const TMetadataList& list, int model, std::uint16_t id) {
  int first, last;
  ModelRange(list, model, first, last);
  // The first >= 0 guard is needed because an absent model gives first = last = -1, and without it
  // the loop would index list[-1].
  for (int i = first; first >= 0 && i <= last; ++i)
    if (list[i].Id == id) return i;
  return -1;
}

std::string StandardTagName(std::uint16_t id) {
  switch (id) {
    case 271: return "Make";
    case 272: return "Model";
    case 274: return "Orientation";
    case 282: return "XResolution";
    case 283: return "YResolution";
    case 296: return "ResolutionUnit";
    case 305: return "Software";
    case 306: return "DateTime";
    case 0x9000: return "ExifVersion";
    case 40962: return "PixelXDimension";
    case 40963: return "PixelYDimension";
    default: return "";
  }
}

int AddEntry(TMetadataList& list, int model, int dataType, const std::string& key, std::uint16_t id,
             int byteLength) {
  TMetadataEntry entry;
  entry.Model = model;
  entry.Key = key.empty() ? StandardTagName(id) : key;
  entry.Id = id;
  entry.DataType = dataType;
  // ASCII and undefined values count their bytes; every other type here holds a single value.
  entry.Count = (dataType == ttAscii || dataType == ttUndefined) ? byteLength : 1;
  // A negative byteLength gives an empty value rather than a huge unsigned size.
  entry.Value.assign(std::size_t(std::max(byteLength, 0)), 0);
  list.push_back(std::move(entry));
  return int(list.size()) - 1;
}

int AddXmpPacket(TMetadataList& list, const std::string& packet) {
  const int index = AddEntry(list, mdXmp, ttAscii, XmpPacketKey, 0, int(packet.size()));
  list[std::size_t(index)].Value.assign(packet.begin(), packet.end());
  return index;
}

int AddAscii(TMetadataList& list, int model, std::uint16_t id, const std::string& text) {
  // The length includes the closing zero, so "abc" gets 4 bytes and a Count of 4.
  const int index = AddEntry(list, model, ttAscii, "", id, int(text.size()) + 1);
  std::memcpy(list[index].Value.data(), text.c_str(), text.size() + 1);
  return index;
}

int AddShort(TMetadataList& list, int model, std::uint16_t id, std::uint16_t value) {
  const int index = AddEntry(list, model, ttShort, "", id, 2);
  WriteValue(list[index], value);
  return index;
}

int AddLong(TMetadataList& list, int model, std::uint16_t id, std::uint32_t value) {
  const int index = AddEntry(list, model, ttLong, "", id, 4);
  WriteValue(list[index], value);
  return index;
}

int AddRational(TMetadataList& list, int model, std::uint16_t id, float value) {
  const int index = AddEntry(list, model, ttRational, "", id, 8);
  WriteRational(list[index], value);
  return index;
}

int AddUndefined(TMetadataList& list, int model, std::uint16_t id, const std::string& bytes) {
  const int index = AddEntry(list, model, ttUndefined, "", id, int(bytes.size()));
  std::memcpy(list[index].Value.data(), bytes.data(), bytes.size());
  return index;
}

std::string GetComment(const TMetadataList& list) {
  const int index = FirstOfModel(list, mdComments);
  if (index < 0) return "";
  const auto& value = list[index].Value;
  std::string text(value.begin(), value.end());
  // Drops only the one closing zero that SetComment appends.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

void SetComment(TMetadataList& list, const std::string& text) {
  int index = FirstOfModel(list, mdComments);
  // The comment entry is created empty here and filled below, so Count is set after the text is
  // known.
  if (index < 0) index = AddEntry(list, mdComments, ttAscii, "Comment", 0, 0);
  TMetadataEntry& entry = list[index];
  entry.Value.assign(text.begin(), text.end());
  entry.Value.push_back(0);
  entry.Count = int(entry.Value.size());
}

void ExifResolution(const TMetadataList& list, float& x, float& y) {
  auto rational = [&](std::uint16_t id) {
    const int index = FindTag(list, mdExifMain, id);
    return index < 0 ? 0.0f : ReadRational(list[index]);
  };
  const int unitIndex = FindTag(list, mdExifMain, 296);
  // A missing unit counts as 2, which leaves values unscaled. A unit of 3 multiplies by 2.54, so
  // 28.35 becomes 72.0.
  const std::uint32_t unit = unitIndex < 0 ? 2 : ReadUnsigned(list[unitIndex]);
  const float scale = unit == 3 ? 2.54f : 1.0f;
  x = rational(282) * scale;
  y = rational(283) * scale;
}

std::int64_t MetadataMemorySize(const TMetadataList& list) {
  std::int64_t size = 0;
  // Each entry is charged a fixed 40 bytes plus its key and value lengths.
  for (const TMetadataEntry& entry : list) size += 40 + std::int64_t(entry.Key.size()) + std::int64_t(entry.Value.size());
  return size;
}

void FloatToRational(float value, std::uint32_t& numerator, std::uint32_t& denominator) {
  // Values within 0.01 of a whole number are stored over 1, so 72.004 gives 72/1. Others keep two
  // decimals, so 72.5 gives 7250/100 and 0.333 gives 33/100. Negative values become a numerator of
  // 0.
  const double whole = std::nearbyint(double(value));
  if (std::abs(double(value) - whole) < 1.0 / 100) {
    numerator = RoundToUnsigned(value);
    denominator = 1;
  } else {
    numerator = RoundToUnsigned(100.0 * value);
    denominator = 100;
  }
}

std::string ExifTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The text is 19 characters, 20 bytes with the zero, which is what PrepareModel copies into
  // DateTime.
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

void PrepareModel(TMetadataList& list, int model, int width, int height, float resolutionX, float resolutionY) {
  if (model == mdExifMain) {
    // The time is refreshed only when the existing value has room for all 20 bytes.
    if (TMetadataEntry* time = FindEntry(list, model, 306); time && time->Value.size() >= 20) {
      const std::string text = ExifTimeText();
      std::memcpy(time->Value.data(), text.c_str(), 20);
    }
    // The unit is set to 2 so that ExifResolution reads the resolutions written next back without
    // scaling.
    if (TMetadataEntry* unit = FindEntry(list, model, 296)) WriteUnsigned(*unit, 2);
    if (TMetadataEntry* x = FindEntry(list, model, 282)) WriteRational(*x, resolutionX);
    if (TMetadataEntry* y = FindEntry(list, model, 283)) WriteRational(*y, resolutionY);
  } else if (model == mdExifPrivate) {
    // WriteUnsigned keeps each entry's existing short or long width, so only the value changes.
    if (TMetadataEntry* w = FindEntry(list, model, 40962)) WriteUnsigned(*w, std::uint32_t(width));
    if (TMetadataEntry* h = FindEntry(list, model, 40963)) WriteUnsigned(*h, std::uint32_t(height));
  } else if (model == mdExifRaw) {
    const int index = FirstOfModel(list, model);
    if (index >= 0) PatchExifBlock(list[index].Value, width, height, resolutionX, resolutionY);
  } else if (model == mdXmp) {
    for (TMetadataEntry& entry : list) {
      // Every ASCII XMP entry is rewritten, and Count follows the packet's new length because the
      // update can change its size.
      if (entry.Model != mdXmp || entry.DataType != ttAscii) continue;
      const std::string packet(entry.Value.begin(), entry.Value.end());
      const std::string updated = UpdatedXmpPacket(packet, width, height, XmpTimeText());
      entry.Value.assign(updated.begin(), updated.end());
      entry.Count = int(entry.Value.size());
    }
  }
}

void AddStandardMainTags(TMetadataList& list, float resolutionX, float resolutionY) {
  AddAscii(list, mdExifMain, 306, ExifTimeText());
  AddShort(list, mdExifMain, 274, 1);
  AddShort(list, mdExifMain, 296, 2);
  AddRational(list, mdExifMain, 282, resolutionX);
  AddRational(list, mdExifMain, 283, resolutionY);
  AddAscii(list, mdExifMain, 305, ProgramName);
}

void AddStandardExifTags(TMetadataList& list, int width, int height) {
  AddLong(list, mdExifPrivate, 40962, std::uint32_t(width));
  AddLong(list, mdExifPrivate, 40963, std::uint32_t(height));
  AddUndefined(list, mdExifPrivate, 0x9000, "0220");
}

void InitNewImageMetadata(TMetadataList& list, int width, int height, float resolution) {
  // Existing groups are left as they are, but the comment is always replaced.
  if (!HasModel(list, mdExifMain)) AddStandardMainTags(list, resolution, resolution);
  if (!HasModel(list, mdExifPrivate)) AddStandardExifTags(list, width, height);
  if (!HasModel(list, mdExifRaw)) BuildExifBlock(list, true, width, height, resolution, resolution);
  SetComment(list, std::string("Created with ") + ProgramName);
}
