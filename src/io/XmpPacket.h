#pragma once
// The few fields of an XMP packet that describe the picture itself rather than its story:
// its size and its modification time, brought up to date on saving. Everything else in the
// packet (ratings, keywords, history, places) is left byte for byte as it was.

#include <string>

// The packet with tiff:ImageWidth, tiff:ImageLength, exif:PixelXDimension and
// exif:PixelYDimension set to the size, and xmp:ModifyDate and xmp:MetadataDate to time,
// wherever the packet holds them, as attributes or as elements; fields it lacks are not added.
std::string UpdatedXmpPacket(const std::string& packet, int width, int height, const std::string& time);
// The current local time as XMP writes it: "yyyy-mm-ddThh:mm:ss+hh:mm".
std::string XmpTimeText();
