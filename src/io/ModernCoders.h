#pragma once
// One decoder, and for AVIF and JPEG XL one encoder, per format of the second codec path;
// ModernCodec chooses among them.

#include "io/ModernCodec.h"

bool DecodeAvif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);
bool DecodeHeif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);
bool DecodeJxl(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows);

// The coded file, empty on failure. info's metadata is already brought up to date.
TFileBytes EncodeAvif(const THdrImage& image, const TImageFileInfo& info, int quality);
TFileBytes EncodeJxl(const THdrImage& image, const TImageFileInfo& info, float distance);

// The EXIF block's TIFF part, which both containers hold; empty when there is none.
std::vector<std::uint8_t> ExifTiffPart(const TMetadataList& list);
