#include "io/LibraryCodec.h"

#include <cmath>

#include "io/CodecCommon.h"
#include "io/CodecThreads.h"
#include "io/MetadataIo.h"
#include "io/PngChunks.h"
#include "io/SafeFile.h"
#include "process/WorkerPool.h"

namespace {

// Bitmaps below 24 bits become 24 or, with transparency, 32 bits.
bool MakeBitmapReadable(TBmpFree& bitmap) {
  return bitmap.BitsPerPixel() >= 24 || (bitmap.IsTransparent() ? bitmap.ConvertTo32() : bitmap.ConvertTo24());
}

TSampleKind KindOf(const TBmpFree& bitmap) {
  TSampleKind kind = TSampleKind::Pixels;
  SampleKindOf(bitmap.ImageType(), bitmap.BitsPerPixel(), kind);
  return kind;
}

bool HasSampleLayout(const TBmpFree& bitmap) {
  TSampleKind kind;
  return SampleKindOf(bitmap.ImageType(), bitmap.BitsPerPixel(), kind);
}

// Float samples are taken as they are, so the samples tell what the picture will hold.
std::uint8_t RangeKindOf(const TSampleRows& samples) {
  switch (samples.Kind) {
    case TSampleKind::Grey16:
    case TSampleKind::Rgb16:
    case TSampleKind::Rgba16: return rkHighPrecision;
    case TSampleKind::GreyF:
    case TSampleKind::RgbF:
    case TSampleKind::RgbaF: return HasOutOfRangeSamples(samples) ? rkHighDynamicRange : rkHighPrecision;
    default: return rkStandard;
  }
}

// Pixels per inch to the nearest 0.05.
float PixelsPerInch(float dotsPerCm) { return float(std::nearbyint(double(dotsPerCm) * 2.54 * 20) / 20); }

bool IsByteFormat(int format) {
  return format == FIF_BMP || format == FIF_JPEG || format == FIF_PNG || format == FIF_TIFF;
}

bool IsFloatFormat(int format) { return format == FIF_HDR || format == FIF_EXR; }

// The float formats take their values as linear light and hold no profile; a bitmap has none.
// A TIFF that the library wrote with a profile makes its own reader crash on reopening, so
// its TIFFs go without.
bool HoldsColourProfile(int format) { return format == FIF_JPEG || format == FIF_PNG || format == FIF_TIFF; }

// The bitmap for image in the given sample kind, filled by the writers' rule.
bool WriteSamples(const THdrImage& image, TSampleKind kind, float gamma, TBmpFree& bitmap) {
  static constexpr int imageTypes[] = {FIT_BITMAP, FIT_BITMAP, 0, 0, 0, 0, FIT_RGBF, FIT_RGBAF};
  const int depth = int(SampleBytes(kind) * 8);
  if (!bitmap.Allocate(imageTypes[int(kind)], image.Width(), image.Height(), depth)) return false;
  StoreSamples(image, SampleRowsOf(bitmap), gamma);
  return true;
}

bool WriteBytes(const THdrImage& image, const TImageFileInfo& info, TBmpFree& bitmap) {
  const bool alpha = info.Format != FIF_JPEG && info.Alpha;
  return WriteSamples(image, alpha ? TSampleKind::Bgra8 : TSampleKind::Bgr8, 1, bitmap);
}

// Power maps every value <= 0 to 0, so negative colours are written as 0 also with gamma 1.
bool WriteFloats(const THdrImage& image, TImageFileInfo& info, TBmpFree& bitmap) {
  info.Gamma = info.RangeKind != rkStandard ? 1.0f : 2.2f;
  const bool alpha = info.Format != FIF_HDR && info.Alpha;
  return WriteSamples(image, alpha ? TSampleKind::RgbaF : TSampleKind::RgbF, info.Gamma, bitmap);
}

}  // namespace

bool ReadWithLibrary(const TImageSource& source, TImageFileInfo& info, TBmpFree& bitmap) {
  info.Format = FormatOfSource(source);
  if (info.Format == FIF_UNKNOWN) return false;
  info.Flags = info.Format == FIF_JPEG ? JPEG_EXIFROTATE : 0;
  if (!bitmap.Load(info.Format, source, info.Flags)) return false;
  // Before the pixels: a conversion to 24 or 32 bits makes a bitmap without it. The library
  // reads no PNG profile.
  const TPngExtras png = info.Format == FIF_PNG ? PngExtras(source) : TPngExtras{};
  info.IccProfile = info.Format == FIF_PNG ? png.IccProfile : bitmap.IccProfile();
  if (bitmap.ImageType() == FIT_BITMAP && !MakeBitmapReadable(bitmap)) return false;
  if (!HasSampleLayout(bitmap) || !FitsHdrImage(bitmap.Width(), bitmap.Height())) return false;
  info.ResolutionX = PixelsPerInch(bitmap.DotsPerCmX());
  info.ResolutionY = PixelsPerInch(bitmap.DotsPerCmY());
  info.Alpha = bitmap.IsTransparent();
  info.RangeKind = RangeKindOf(SampleRowsOf(bitmap));
  ReadAllMetadata(bitmap, info);
  if (!png.Xmp.empty() && !HasModel(info.Metadata, mdXmp)) AddXmpPacket(info.Metadata, png.Xmp);
  return true;
}

TSampleRows SampleRowsOf(const TBmpFree& bitmap) {
  const int height = int(bitmap.Height());
  TSampleRows samples{KindOf(bitmap), std::uint16_t(bitmap.Width()), std::vector<std::uint8_t*>(height)};
  for (int y = 0; y < height; ++y) samples.Rows[y] = bitmap.ScanLine(height - 1 - y);
  return samples;
}

void ConvertToPicture(const TSampleRows& samples, const TRowMaker& rows, THdrImage& picture) {
  picture.Adopt(samples.Width, std::uint16_t(samples.Height()), rows(samples.Width, std::uint16_t(samples.Height())));
  ConvertSamples(samples, picture);
}

bool LoadWithLibrary(THdrImage& image, const TImageSource& source, TImageFileInfo& info, const TRowMaker& rows) {
  THdrImage picture;
  {
    TBmpFree bitmap;
    if (!ReadWithLibrary(source, info, bitmap)) return false;
    ConvertToPicture(SampleRowsOf(bitmap), rows, picture);
  }
  image.Exchange(picture);
  return true;
}

bool SaveWithLibrary(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  if (image.IsEmpty()) return false;
  if (info.Format == FIF_UNKNOWN) info.Format = FormatOfName(fileName);
  if (info.Format < 0) return false;
  TBmpFree bitmap;
  if (IsByteFormat(info.Format)) {
    if (!WriteBytes(image, info, bitmap)) return false;
  } else if (!IsFloatFormat(info.Format) || !WriteFloats(image, info, bitmap)) {
    return false;
  }
  bitmap.SetDotsPerCmX(float(info.ResolutionX / 2.54));
  bitmap.SetDotsPerCmY(float(info.ResolutionY / 2.54));
  WriteAllMetadata(bitmap, info);
  if (HoldsColourProfile(info.Format)) bitmap.SetIccProfile(info.IccProfile);
  const TExrThreads exrThreads(info.Format == FIF_EXR ? WorkerThreads() : 0);
  return WriteThroughTempFile(fileName,
                              [&](const std::string& temp) { return bitmap.Save(info.Format, temp, info.Flags); });
}
