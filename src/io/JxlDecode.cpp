// JPEG XL through libjxl: integer pictures as 8- or 16-bit ones, float pictures as
// high-dynamic-range ones in linear light.

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <memory>

#include "io/DecodedRows.h"
#include "io/ExifBlock.h"
#include "io/ModernCoders.h"
#include "process/WorkerPool.h"

namespace {

using TDecoder = std::unique_ptr<JxlDecoder, decltype(&JxlDecoderDestroy)>;
using TRunner = std::unique_ptr<void, decltype(&JxlThreadParallelRunnerDestroy)>;

// Holds what the decode loop learns about one picture. format always asks for four channels, and
// only its data_type changes once the basic info is known, so pixels hold four samples per pixel.
struct TJxlPicture {
  JxlBasicInfo basic{};
  JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  TTransfer transfer = TTransfer::AsCoded;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> profile;
};

// Any exponent bits, or more than 16 bits per sample, count as float, so 32-bit integer samples
// are also decoded as float.
bool IsFloat(const JxlBasicInfo& basic) { return basic.exponent_bits_per_sample > 0 || basic.bits_per_sample > 16; }

JxlDataType SampleTypeOf(const JxlBasicInfo& basic) {
  if (IsFloat(basic)) return JXL_TYPE_FLOAT;
  // 9 to 16 bits come out as 16-bit words, and up to 8 bits come out as bytes.
  return basic.bits_per_sample > 8 ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8;
}

// What the decoded values are in: sRGB takes no profile; high-dynamic-range transfer functions
// are undone here, and linear light is what float pictures hold anyway; any other space keeps
// its profile, so that the picture's colours stay what they are.
void ReadColourEncoding(JxlDecoder* decoder, TJxlPicture& picture) {
  JxlColorEncoding encoding{};
  // When the space has an encoded form, PQ and HLG set the transfer. Plain sRGB, or linear sRGB
  // for a float picture, then ends here with no profile. In every other case, including when no
  // encoded form exists, the ICC profile is fetched.
  if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
      JXL_DEC_SUCCESS) {
    if (encoding.transfer_function == JXL_TRANSFER_FUNCTION_PQ) picture.transfer = TTransfer::Pq;
    if (encoding.transfer_function == JXL_TRANSFER_FUNCTION_HLG) picture.transfer = TTransfer::Hlg;
    const bool srgb = encoding.primaries == JXL_PRIMARIES_SRGB && encoding.white_point == JXL_WHITE_POINT_D65 &&
                      (encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB ||
                       (IsFloat(picture.basic) && encoding.transfer_function == JXL_TRANSFER_FUNCTION_LINEAR));
    if (srgb || picture.transfer != TTransfer::AsCoded) return;
  }
  std::size_t size = 0;
  // Without a size, the picture keeps no profile. A failed fetch clears the vector so it does not
  // keep zero-filled bytes.
  if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS) return;
  picture.profile.resize(size);
  if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, picture.profile.data(), size) !=
      JXL_DEC_SUCCESS)
    picture.profile.clear();
}

// A lossy picture whose own space is a profile comes out in linear light unless asked
// otherwise, too coarse for integers; every other picture comes out in its own space.
void PreferSrgbOverLinear(JxlDecoder* decoder) {
  JxlColorEncoding own{};
  // Success for the original target means the picture has an encoded colour space, so it is left
  // to come out in that space.
  if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &own) == JXL_DEC_SUCCESS)
    return;
  JxlColorEncoding srgb{};
  JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
  JxlDecoderSetPreferredColorProfile(decoder, &srgb);
}

// The EXIF and XMP boxes, each gathered into a growing buffer.
class TBoxReader {
 public:
  // Finish runs first, so a box still being read is stored before the next one begins. Only Exif
  // and xml boxes get a buffer. For any other box, kind stays empty and its contents are skipped.
  void Start(JxlDecoder* decoder) {
    Finish(decoder);
    JxlBoxType type{};
    if (JxlDecoderGetBoxType(decoder, type, JXL_TRUE) != JXL_DEC_SUCCESS) return;
    const std::string name(type, type + 4);
    if (name != "Exif" && name != "xml ") return;
    kind = name;
    box.assign(4096, 0);
    filled = 0;
    JxlDecoderSetBoxBuffer(decoder, box.data(), box.size());
  }
  bool Grow(JxlDecoder* decoder) {
    // 4096 doubled 14 times is exactly 64 MiB, which is not yet over the limit and so grows once
    // more, to 128 MiB. The request after that returns false, and Decode then fails.
    if (kind.empty() || box.size() > MostBoxBytes) return false;
    // ReleaseBoxBuffer returns the unused byte count of the region set last. That region always
    // ends at the end of box, so this difference is everything written so far, and the new region
    // continues right after it.
    filled = box.size() - JxlDecoderReleaseBoxBuffer(decoder);
    box.resize(box.size() * 2);
    return JxlDecoderSetBoxBuffer(decoder, box.data() + filled, box.size() - filled) == JXL_DEC_SUCCESS;
  }
  void Finish(JxlDecoder* decoder) {
    if (kind.empty()) return;
    // Trims to the bytes written. A second Exif or XMP box replaces the first.
    box.resize(box.size() - JxlDecoderReleaseBoxBuffer(decoder));
    if (kind == "Exif") exif = box;
    if (kind == "xml ") xmp.assign(box.begin(), box.end());
    kind.clear();
  }
  std::vector<std::uint8_t> exif;
  std::string xmp;

