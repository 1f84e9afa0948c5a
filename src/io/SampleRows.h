#pragma once
// A picture's rows in the sample layouts the image library delivers and takes, and their
// conversion to and from float pixels: the one place where samples become pixels and back.
// Conversions run in row bands on the worker threads.

#include <cstdint>
#include <vector>

#include "image/HdrImg.h"

// Bytes are blue, green, red (, alpha); the wider samples red, green, blue (, alpha). Pixels
// are THdrPixel rows, which a picture read by the toolkit arrives as.
enum class TSampleKind : std::uint8_t { Bgr8, Bgra8, Grey16, Rgb16, Rgba16, GreyF, RgbF, RgbaF, Pixels };
inline constexpr TSampleKind LastSampleKind = TSampleKind::Pixels;

std::size_t SampleBytes(TSampleKind kind);  // per pixel
// False for a library pixel type (with its bits per pixel) that has no kind here.
bool SampleKindOf(int imageType, unsigned bitsPerPixel, TSampleKind& kind);

// Picture row y starts at Rows[y]; Width samples of Kind each.
struct TSampleRows {
  TSampleKind Kind = TSampleKind::Pixels;
  std::uint16_t Width = 0;
  std::vector<std::uint8_t*> Rows;
  int Height() const { return int(Rows.size()); }
};

// The image's own rows as Pixels.
TSampleRows PixelRowsOf(const THdrImage& image);

// Every pixel of image (the samples' size) from the samples: 8- and 16-bit samples scaled to
// 0..1 (divided in double, stored as float), float samples as they are, a missing alpha 1.
// The samples may be the image's own rows when a sample is as wide as a pixel.
void ConvertSamples(const TSampleRows& samples, THdrImage& image);

// Every sample from image (the samples' size), for the writers: bytes through FloatToByte;
// floats (RgbF, RgbaF) as Power(colour, gamma) with alpha unchanged.
void StoreSamples(const THdrImage& image, const TSampleRows& samples, float gamma);

// The float samples hold a colour outside 0..1 (NaN is not outside); false for other kinds.
bool HasOutOfRangeSamples(const TSampleRows& samples);
