// AVIF written through libavif: 8 bits per channel in full-range YUV 4:4:4, alpha lossless.

#include <avif/avif.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "io/ModernCoders.h"
#include "process/ParallelRows.h"
#include "process/WorkerPool.h"

namespace {

using TImage = std::unique_ptr<avifImage, decltype(&avifImageDestroy)>;
using TEncoder = std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)>;

// libavif of this generation takes quantizers, 0 lossless to 63; quality 100 is 0.
int QuantizerOf(int quality) {
  // Quality is clamped to 0..100 and mapped linearly onto 63..0, rounded: quality 75 gives 25 × 63
  // / 100 = 15.75, so quantizer 16; quality 0 gives 63.
  return std::clamp(int(std::lround((100 - std::clamp(quality, 0, 100)) * 63 / 100.0)), 0, 63);
}

// Writes 8-bit RGBA into a temporary buffer sized from coded, in bands on the worker threads, then
// has libavif convert it into coded's YUV planes; the buffer is freed whether or not the
// conversion succeeds. coded's range and matrix must already be set, since the conversion uses
// them.
bool FillYuv(const THdrImage& image, bool alpha, avifImage& coded) {
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, &coded);
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  // Without alpha each pixel still gets a fourth byte (255), keeping four bytes per pixel, and the
  // conversion is told to leave alpha out.
  rgb.ignoreAlpha = alpha ? AVIF_FALSE : AVIF_TRUE;
  avifRGBImageAllocatePixels(&rgb);
  if (!rgb.pixels) return false;
  ForEachBand(0, image.Height(), image.Width(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      // Rows are addressed through rowBytes, not width × 4.
      std::uint8_t* out = rgb.pixels + std::size_t(y) * rgb.rowBytes;
      for (const THdrPixel& p : std::span(image.Row(y), image.Width())) {
        *out++ = FloatToByte(p.r);
        *out++ = FloatToByte(p.g);
        *out++ = FloatToByte(p.b);
        *out++ = alpha ? FloatToByte(p.a) : 255;
      }
    }
  });
  const bool converted = avifImageRGBToYUV(&coded, &rgb) == AVIF_RESULT_OK;
  avifRGBImageFreePixels(&rgb);
  return converted;
}

// With a profile the values are the profile's; without, the usual sRGB signalling.
void SetColour(const TImageFileInfo& info, avifImage& coded) {
  // Full range is set in both cases; with a profile, primaries, transfer and matrix keep the
  // values avifImageCreate gave.
  coded.yuvRange = AVIF_RANGE_FULL;
  if (!info.IccProfile.empty()) {
    avifImageSetProfileICC(&coded, info.IccProfile.data(), info.IccProfile.size());
    return;
  }
  coded.colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
  coded.transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
  coded.matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
}

void SetMetadata(const TImageFileInfo& info, avifImage& coded) {
  if (const auto exif = ExifTiffPart(info.Metadata); !exif.empty())
    avifImageSetMetadataExif(&coded, exif.data(), exif.size());
  if (const int xmp = FirstOfModel(info.Metadata, mdXmp); xmp >= 0) {
    const auto& packet = info.Metadata[std::size_t(xmp)].Value;
    avifImageSetMetadataXMP(&coded, packet.data(), packet.size());
  }
}

}  // namespace

// Returns empty bytes for an empty image or on any failure. SetColour must run before FillYuv
// because the RGB-to-YUV step reads the range and matrix it sets; metadata can follow.
TFileBytes EncodeAvif(const THdrImage& image, const TImageFileInfo& info, int quality) {
  // Both handles are made before the empty check so every return releases them.
  const TImage coded(avifImageCreate(image.Width(), image.Height(), 8, AVIF_PIXEL_FORMAT_YUV444), avifImageDestroy);
  const TEncoder encoder(avifEncoderCreate(), avifEncoderDestroy);
  if (!coded || !encoder || image.IsEmpty()) return {};
  SetColour(info, *coded);
  if (!FillYuv(image, info.Alpha, *coded)) return {};
  SetMetadata(info, *coded);
  encoder->maxThreads = WorkerThreads();
  encoder->speed = 6;  // the reference encoder's own default
  // Equal minimum and maximum fix the colour quantizer to one value rather than a range.
  encoder->minQuantizer = encoder->maxQuantizer = QuantizerOf(quality);
  // Alpha stays lossless whatever the quality.
  encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
  avifRWData output = AVIF_DATA_EMPTY;
  if (avifEncoderWrite(encoder.get(), coded.get(), &output) != AVIF_RESULT_OK) return {};
  // The bytes are copied out of libavif's buffer before that buffer is freed.
  TFileBytes bytes(output.data, output.data + output.size);
  avifRWDataFree(&output);
  return bytes;
}
