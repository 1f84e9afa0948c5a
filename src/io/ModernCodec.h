#pragma once
// Pictures the image library cannot read, through the reference library of each format: AVIF
// (libavif), HEIF (libheif) and JPEG XL (libjxl). A file is theirs by its signature, whatever
// its name; each decoder reads the file's bytes from memory and hands back what the image
// library's path does: the pixels, range kind, alpha, EXIF block, XMP packet and profile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "io/FreeHdr.h"
#include "io/ImageFile.h"
#include "io/ImageSource.h"

// Beyond the image library's own format numbers.
inline constexpr int FIF_AVIF = 100, FIF_HEIF = 101, FIF_JXL = 102;

// The format whose signature begins data; FIF_UNKNOWN for every other.
int ModernFormatOf(const std::uint8_t* data, std::size_t size);
int ModernFormatOf(const TImageSource& source);

// Decodes bytes of format; false, with image untouched, for a damaged or unsupported file.
bool DecodeModern(int format, const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info,
                  const TRowMaker& rows = FreshRows);
bool LoadModern(THdrImage& image, const TImageSource& source, TImageFileInfo& info, const TRowMaker& rows);

// AVIF and JPEG XL are written too: AVIF at quality (0..100) of 8-bit values, JPEG XL at
// distance for 8-bit pictures and losslessly as float for every other. The profile, EXIF block
// and XMP packet go with them, brought up to date. A file replaced stays whole on failure.
bool CanSaveModern(int format);
bool SaveModernFile(const THdrImage& image, const std::string& fileName, TImageFileInfo& info);
void SetAvifQuality(int quality);
void SetJxlDistance(float distance);

// The name of a format of these, "" for any other.
std::string ModernFormatName(int format);
// The filter entry of one format ("AVIF|*.avif"); their entries for an open or a save filter,
// and all their patterns.
std::string ModernEntry(int format);
std::string ModernOpenEntries();
std::string ModernSaveEntries();
std::string ModernPatterns();
std::string ModernSavePatterns();
// The formats written, with their patterns.
std::vector<std::pair<int, std::string>> ModernSaveFormats();
