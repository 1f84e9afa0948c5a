// JPEG XL written through libjxl: a picture of 8 bits per channel at a distance (0: lossless),
// any other one as float, losslessly, in linear light.

#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <memory>
#include <span>

#include "io/ModernCoders.h"
#include "process/ParallelRows.h"
#include "process/WorkerPool.h"

namespace {

using TEncoder = std::unique_ptr<JxlEncoder, decltype(&JxlEncoderDestroy)>;
using TRunner = std::unique_ptr<void, decltype(&JxlThreadParallelRunnerDestroy)>;

bool Succeeded(JxlEncoderStatus status) { return status == JXL_ENC_SUCCESS; }

// Red, green, blue and, with alpha, alpha per pixel, as T.
template <class T, class F>
std::vector<T> Interleaved(const THdrImage& image, bool alpha, F convert) {
  // Row y starts at sample y × width × channels. For example, width 10 with alpha puts row 2 at
  // sample 80. Each band therefore writes only its own rows.
  const int channels = alpha ? 4 : 3;
  std::vector<T> samples(std::size_t(image.Width()) * image.Height() * channels);
  ForEachBand(0, image.Height(), image.Width(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      T* out = samples.data() + std::size_t(y) * image.Width() * channels;
      for (const THdrPixel& p : std::span(image.Row(y), image.Width())) {
        *out++ = convert(p.r);
        *out++ = convert(p.g);
        *out++ = convert(p.b);
        if (alpha) *out++ = convert(p.a);
      }
    }
  });
  return samples;
}

// Float pictures get 32-bit samples with 8 exponent bits, and others get 8-bit integers. Alpha
// copies whichever layout the colour channels use.
bool SetHeader(JxlEncoder* encoder, const THdrImage& image, const TImageFileInfo& info, bool asFloat, bool lossless) {
  JxlBasicInfo basic;
  JxlEncoderInitBasicInfo(&basic);
  basic.xsize = image.Width();
  basic.ysize = image.Height();
  basic.bits_per_sample = asFloat ? 32 : 8;
  basic.exponent_bits_per_sample = asFloat ? 8 : 0;
  // Lossless coding needs the picture's own values; so does a profile, which a decoder cannot
  // convert back to without a colour manager of its own.
  basic.uses_original_profile = lossless || !info.IccProfile.empty() ? JXL_TRUE : JXL_FALSE;
  if (info.Alpha) {
    basic.num_extra_channels = 1;
    basic.alpha_bits = basic.bits_per_sample;
    basic.alpha_exponent_bits = basic.exponent_bits_per_sample;
  }
  if (!Succeeded(JxlEncoderSetBasicInfo(encoder, &basic))) return false;
  // Only an 8-bit picture carries its profile. Otherwise a float picture is tagged linear sRGB and
  // an integer one sRGB, so a float picture's profile is not written.
  if (!asFloat && !info.IccProfile.empty())
    return Succeeded(JxlEncoderSetICCProfile(encoder, info.IccProfile.data(), info.IccProfile.size()));
  JxlColorEncoding colour;
  if (asFloat)
    JxlColorEncodingSetToLinearSRGB(&colour, JXL_FALSE);
  else
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
  return Succeeded(JxlEncoderSetColorEncoding(encoder, &colour));
}

// The Exif box starts with the offset of the TIFF header past its own four bytes: none here.
bool AddBoxes(JxlEncoder* encoder, const TImageFileInfo& info) {
  std::vector<std::uint8_t> exif = ExifTiffPart(info.Metadata);
  // A negative index means there is no XMP item.
  const int xmp = FirstOfModel(info.Metadata, mdXmp);
  // With nothing to add, boxes are never switched on.
  if (exif.empty() && xmp < 0) return true;
  if (!Succeeded(JxlEncoderUseBoxes(encoder))) return false;
  if (!exif.empty()) {
    exif.insert(exif.begin(), 4, 0);
    if (!Succeeded(JxlEncoderAddBox(encoder, "Exif", exif.data(), exif.size(), JXL_FALSE))) return false;
  }
  if (xmp >= 0) {
    const auto& packet = info.Metadata[std::size_t(xmp)].Value;
    if (!Succeeded(JxlEncoderAddBox(encoder, "xml ", packet.data(), packet.size(), JXL_FALSE))) return false;
  }
  // Tells the encoder that no further boxes follow.
  JxlEncoderCloseBoxes(encoder);
  return true;
}

bool AddFrame(JxlEncoder* encoder, const THdrImage& image, bool alpha, bool asFloat, float distance) {
  JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder, nullptr);
  if (!settings) return false;
  // Float pictures are always lossless. A distance of 0 or less is also lossless, matching the
  // lossless flag that EncodeJxl passed to SetHeader.
  const bool lossless = asFloat || distance <= 0;
  if (!Succeeded(lossless ? JxlEncoderSetFrameLossless(settings, JXL_TRUE) : JxlEncoderSetFrameDistance(settings, distance)))
    return false;
  const std::uint32_t channels = alpha ? 4 : 3;
  if (asFloat) {
    const auto samples = Interleaved<float>(image, alpha, [](float v) { return v; });
    const JxlPixelFormat format{channels, JXL_TYPE_FLOAT, JXL_NATIVE_ENDIAN, 0};
    return Succeeded(JxlEncoderAddImageFrame(settings, &format, samples.data(), samples.size() * sizeof(float)));
  }
  // Integer pictures go through FloatToByte into one byte per sample.
  const auto samples = Interleaved<std::uint8_t>(image, alpha, FloatToByte);
  const JxlPixelFormat format{channels, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  return Succeeded(JxlEncoderAddImageFrame(settings, &format, samples.data(), samples.size()));
}

TFileBytes Output(JxlEncoder* encoder) {
  // Starts at 64 KiB and doubles on each NEED_MORE_OUTPUT. next and room advance inside the call,
  // and used keeps the bytes already written across each resize.
  TFileBytes bytes(1 << 16);
  std::size_t used = 0;
  for (;;) {
    std::uint8_t* next = bytes.data() + used;
    std::size_t room = bytes.size() - used;
    const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder, &next, &room);
    used = std::size_t(next - bytes.data());
    if (status == JXL_ENC_SUCCESS) break;
    // Any other status returns an empty vector, which is how EncodeJxl reports failure.
    if (status != JXL_ENC_NEED_MORE_OUTPUT) return {};
    bytes.resize(bytes.size() * 2);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

TFileBytes EncodeJxl(const THdrImage& image, const TImageFileInfo& info, float distance) {
  const TEncoder encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
  const TRunner runner(JxlThreadParallelRunnerCreate(nullptr, std::size_t(WorkerThreads())),
                       JxlThreadParallelRunnerDestroy);
  if (!encoder || !runner || image.IsEmpty()) return {};
  // Anything beyond the standard range is written as float, and therefore losslessly.
  const bool asFloat = info.RangeKind != rkStandard;
  if (!Succeeded(JxlEncoderSetParallelRunner(encoder.get(), JxlThreadParallelRunner, runner.get())) ||
      !SetHeader(encoder.get(), image, info, asFloat, asFloat || distance <= 0) || !AddBoxes(encoder.get(), info) ||
      !AddFrame(encoder.get(), image, info.Alpha, asFloat, distance))
    return {};
  // Closing the input before asking for output lets ProcessOutput write the whole file.
  JxlEncoderCloseInput(encoder.get());
  return Output(encoder.get());
}
