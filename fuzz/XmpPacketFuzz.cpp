// XMP packets brought up to date on saving: the names, quotes and elements come from the file.

#include <cstdlib>
#include <string>

#include "io/XmpPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string packet(reinterpret_cast<const char*>(data), size);
  const std::string updated = UpdatedXmpPacket(packet, 65535, 1, "2024-01-01T00:00:00+00:00");
  // Each field's value grows by at most the new text, and only values are replaced.
  if (updated.size() > packet.size() + 25 * (packet.size() / 14 + 1)) std::abort();
  return 0;
}
