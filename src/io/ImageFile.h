#pragma once
// Image files to THdrImage pixels and back, through the image library when it is loaded
// and through the toolkit's readers and writers (bitmap, JPEG, PNG, TIFF) otherwise; AVIF,
// HEIF and JPEG XL through their own libraries either way.

#include <cstdint>
#include <string>
#include <vector>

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
  std::vector<std::uint8_t> IccProfile;  // the colour profile's bytes; empty: sRGB
  int PictureCount = 1;    // pictures the file holds; the first (primary) one is read
};

enum TRangeKind : std::uint8_t { rkStandard = 0, rkHighDynamicRange = 1, rkHighPrecision = 2 };

// Reads fileName into image and info (info is expected cleared) in a helper process under the
// load limits (GuardedLoad), then checks the content against the extension. On failure image
// is left as it was. Pictures wider or taller than 65535 pixels are refused.
bool LoadImageFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info);
// The decoding itself, in this process and without limits: for measuring what the helper
// costs. The picture's rows come from rows.
bool DecodeImageFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info,
                     const TRowMaker& rows = FreshRows);
// Writes image to fileName as info describes; refreshes info.Metadata for the save. A file
// being replaced stays intact unless the new one is complete.
bool SaveImageFile(const THdrImage& image, const std::string& fileName, TImageFileInfo& info);

// A format SaveImageFile writes on the active path: bitmap, JPEG, PNG and TIFF, and with the
// library also HDR and EXR.
bool CanWriteFormat(int format);

// The flags a format is saved with: JPEG at its best quality through the library, at
// quality 90 through the toolkit; 0 for every other format.
int SaveFlagsFor(int format);

// The message left by the last page-level load or save, or by the format check of a load.
const std::string& LastFileMessage();
bool HasFileMessage();
void SetFileMessage(const std::string& text);
void ClearFileMessage();

// Whether XMP packets are read and written (on unless switched off).
void SetKeepXmp(bool keep);
bool KeepsXmp();

// Whether 8-bit saves of a picture with a profile convert its values to sRGB and embed no
// profile (off unless switched on).
void SetSaveAsSrgb(bool convert);
bool SavesAsSrgb();

// The check of a loaded file's content against its extension (on unless switched off).
void SetFormatCheck(bool enabled);
bool FormatCheckEnabled();
