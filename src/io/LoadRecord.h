#pragma once
// What the load helper reports to the program besides the pixels: the picture's size and the
// file information, as bytes. The program reads them as untrusted input.

#include <cstdint>
#include <string>

#include "io/ImageFile.h"
#include "io/SampleRows.h"

struct TLoadRecord {
  std::uint16_t Width = 0, Height = 0;
  TSampleKind Kind = TSampleKind::Pixels;  // of the rows in the pixel file
  TImageFileInfo Info;
};

std::string EncodeLoadRecord(const TLoadRecord& record);
// False when bytes are not exactly one record of a picture that a THdrImage holds.
bool DecodeLoadRecord(const std::string& bytes, TLoadRecord& record);