 private:
  static constexpr std::size_t MostBoxBytes = std::size_t(64) << 20;
  std::string kind;
  std::vector<std::uint8_t> box;
  std::size_t filled = 0;
};

// The library gives the buffer size for the chosen format. pixels is sized to it and handed over,
// so it must not be resized while decoding.
bool StartPixels(JxlDecoder* decoder, TJxlPicture& picture) {
  std::size_t size = 0;
  if (JxlDecoderImageOutBufferSize(decoder, &picture.format, &size) != JXL_DEC_SUCCESS) return false;
  picture.pixels.resize(size);
  return JxlDecoderSetImageOutBuffer(decoder, &picture.format, picture.pixels.data(), size) == JXL_DEC_SUCCESS;
}

// Basic info fixes data_type before the output buffer is asked for, since StartPixels sizes the
// buffer by that format. Any failing step returns false.
bool Decode(JxlDecoder* decoder, TJxlPicture& picture, TBoxReader& boxes) {
  for (;;) {
    switch (JxlDecoderProcessInput(decoder)) {
      case JXL_DEC_BASIC_INFO:
        if (JxlDecoderGetBasicInfo(decoder, &picture.basic) != JXL_DEC_SUCCESS) return false;
        picture.format.data_type = SampleTypeOf(picture.basic);
        break;
      case JXL_DEC_COLOR_ENCODING:
        // Only integer pictures ask for sRGB, so float pictures keep linear light.
        if (!IsFloat(picture.basic)) PreferSrgbOverLinear(decoder);
        ReadColourEncoding(decoder, picture);
        break;
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
        if (!StartPixels(decoder, picture)) return false;
        break;
      case JXL_DEC_BOX: boxes.Start(decoder); break;
      case JXL_DEC_BOX_NEED_MORE_OUTPUT:
        if (!boxes.Grow(decoder)) return false;
        break;
      case JXL_DEC_FULL_IMAGE:
        // An animation opens at its first frame; the frames after it, and boxes behind them,
        // are not read.
        if (!picture.basic.have_animation) break;
        boxes.Finish(decoder);
        return true;
      case JXL_DEC_SUCCESS:
        boxes.Finish(decoder);
        // A run that ends successfully without ever filling pixels still counts as a failure.
        return !picture.pixels.empty();
      // Every other status fails, including errors and a request for more input after the input
      // was closed.
      default: return false;
    }
  }
}

}  // namespace

// The whole file is given at once and the input is closed, so running out of input ends the loop
// as a failure.
bool DecodeJxl(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows) {
  const TDecoder decoder(JxlDecoderCreate(nullptr), JxlDecoderDestroy);
  const TRunner runner(JxlThreadParallelRunnerCreate(nullptr, std::size_t(WorkerThreads())),
                       JxlThreadParallelRunnerDestroy);
  if (!decoder || !runner) return false;
  // With box decompression on, compressed boxes arrive as their contents, so an Exif or XMP box
  // stored compressed is still found by its real type.
  const int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE | JXL_DEC_BOX;
  if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
      JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS ||
      JxlDecoderSetDecompressBoxes(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) != JXL_DEC_SUCCESS)
    return false;
  JxlDecoderCloseInput(decoder.get());
  TJxlPicture picture;
  TBoxReader boxes;
  if (!Decode(decoder.get(), picture, boxes)) return false;
  const JxlBasicInfo& basic = picture.basic;
  const TSampleType type = picture.format.data_type == JXL_TYPE_FLOAT    ? TSampleType::Float
                           : picture.format.data_type == JXL_TYPE_UINT16 ? TSampleType::Word
                                                                         : TSampleType::Byte;
  // 4, 2 or 1 bytes per sample, matching the data_type that SampleTypeOf chose.
  const int sampleBytes = type == TSampleType::Float ? 4 : type == TSampleType::Word ? 2 : 1;
  // Rows hold four samples per pixel: 100 float pixels make a stride of 100 × 4 × 4 = 1600 bytes.
  const TInterleavedRows source{picture.pixels.data(), std::size_t(basic.xsize) * 4 * sampleBytes, 4, type,
                                type == TSampleType::Word ? 65535 : 255, picture.transfer};
  // Makes sure height full rows fit in the buffer before any row is read.
  if (picture.pixels.size() < source.stride * basic.ysize) return false;
  if (!FillFromInterleaved(image, int(basic.xsize), int(basic.ysize), source, rows)) return false;
  info.Format = FIF_JXL;
  info.Alpha = basic.alpha_bits > 0;
  // Float samples, or a PQ or HLG transfer, count as high dynamic range. 16-bit integers count as
  // high precision.
  info.RangeKind = type == TSampleType::Float || picture.transfer != TTransfer::AsCoded ? rkHighDynamicRange
                   : type == TSampleType::Word                                        ? rkHighPrecision
                                                                                      : rkStandard;
  info.IccProfile = std::move(picture.profile);
  AddExifItem(info.Metadata, boxes.exif);
  if (!boxes.xmp.empty()) AddXmpPacket(info.Metadata, boxes.xmp);
  return true;
}
