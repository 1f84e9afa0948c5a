#pragma once
// The colour profile of a PNG file, read from its iCCP chunk. The image library writes that
// chunk but does not hand it back on loading.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The profile in the chunks before the picture data; empty when there is none, or when the
// chunk is damaged or inflates beyond a sane profile size. Reads no further than that chunk.
std::vector<std::uint8_t> PngIccProfile(std::istream& png);
std::vector<std::uint8_t> PngFileIccProfile(const std::string& fileName);
