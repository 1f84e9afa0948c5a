#pragma once
// The image library (FreeImage), opened at run time and bound entry point by entry point.
// The program never links it and never includes its headers: the few C types it needs are
// declared here. Every call into the library is made only while IsImageLibraryLoaded().

#include <cstdint>
#include <string>
#include <vector>

#include "io/ImageSource.h"

// Opaque library handles.
struct TFiBitmap;
struct TFiTag;
struct TFiMetadataFind;

using TFiBool = int;
using TFiWord = std::uint16_t;
using TFiDword = std::uint32_t;

// The library's colour profile record.
struct TFiIccProfile {
  TFiWord flags;
  TFiDword size;
  void* data;
};

// The library's stream interface: its codecs read and write through these on a handle of ours.
struct TFiIo {
  unsigned (*Read)(void* buffer, unsigned size, unsigned count, void* handle);
  unsigned (*Write)(void* buffer, unsigned size, unsigned count, void* handle);
  int (*Seek)(void* handle, long offset, int origin);
  long (*Tell)(void* handle);
};

// Values of the library's published enumerations that the program relies on.
inline constexpr int FIF_UNKNOWN = -1;
inline constexpr int FIF_BMP = 0;
inline constexpr int FIF_JPEG = 2;
inline constexpr int FIF_PNG = 13;
inline constexpr int FIF_TIFF = 18;
inline constexpr int FIF_HDR = 26;
inline constexpr int FIF_EXR = 29;
inline constexpr int FIF_RAW = 34;
inline constexpr int LastLibraryFormat = 36;

inline constexpr int FIT_BITMAP = 1;
inline constexpr int FIT_UINT16 = 2;
inline constexpr int FIT_FLOAT = 6;
inline constexpr int FIT_RGB16 = 9;
inline constexpr int FIT_RGBA16 = 10;
inline constexpr int FIT_RGBF = 11;
inline constexpr int FIT_RGBAF = 12;

inline constexpr int JPEG_EXIFROTATE = 8;
inline constexpr int JPEG_QUALITYSUPERB = 0x80;
inline constexpr int JPEG_OPTIMIZE = 0x20000;

inline constexpr const char* ImageLibraryFile = "libfreeimage.so.3";

// The bound entry points, named after the library's symbols without their "FreeImage_" prefix.
struct TFreeImageApi {
  int (*GetFileType)(const char* fileName, int size);
  int (*GetFIFFromFilename)(const char* fileName);
  TFiBitmap* (*Load)(int format, const char* fileName, int flags);
  TFiBool (*Save)(int format, TFiBitmap* bitmap, const char* fileName, int flags);
  const char* (*GetVersion)();
  const char* (*GetFIFDescription)(int format);
  const char* (*GetFIFExtensionList)(int format);
  TFiBool (*FIFSupportsReading)(int format);
  TFiBool (*FIFSupportsWriting)(int format);
  TFiBool (*FIFSupportsExportType)(int format, int imageType);
  void (*Unload)(TFiBitmap* bitmap);
  TFiBitmap* (*AllocateT)(int imageType, int width, int height, int bitsPerPixel, unsigned redMask, unsigned greenMask,
                          unsigned blueMask);
  TFiBool (*IsTransparent)(TFiBitmap* bitmap);
  int (*GetImageType)(TFiBitmap* bitmap);
  unsigned (*GetBPP)(TFiBitmap* bitmap);
  unsigned (*GetWidth)(TFiBitmap* bitmap);
  unsigned (*GetHeight)(TFiBitmap* bitmap);
  std::uint8_t* (*GetScanLine)(TFiBitmap* bitmap, int scanLine);
  TFiBitmap* (*ConvertTo24Bits)(TFiBitmap* bitmap);
  TFiBitmap* (*ConvertTo32Bits)(TFiBitmap* bitmap);
  unsigned (*GetDotsPerMeterX)(TFiBitmap* bitmap);
  unsigned (*GetDotsPerMeterY)(TFiBitmap* bitmap);
  void (*SetDotsPerMeterX)(TFiBitmap* bitmap, unsigned value);
  void (*SetDotsPerMeterY)(TFiBitmap* bitmap, unsigned value);
  unsigned (*GetMetadataCount)(int model, TFiBitmap* bitmap);
  TFiMetadataFind* (*FindFirstMetadata)(int model, TFiBitmap* bitmap, TFiTag** tag);
  TFiBool (*FindNextMetadata)(TFiMetadataFind* find, TFiTag** tag);
  void (*FindCloseMetadata)(TFiMetadataFind* find);
  TFiWord (*GetTagID)(TFiTag* tag);
  const char* (*GetTagKey)(TFiTag* tag);
  const char* (*GetTagDescription)(TFiTag* tag);
  int (*GetTagType)(TFiTag* tag);
  TFiDword (*GetTagCount)(TFiTag* tag);
  TFiDword (*GetTagLength)(TFiTag* tag);
  const void* (*GetTagValue)(TFiTag* tag);
  const char* (*TagToString)(int model, TFiTag* tag, char* make);
  TFiTag* (*CreateTag)();
  void (*DeleteTag)(TFiTag* tag);
  TFiBool (*SetTagID)(TFiTag* tag, TFiWord id);
  TFiBool (*SetTagKey)(TFiTag* tag, const char* key);
  TFiBool (*SetTagDescription)(TFiTag* tag, const char* description);
  TFiBool (*SetTagType)(TFiTag* tag, int type);
  TFiBool (*SetTagCount)(TFiTag* tag, TFiDword count);
  TFiBool (*SetTagLength)(TFiTag* tag, TFiDword length);
  TFiBool (*SetTagValue)(TFiTag* tag, const void* value);
  TFiBool (*GetMetadata)(int model, TFiBitmap* bitmap, const char* key, TFiTag** tag);
  TFiBool (*SetMetadata)(int model, TFiBitmap* bitmap, const char* key, TFiTag* tag);
  TFiBool (*SaveToHandle)(int format, TFiBitmap* bitmap, TFiIo* io, void* handle, int flags);
  // Reading through our own callbacks, so that a decoder never opens a file by name.
  int (*GetFileTypeFromHandle)(TFiIo* io, void* handle, int size);
  TFiBitmap* (*LoadFromHandle)(int format, TFiIo* io, void* handle, int flags);
  // Bound when present, beside the others: without them pictures keep no colour profile.
  TFiIccProfile* (*GetICCProfile)(TFiBitmap* bitmap);
  TFiIccProfile* (*CreateICCProfile)(TFiBitmap* bitmap, void* data, long size);
};

