#pragma once
// Colour profiles through LittleCMS: what a profile says about itself, and the conversion of
// a view's 8-bit pixels from a picture's profile to the display's. Profiles come from files
// and are untrusted: one that cannot be read, or is not an RGB one, is reported unusable and
// never converts anything.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/HdrImg.h"

using TProfileBytes = std::vector<std::uint8_t>;

struct TProfileDescription {
  bool readable = false;     // LittleCMS opened it
  bool rgb = false;          // it describes RGB values, so the view can use it
  std::string description;   // its own name, e.g. "Adobe RGB (1998)"
  std::string colourSpace;   // "RGB", "CMYK", "GRAY", ...
};

TProfileDescription DescribeProfile(const TProfileBytes& profile);

// Converts rows of blue, green, red, alpha bytes in place; alpha passes unchanged.
class TColourTransform {
 public:
  virtual ~TColourTransform() = default;
  virtual void Apply(std::uint8_t* bgra, int pixels) const = 0;
};

// The image's values converted from profile to sRGB, alpha kept; false, and the image left as
// it was, when the profile cannot be used.
bool ConvertToSrgb(THdrImage& image, const TProfileBytes& profile);

// The conversion from a picture's profile to the display's (sRGB when display is empty); null
// where nothing is to be done: no picture profile, the same bytes as the display's, or a
// profile that cannot be used.
std::shared_ptr<const TColourTransform> MakeDisplayTransform(const TProfileBytes& picture, const TProfileBytes& display);
// As MakeDisplayTransform, made once per pair and kept.
std::shared_ptr<const TColourTransform> DisplayTransform(const TProfileBytes& picture, const TProfileBytes& display);
