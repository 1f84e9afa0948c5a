#pragma once
// A picture's rows in an anonymous memory file: the load helper writes them into it, in the
// sample layout its decoder delivered, and the program maps the same pages afterwards, so the
// pixels cross between the processes without a pipe and at the decoder's width, not at four
// floats a pixel. The helper writes with pwrite rather than through a mapping: first writes
// into fresh shared pages from user space cost several times the kernel's own copy.

#include <cstdint>

#include "image/HdrImg.h"
#include "io/SampleRows.h"

// A new, empty memory file closed on exec; -1 when the system refuses one.
int CreatePixelFile();

// Writes the sample rows into the file, top-down and packed; false when the file cannot take them.
bool WriteRows(int fd, const TSampleRows& samples);

// The picture another process wrote into the file as rows of kind, as image's pixels: on the
// file's own pages when a sample is as wide as a pixel, else converted into fresh memory.
// False when the file is smaller than the picture or cannot be mapped; image stays then.
bool ReadWrittenRows(int fd, TSampleKind kind, std::uint16_t width, std::uint16_t height, THdrImage& image);
