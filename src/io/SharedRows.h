#pragma once
// A picture's rows in an anonymous memory file: the load helper decodes into it and the
// program maps the same pages afterwards, so the pixels cross between the processes without
// a copy.

#include <cstdint>
#include <memory>

#include "image/HdrImg.h"

// A new, empty memory file closed on exec; -1 when the system refuses one.
int CreatePixelFile();

// Sizes the file for width x height pixels and maps it as zero-filled rows; nullptr when the
// file cannot grow or be mapped.
std::shared_ptr<TRowStorage> MapNewRows(int fd, std::uint16_t width, std::uint16_t height);

// Maps the rows another process wrote into the file; nullptr when the file is smaller than
// width x height pixels or cannot be mapped. The mapping stays valid after fd is closed.
std::shared_ptr<TRowStorage> MapWrittenRows(int fd, std::uint16_t width, std::uint16_t height);
