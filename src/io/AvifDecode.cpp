// AVIF through libavif (AV1 decoded by dav1d or libaom, whichever it was built with).

#include <avif/avif.h>

#include <memory>

#include "io/DecodedRows.h"
#include "io/ExifBlock.h"
#include "io/ModernCoders.h"
#include "process/WorkerPool.h"

namespace {

using TDecoder = std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)>;

// PQ and HLG pictures are marked for conversion to linear light; every other transfer code, sRGB
// included, leaves the samples as coded.
TTransfer TransferOf(const avifImage& image) {
  switch (image.transferCharacteristics) {
    case AVIF_TRANSFER_CHARACTERISTICS_SMPTE2084: return TTransfer::Pq;
    case AVIF_TRANSFER_CHARACTERISTICS_HLG: return TTransfer::Hlg;
    default: return TTransfer::AsCoded;
  }
}

// The primary picture's values in RGBA at its own depth, alpha no longer premultiplied.
struct TRgbPixels {
  // The defaults copy the picture's size and depth into rgb, so samples come out as bytes at depth
  // 8 and as 16-bit words above it; RGBA fixes the four channels per pixel the reader is told
  // about. A failed allocation leaves rgb.pixels null, which the caller checks.
  explicit TRgbPixels(const avifImage& image) {
    avifRGBImageSetDefaults(&rgb, &image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.alphaPremultiplied = AVIF_FALSE;
    avifRGBImageAllocatePixels(&rgb);
  }
  // Copying is deleted so the one allocation is freed exactly once.
  ~TRgbPixels() { avifRGBImageFreePixels(&rgb); }
  TRgbPixels(const TRgbPixels&) = delete;
  TRgbPixels& operator=(const TRgbPixels&) = delete;
  avifRGBImage rgb{};
};

// The ICC profile is always replaced, becoming empty when the file carries none; Exif and XMP are
// added only when present.
void ReadMetadata(const avifImage& image, TImageFileInfo& info) {
  info.IccProfile.assign(image.icc.data, image.icc.data + image.icc.size);
  if (image.exif.size > 0) AddExifPayload(info.Metadata, image.exif.data, image.exif.size);
  if (image.xmp.size > 0) AddXmpPacket(info.Metadata, std::string(image.xmp.data, image.xmp.data + image.xmp.size));
}

}  // namespace

// Parses the file from memory, decodes its first picture only, converts it to unpremultiplied RGBA
// and hands those rows to FillFromInterleaved; any failure returns false before info is touched.
bool DecodeAvif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows) {
  const TDecoder decoder(avifDecoderCreate(), avifDecoderDestroy);
  if (!decoder) return false;
  decoder->maxThreads = WorkerThreads();
  if (avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()) != AVIF_RESULT_OK ||
      avifDecoderParse(decoder.get()) != AVIF_RESULT_OK || avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
    return false;
  const avifImage& picture = *decoder->image;
  // Deeper samples would not fit the 16-bit words the reader takes.
  if (picture.depth > 16) return false;
  TRgbPixels pixels(picture);
  if (!pixels.rgb.pixels || avifImageYUVToRGB(&picture, &pixels.rgb) != AVIF_RESULT_OK) return false;
  // Example: a 10-bit picture is read as words with largest (1 << 10) - 1 = 1023.
  const bool deep = picture.depth > 8;
  const TInterleavedRows source{pixels.rgb.pixels, pixels.rgb.rowBytes, 4,
                                deep ? TSampleType::Word : TSampleType::Byte, (1 << picture.depth) - 1,
                                TransferOf(picture)};
  if (!FillFromInterleaved(image, int(picture.width), int(picture.height), source, rows)) return false;
  info.Format = FIF_AVIF;
  info.Alpha = picture.alphaPlane != nullptr;
  // PQ or HLG count as high dynamic range whatever the depth; otherwise depths above 8 are high
  // precision.
  info.RangeKind = source.transfer != TTransfer::AsCoded ? rkHighDynamicRange : deep ? rkHighPrecision : rkStandard;
  // The picture count recorded is at least one.
  info.PictureCount = std::max(decoder->imageCount, 1);
  ReadMetadata(picture, info);
  return true;
}
