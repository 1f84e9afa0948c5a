// EXIF blocks patched in place: every offset comes from the block. The first bytes choose the
// size and resolution written into it.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/ExifBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t Parameters = 8;
  if (size < Parameters) return 0;
  std::uint16_t width, height;
  std::memcpy(&width, data, 2);
  std::memcpy(&height, data + 2, 2);
  const float resolution = float(data[4] | data[5] << 8) / float(1 + data[6]);
  std::vector<std::uint8_t> block(data + Parameters, data + size);
  PatchExifBlock(block, width, height, resolution, data[7] ? resolution * data[7] : 0);
  if (block.size() != size - Parameters) std::abort();
  return 0;
}
