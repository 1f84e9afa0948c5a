#pragma once
// A picture's rows in an anonymous memory file: the load helper writes them into it and the
// program maps the same pages afterwards, so the pixels cross between the processes without a
// pipe. The helper writes with pwrite rather than through a mapping: first writes into fresh
// shared pages from user space cost several times the kernel's own copy.

#include <cstdint>
#include <memory>

#include "image/HdrImg.h"

// A new, empty memory file closed on exec; -1 when the system refuses one.
int CreatePixelFile();

// Writes the image's rows into the file, top-down; false when the file cannot take them.
bool WriteRows(int fd, const THdrImage& image);

// Maps the rows another process wrote into the file; nullptr when the file is smaller than
// width x height pixels or cannot be mapped. The mapping stays valid after fd is closed.
std::shared_ptr<TRowStorage> MapWrittenRows(int fd, std::uint16_t width, std::uint16_t height);
