// Colour profiles from picture files: described for the properties window and turned into the
// view's conversion, every tag and table coming from the file.

#include <cstdlib>

#include "process/ColourProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TProfileBytes profile(data, data + size);
  const TProfileDescription described = DescribeProfile(profile);
  if (described.rgb && !described.readable) std::abort();
  if (const auto transform = MakeDisplayTransform(profile, {})) {
    std::uint8_t pixels[16] = {0, 0, 0, 255, 255, 255, 255, 255, 12, 130, 250, 0, 90, 1, 77, 128};
    transform->Apply(pixels, 4);
  }
  return 0;
}
