#pragma once
// What a PNG file carries beside its pixels that the image library does not hand back: the
// colour profile of its iCCP chunk (the library writes it but does not read it), and an XMP
// packet in the text chunk other programs write it to.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "io/ImageSource.h"

struct TPngExtras {
  std::vector<std::uint8_t> IccProfile;
  std::string Xmp;
};

// Reads the chunks up to IEND, skipping over the others. A damaged chunk, or one that inflates
// beyond a sane size, gives nothing for its part and does not stop the rest.
TPngExtras PngExtras(std::istream& png);
TPngExtras PngExtras(const TImageSource& source);
