#pragma once
// A file's format by its first bytes, from a table of the program's own. The editor's process
// decides with it whether a file is worth handing to the load helper, and so runs no decoder's
// code on bytes from outside; the helper's decoders have the last word on the content.

#include <cstddef>
#include <cstdint>
#include <string>

// The image library's format (or AVIF, HEIF, JPEG XL) whose signature begins data; FIF_UNKNOWN
// for every other, also for the formats that have no signature (Targa, Koala, ...), which go
// by their names.
int SignatureFormatOf(const std::uint8_t* data, std::size_t size);
int SignatureFormatOfFile(const std::string& fileName);
