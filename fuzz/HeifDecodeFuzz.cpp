// HEIF and HEIC files decoded as the load helper decodes them: every box, header and coded byte comes
// from the file; libheif does the parsing, this program the conversion that follows.

#include <cstdlib>

#include "io/ModernCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFileBytes bytes(data, data + size);
  THdrImage image;
  TImageFileInfo info;
  if (DecodeModern(FIF_HEIF, bytes, image, info) && (image.IsEmpty() || info.PictureCount < 1)) std::abort();
  return 0;
}
