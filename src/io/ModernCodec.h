#pragma once
// Pictures the image library cannot read, through the reference library of each format: AVIF
// (libavif), HEIF (libheif) and JPEG XL (libjxl). A file is theirs by its signature, whatever
// its name; each decoder reads the file's bytes from memory and hands back what the image
// library's path does: the pixels, range kind, alpha, EXIF block, XMP packet and profile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/FreeHdr.h"
#include "io/ImageFile.h"

// Beyond the image library's own format numbers.
inline constexpr int FIF_AVIF = 100, FIF_HEIF = 101, FIF_JXL = 102;

using TFileBytes = std::vector<std::uint8_t>;

// The format whose signature begins data; FIF_UNKNOWN for every other.
int ModernFormatOf(const std::uint8_t* data, std::size_t size);
int ModernFormatOfFile(const std::string& fileName);

// Decodes bytes of format; false, with image untouched, for a damaged or unsupported file.
bool DecodeModern(int format, const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info,
                  const TRowMaker& rows = FreshRows);
bool LoadModernFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info, const TRowMaker& rows);

// The name of a format of these, "" for any other.
std::string ModernFormatName(int format);
// Their entries for an open filter ("AVIF|*.avif|..."), and all their patterns.
std::string ModernOpenEntries();
std::string ModernPatterns();
