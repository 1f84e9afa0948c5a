#include "io/FileSignatures.h"

#include <string_view>

#include "io/FreeHdr.h"
#include "io/ImageSource.h"
#include "io/ModernCodec.h"

namespace {

using namespace std::string_view_literals;

// bytes at offset, and where a short signature would say too little, more bytes at offset2.
struct TSignature {
  int format;
  std::size_t offset;
  std::string_view bytes;
  std::size_t offset2 = 0;
  std::string_view bytes2 = {};
};

// The library's format numbers; camera formats built on TIFF come before TIFF's own.
constexpr TSignature Signatures[] = {
    {0, 0, "BM"sv},
    {1, 0, "\0\0\1\0"sv},
    {2, 0, "\xFF\xD8\xFF"sv},
    {3, 0, "\x8BJNG\r\n\x1A\n"sv},
    {5, 0, "FORM"sv, 8, "ILBM"sv},
    {5, 0, "FORM"sv, 8, "PBM "sv},
    {6, 0, "\x8AMNG\r\n\x1A\n"sv},
    // The library's one reader of every portable bitmap, grey and pixel map answers for them all.
    {7, 0, "P1"sv},
    {7, 0, "P2"sv},
    {7, 0, "P3"sv},
    {7, 0, "P4"sv},
    {7, 0, "P5"sv},
    {7, 0, "P6"sv},
    {10, 0, "\x0A"sv, 2, "\x01"sv},
    {13, 0, "\x89PNG\r\n\x1A\n"sv},
    {16, 0, "\x59\xA6\x6A\x95"sv},
    {34, 0, "II*\0\x10\0\0\0CR"sv},
    {34, 0, "II\x1A\0\0\0HEAPCCDR"sv},
    {34, 0, "\0MRM"sv},
    {34, 0, "IIRO"sv},
    {34, 0, "IIRS"sv},
    {34, 0, "MMOR"sv},
    {34, 0, "FUJIFILMCCD-RAW "sv},
    {34, 0, "IIU\0"sv},
    {34, 0, "FOVb"sv},
    {34, 4, "ftypcrx "sv},
    {18, 0, "II*\0"sv},
    {18, 0, "MM\0*"sv},
    {18, 0, "II+\0"sv},
    {18, 0, "MM\0+"sv},
    {20, 0, "8BPS"sv},
    {22, 0, "#define "sv},
    {23, 0, "/* XPM */"sv},
    {24, 0, "DDS "sv},
    {25, 0, "GIF87a"sv},
    {25, 0, "GIF89a"sv},
    {26, 0, "#?RADIANCE"sv},
    {26, 0, "#?RGBE"sv},
    {28, 0, "\x01\xDA"sv},
    {29, 0, "\x76\x2F\x31\x01"sv},
    {30, 0, "\xFF\x4F\xFF\x51"sv},
    {31, 0, "\0\0\0\x0CjP  \r\n\x87\n"sv},
    {32, 0, "PF"sv},
    {32, 0, "Pf"sv},
    {35, 0, "RIFF"sv, 8, "WEBP"sv},
    {36, 0, "II\xBC\x01"sv},
};

// Enough for every signature here and for the brands of an ISO media file.
constexpr std::size_t SignatureBytes = 64;

bool HasAt(const std::uint8_t* data, std::size_t size, std::size_t offset, std::string_view bytes) {
  return offset + bytes.size() <= size &&
         std::string_view(reinterpret_cast<const char*>(data) + offset, bytes.size()) == bytes;
}

}  // namespace

int SignatureFormatOf(const std::uint8_t* data, std::size_t size) {
  for (const TSignature& signature : Signatures)
    if (HasAt(data, size, signature.offset, signature.bytes) && HasAt(data, size, signature.offset2, signature.bytes2))
      return signature.format;
  return ModernFormatOf(data, size);
}

int SignatureFormatOfFile(const std::string& fileName) {
  const TFileBytes start = TImageSource(fileName).Start(SignatureBytes);
  return SignatureFormatOf(start.data(), start.size());
}
