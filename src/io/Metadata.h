#pragma once
// The metadata of a picture as a flat list of tags (comment, EXIF groups, IPTC, raw EXIF
// block), the rules that bring it up to date for a save, and the raw EXIF block of new
// pictures. Pure: the transfer to and from the image library lives in MetadataIo.

#include <cstdint>
#include <string>
#include <vector>

// Library model numbers of the groups handled here.
enum TMetadataModel : int {
  mdComments = 0,
  mdExifMain = 1,
  mdExifPrivate = 2,
  mdExifGps = 3,
  mdExifMakerNote = 4,
  mdExifInterop = 5,
  mdIptc = 6,
  mdXmp = 7,  // one ASCII entry, the packet
  mdExifRaw = 11,
};

// TIFF type numbers, which the library uses too.
enum TTagType : int { ttByte = 1, ttAscii = 2, ttShort = 3, ttLong = 4, ttRational = 5, ttUndefined = 7 };

struct TMetadataEntry {
  int Model = 0;
  std::string Key;
  std::uint16_t Id = 0;
  int DataType = 0;
  int Count = 0;
  std::vector<std::uint8_t> Value;  // machine byte order; ASCII values end with their zero

  friend bool operator==(const TMetadataEntry&, const TMetadataEntry&) = default;
};

using TMetadataList = std::vector<TMetadataEntry>;

// The models read, in this order, on load and written on save.
inline constexpr int MetadataModels[] = {0, 1, 2, 3, 4, 5, 6, 7, 11};

inline constexpr const char* ProgramName = "Quintavelio Mini";
inline constexpr const char* XmpPacketKey = "XMLPacket";

// What a file format can hold (library format numbers).
bool FormatReadsModel(int format, int model);
bool FormatWritesModel(int format, int model);

int FirstOfModel(const TMetadataList& list, int model);
void RemoveModel(TMetadataList& list, int model);
bool HasModel(const TMetadataList& list, int model);
bool HasExif(const TMetadataList& list);
// The contiguous run starting at the model's first entry; first = -1 when there is none.
void ModelRange(const TMetadataList& list, int model, int& first, int& last);
int FindTag(const TMetadataList& list, int model, std::uint16_t id);

// Appends an entry of byteLength zero bytes; an empty key takes the tag's standard name.
int AddEntry(TMetadataList& list, int model, int dataType, const std::string& key, std::uint16_t id,
             int byteLength);
int AddAscii(TMetadataList& list, int model, std::uint16_t id, const std::string& text);
int AddShort(TMetadataList& list, int model, std::uint16_t id, std::uint16_t value);
int AddLong(TMetadataList& list, int model, std::uint16_t id, std::uint32_t value);
int AddRational(TMetadataList& list, int model, std::uint16_t id, float value);
int AddUndefined(TMetadataList& list, int model, std::uint16_t id, const std::string& bytes);
// The packet as the library keeps it: ASCII without a closing zero.
int AddXmpPacket(TMetadataList& list, const std::string& packet);

std::string StandardTagName(std::uint16_t id);

std::string GetComment(const TMetadataList& list);
void SetComment(TMetadataList& list, const std::string& text);

// XResolution and YResolution of the main group in pixels per inch (0 when absent).
void ExifResolution(const TMetadataList& list, float& x, float& y);
std::int64_t MetadataMemorySize(const TMetadataList& list);

// A float as numerator and denominator: whole values over 1, others over 100.
void FloatToRational(float value, std::uint32_t& numerator, std::uint32_t& denominator);
// The current local time as "yyyy:mm:dd hh:mm:ss".
std::string ExifTimeText();

// Refreshes the time, size and resolution values of the model's existing entries.
void PrepareModel(TMetadataList& list, int model, int width, int height, float resolutionX, float resolutionY);
// The standard tags, raw EXIF block and comment of a new picture.
void InitNewImageMetadata(TMetadataList& list, int width, int height, float resolution);
// The standard main-group tags of a new picture (DateTime, Orientation, ResolutionUnit,
// XResolution, YResolution, Software), and those of the EXIF group (sizes, version).
void AddStandardMainTags(TMetadataList& list, float resolutionX, float resolutionY);
void AddStandardExifTags(TMetadataList& list, int width, int height);
