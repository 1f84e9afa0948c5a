// PNG files read for their colour profile and XMP packet: chunk lengths, keywords, deflate
// streams and hexadecimal text all come from the file.

#include <cstdlib>
#include <sstream>
#include <string>

#include "io/PngChunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream png(std::string(reinterpret_cast<const char*>(data), size));
  const TPngExtras extras = PngExtras(png);
  if (extras.IccProfile.size() > (16u << 20) || extras.Xmp.size() > (16u << 20)) std::abort();
  return 0;
}