// Opens the library and binds every entry point; the first missing one closes it again.
bool LoadImageLibrary(const std::string& name);
void UnloadImageLibrary();
bool IsImageLibraryLoaded();
// Empty while the library is not loaded.
const std::string& ImageLibraryName();
// The entry points; valid only while the library is loaded.
const TFreeImageApi& FreeImage();

std::string ImageLibraryVersion();

// Format queries. Without the library, or for texts the library does not have: unknown
// format, false or empty text.
int FormatOfFile(const std::string& fileName);  // by content, then by extension
// As FormatOfFile, reading the content from source only.
int FormatOfSource(const TImageSource& source);
int FormatOfName(const std::string& fileName);  // by extension only
bool CanReadFormat(int format);
std::string FormatDescription(int format);
// The extension list as "*.a;*.b"; "*." for a format without one.
std::string FormatPatterns(int format);
std::string FormatFilter(int format);  // description|patterns
std::string AllFormatsFilter();
std::string AllFormatsPatterns();

// Owns at most one library bitmap; nothing is allocated or loaded without the library, and
// the queries are for a held bitmap. Scan lines are counted from the bottom of the picture:
// scan line Height() - 1 - y holds picture row y.
class TBmpFree {
 public:
  TBmpFree() = default;
  // Allocates at once when width, height and bitsPerPixel are all positive.
  TBmpFree(int imageType, int width, int height, int bitsPerPixel);
  ~TBmpFree() { Release(); }
  TBmpFree(const TBmpFree&) = delete;
  TBmpFree& operator=(const TBmpFree&) = delete;
  TBmpFree(TBmpFree&& other) noexcept : bitmap(other.bitmap) { other.bitmap = nullptr; }
  TBmpFree& operator=(TBmpFree&& other) noexcept;

  bool IsAllocated() const { return bitmap != nullptr; }
  TFiBitmap* Handle() const { return bitmap; }
  void Release();
  bool Allocate(int imageType, int width, int height, int bitsPerPixel);
  // Takes ownership of a new bitmap; an absent one is refused and the held one stays.
  bool Replace(TFiBitmap* newBitmap);
  bool Load(int format, const std::string& fileName, int flags);
  // As Load, reading from source only.
  bool Load(int format, const TImageSource& source, int flags);
  // False also when any write failed (a full disk, a file-size limit): the library's own file
  // writing ignores failed writes and would report a cut-short file as saved.
  bool Save(int format, const std::string& fileName, int flags) const;

  bool IsTransparent() const;
  int ImageType() const;
  unsigned BitsPerPixel() const;
  unsigned Width() const;
  unsigned Height() const;
  // Null unless 0 <= y < Height().
  std::uint8_t* ScanLine(int y) const;

  float DotsPerCmX() const;
  float DotsPerCmY() const;
  void SetDotsPerCmX(float value);
  void SetDotsPerCmY(float value);

  bool ConvertTo24();
  bool ConvertTo32();

  // The embedded colour profile's bytes; empty without one.
  std::vector<std::uint8_t> IccProfile() const;
  // Embeds a copy of profile (nothing for an empty one).
  void SetIccProfile(const std::vector<std::uint8_t>& profile);

 private:
  TFiBitmap* bitmap = nullptr;
};
