#pragma once
// Interleaved samples as decoders hand them out, turned into the float picture: bytes as every
// 8-bit file loads (value / 255), words over the format's largest value, floats as they are;
// values coded with a high-dynamic-range transfer function become linear light in which 1 is
// the reference white.

#include <cstddef>
#include <cstdint>

#include "image/HdrImg.h"

enum class TSampleType { Byte, Word, Float };
// Perceptual quantiser (SMPTE ST 2084) and hybrid log-gamma (ARIB STD-B67) are undone.
enum class TTransfer { AsCoded, Pq, Hlg };

struct TInterleavedRows {
  const std::uint8_t* pixels = nullptr;
  std::size_t stride = 0;  // bytes from one row to the next
  int channels = 4;        // red, green, blue and, with 4, alpha
  TSampleType type = TSampleType::Byte;
  int largest = 255;       // the value that stands for 1
  TTransfer transfer = TTransfer::AsCoded;
};

// Lays the picture out in image, in rows from rows; false when it cannot be held.
bool FillFromInterleaved(THdrImage& image, int width, int height, const TInterleavedRows& source,
                         const TRowMaker& rows);

// A coded value in 0..1 to linear light (1: the reference white of 203 cd/m² for PQ, of a
// signal of 0.75 for HLG).
float PqToLinear(float coded);
float HlgToLinear(float coded);
