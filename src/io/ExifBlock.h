#pragma once
// The raw EXIF block: "Exif" and two zero bytes, then a TIFF header, IFD0 and the EXIF IFD.
// Offsets inside it count from the TIFF header at block offset 6.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/Metadata.h"

inline constexpr std::size_t ExifTiffHeader = 6;

// Assembles the block of a new picture and appends it as a raw-block entry.
void BuildExifBlock(TMetadataList& list, bool bigEndian, int width, int height, float resolutionX,
                    float resolutionY);

// Updates orientation, resolution unit, resolution, time and size in place; every read and
// write is checked against the block, and entries or IFDs that do not fit are skipped.
void PatchExifBlock(std::vector<std::uint8_t>& block, int width, int height, float resolutionX, float resolutionY);

// Keeps an EXIF payload found in a container as the raw-block entry: one that starts with the
// TIFF header gets the "Exif" mark; anything else is not EXIF and is left out.
void AddExifPayload(TMetadataList& list, const std::uint8_t* data, std::size_t size);
// The same for an Exif item of a HEIF file or box of a JPEG XL file, which starts with the
// offset of the TIFF header past its own four bytes.
void AddExifItem(TMetadataList& list, const std::vector<std::uint8_t>& item);
