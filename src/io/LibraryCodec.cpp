#include "io/LibraryCodec.h"

#include <cmath>

#include "io/CodecCommon.h"
#include "io/FreeHdr.h"
#include "io/MetadataIo.h"
#include "io/PngChunks.h"
#include "io/SafeFile.h"

namespace {

// Pairs picture row y with scan line height - 1 - y and calls fn(samples, pixel) along both.
template <class Sample, class Image, class F>
bool WalkRows(const TBmpFree& bitmap, Image& image, int samplesPerPixel, F fn) {
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    Sample* samples = reinterpret_cast<Sample*>(bitmap.ScanLine(height - 1 - y));
    if (!samples) return false;
    auto* row = image.Row(y);
    for (int x = 0; x < width; ++x, samples += samplesPerPixel) fn(samples, row[x]);
  }
  return true;
}

float WordValue(std::uint16_t sample) { return float(sample / 65535.0); }

// Bitmaps below 24 bits become 24 or, with transparency, 32 bits.
bool MakeBitmapReadable(TBmpFree& bitmap) {
  if (bitmap.BitsPerPixel() < 24 && !(bitmap.IsTransparent() ? bitmap.ConvertTo32() : bitmap.ConvertTo24()))
    return false;
  return bitmap.BitsPerPixel() == 24 || bitmap.BitsPerPixel() == 32;
}

// Bytes are blue, green, red (, alpha); the samples of the other types red, green, blue (, alpha).
bool ReadPixels(TBmpFree& bitmap, THdrImage& image, const TRowMaker& rows) {
  const int type = bitmap.ImageType();
  if (type == FIT_BITMAP && !MakeBitmapReadable(bitmap)) return false;
  if (!FitsHdrImage(bitmap.Width(), bitmap.Height())) return false;
  const auto width = std::uint16_t(bitmap.Width()), height = std::uint16_t(bitmap.Height());
  image.Adopt(width, height, rows(width, height));
  const float* scale = ByteScale();
  switch (type) {
    case FIT_BITMAP:
      if (bitmap.BitsPerPixel() == 24)
        return WalkRows<const std::uint8_t>(bitmap, image, 3, [scale](const std::uint8_t* p, THdrPixel& q) {
          q = {scale[p[0]], scale[p[1]], scale[p[2]], 1};
        });
      return WalkRows<const std::uint8_t>(bitmap, image, 4, [scale](const std::uint8_t* p, THdrPixel& q) {
        q = {scale[p[0]], scale[p[1]], scale[p[2]], scale[p[3]]};
      });
    case FIT_UINT16:
      return WalkRows<const std::uint16_t>(bitmap, image, 1, [](const std::uint16_t* s, THdrPixel& q) {
        const float v = WordValue(s[0]);
        q = {v, v, v, 1};
      });
    case FIT_RGB16:
      return WalkRows<const std::uint16_t>(bitmap, image, 3, [](const std::uint16_t* s, THdrPixel& q) {
        q = {WordValue(s[2]), WordValue(s[1]), WordValue(s[0]), 1};
      });
    case FIT_RGBA16:
      return WalkRows<const std::uint16_t>(bitmap, image, 4, [](const std::uint16_t* s, THdrPixel& q) {
        q = {WordValue(s[2]), WordValue(s[1]), WordValue(s[0]), WordValue(s[3])};
      });
    case FIT_FLOAT:
      return WalkRows<const float>(bitmap, image, 1, [](const float* s, THdrPixel& q) { q = {s[0], s[0], s[0], 1}; });
    case FIT_RGBF:
      return WalkRows<const float>(bitmap, image, 3, [](const float* s, THdrPixel& q) { q = {s[2], s[1], s[0], 1}; });
    case FIT_RGBAF:
      return WalkRows<const float>(bitmap, image, 4, [](const float* s, THdrPixel& q) {
        q = {s[2], s[1], s[0], s[3]};
      });
    default: return false;
  }
}

