// Byte values of the settings file: any text decodes without harm, and what it decodes to
// survives encoding and decoding again.

#include <cstdlib>
#include <string>

#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TArrayStream decoded, again;
  DecodeBytes(std::string(reinterpret_cast<const char*>(data), size), decoded);
  DecodeBytes(EncodeBytes(decoded), again);
  if (again.Data() != decoded.Data()) std::abort();
  return 0;
}
