#pragma once
// Image files to THdrImage pixels and back, through the image library when it is loaded
// and through the toolkit's readers and writers (bitmap, JPEG, PNG, TIFF) otherwise.

#include <cstdint>
#include <string>

#include "image/HdrImg.h"
#include "io/Metadata.h"

// What a load found and a save needs. Created cleared (numbers 0, no alpha, no metadata).
struct TImageFileInfo {
  int Format = 0;          // library format number; -1 = not identified
  bool Alpha = false;      // the picture carries transparency
  float ResolutionX = 0;   // pixels per inch
  float ResolutionY = 0;
  std::uint8_t RangeKind = 0;  // 0 standard, 1 high dynamic range, 2 high precision
  int Flags = 0;           // library load/save flags, or the JPEG quality without the library
  float Gamma = 0;         // exponent applied when writing a float format
  TMetadataList Metadata;
};

enum TRangeKind : std::uint8_t { rkStandard = 0, rkHighDynamicRange = 1, rkHighPrecision = 2 };