std::uint8_t RangeKindOf(int imageType, const THdrImage& image) {
  switch (imageType) {
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16: return rkHighPrecision;
    case FIT_FLOAT:
    case FIT_RGBF:
    case FIT_RGBAF: return image.HasOutOfRange() ? rkHighDynamicRange : rkHighPrecision;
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

bool WriteBytes(const THdrImage& image, const TImageFileInfo& info, TBmpFree& bitmap) {
  const int depth = info.Format != FIF_JPEG && info.Alpha ? 32 : 24;
  if (!bitmap.Allocate(FIT_BITMAP, image.Width(), image.Height(), depth)) return false;
  if (depth == 24)
    return WalkRows<std::uint8_t>(bitmap, image, 3, [](std::uint8_t* s, const THdrPixel& p) {
      s[0] = FloatToByte(p.b);
      s[1] = FloatToByte(p.g);
      s[2] = FloatToByte(p.r);
    });
  return WalkRows<std::uint8_t>(bitmap, image, 4, [](std::uint8_t* s, const THdrPixel& p) {
    s[0] = FloatToByte(p.b);
    s[1] = FloatToByte(p.g);
    s[2] = FloatToByte(p.r);
    s[3] = FloatToByte(p.a);
  });
}

// Power maps every value <= 0 to 0, so negative colours are written as 0 also with gamma 1.
bool WriteFloats(const THdrImage& image, TImageFileInfo& info, TBmpFree& bitmap) {
  info.Gamma = info.RangeKind != rkStandard ? 1.0f : 2.2f;
  const float gamma = info.Gamma;
  const bool alpha = info.Format != FIF_HDR && info.Alpha;
  if (!bitmap.Allocate(alpha ? FIT_RGBAF : FIT_RGBF, image.Width(), image.Height(), alpha ? 128 : 96)) return false;
  if (!alpha)
    return WalkRows<float>(bitmap, image, 3, [gamma](float* s, const THdrPixel& p) {
      s[0] = Power(p.r, gamma);
      s[1] = Power(p.g, gamma);
      s[2] = Power(p.b, gamma);
    });
  return WalkRows<float>(bitmap, image, 4, [gamma](float* s, const THdrPixel& p) {
    s[0] = Power(p.r, gamma);
    s[1] = Power(p.g, gamma);
    s[2] = Power(p.b, gamma);
    s[3] = p.a;
  });
}

}  // namespace

bool LoadWithLibrary(THdrImage& image, const std::string& fileName, TImageFileInfo& info, const TRowMaker& rows) {
  info.Format = FormatOfFile(fileName);
  if (info.Format == FIF_UNKNOWN) return false;
  info.Flags = info.Format == FIF_JPEG ? JPEG_EXIFROTATE : 0;
  THdrImage picture;
  {
    TBmpFree bitmap;
    if (!bitmap.Load(info.Format, fileName, info.Flags)) return false;
    // Before the pixels: a conversion to 24 or 32 bits makes a bitmap without it. The library
    // reads no PNG profile.
    const TPngExtras png = info.Format == FIF_PNG ? PngFileExtras(fileName) : TPngExtras{};
    info.IccProfile = info.Format == FIF_PNG ? png.IccProfile : bitmap.IccProfile();
    if (!ReadPixels(bitmap, picture, rows)) return false;
    info.ResolutionX = PixelsPerInch(bitmap.DotsPerCmX());
    info.ResolutionY = PixelsPerInch(bitmap.DotsPerCmY());
    info.Alpha = bitmap.IsTransparent();
    info.RangeKind = RangeKindOf(bitmap.ImageType(), picture);
    ReadAllMetadata(bitmap, info);
    if (!png.Xmp.empty() && !HasModel(info.Metadata, mdXmp)) AddXmpPacket(info.Metadata, png.Xmp);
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
  return WriteThroughTempFile(fileName,
                              [&](const std::string& temp) { return bitmap.Save(info.Format, temp, info.Flags); });
}
