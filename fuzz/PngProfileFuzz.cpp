// PNG files read for their colour profile: chunk lengths, names and deflate streams all come
// from the file.

#include <cstdlib>
#include <sstream>
#include <string>

#include "io/PngProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream png(std::string(reinterpret_cast<const char*>(data), size));
  if (PngIccProfile(png).size() > (16u << 20)) std::abort();
  return 0;
}
