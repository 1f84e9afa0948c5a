#pragma once
// The format lists that decide, by file name, what can be opened, saved, or saved with
// transparency, and that feed the file dialogs.
//
// A filter text is a sequence of fields separated by "|": descriptions and pattern lists in
// turn; a pattern list is separated by ";". Inside double quotes neither separates. An
// extension matches a pattern when "*" + extension begins the pattern (so ".jp" matches
// "*.jpg", and a name without extension matches every pattern).
//
// The texts start at their built-in defaults; the library start-up replaces them with the
// library's own lists.

#include <string>
#include <vector>

#include "io/FreeHdr.h"

inline constexpr const char* DefaultBitmapEntry = "Bitmap|*.bmp";
inline constexpr const char* DefaultJpegEntry = "JPEG|*.jpg;*.jpeg;*.jpe";
inline constexpr const char* DefaultPngEntry = "PNG|*.png";
inline constexpr const char* DefaultTiffEntry = "TIFF|*.tif;*.tiff";
inline constexpr const char* DefaultTransparencyPatterns = "*.png";
inline constexpr const char* DefaultSaveExtension = ".png";

// The four standard entries, in the order of the filter lists.
enum TFilterEntry : int { feBitmap = 0, feJpeg = 1, fePng = 2, feTiff = 3 };

// Loads the library and, when that succeeds, rebuilds the lists from it.
bool StartImageLibrary(const std::string& name = ImageLibraryFile);
// Unloads the library and returns the lists it changed to their defaults.
void StopImageLibrary();

// An empty open or save filter stands for the four entries.
std::string OpenFilter(bool withAll);
std::string SaveFilter();
std::string TransparencyPatterns();
std::string HdrPatterns();
std::string DefaultExtension();

// With replace the text becomes the value (empty restores the default); without, it is
// appended to the current value.
void SetOpenFilter(const std::string& text, bool replace);
void SetSaveFilter(const std::string& text, bool replace);
void SetTransparencyPatterns(const std::string& text, bool replace);
void SetFilterEntry(int index, const std::string& text);
// Accepted only when the text begins with ".".
void SetDefaultExtension(const std::string& text);
// Offers the float formats for saving (library loaded): beside the four entries, or alone for
// a high-dynamic-range picture.
void PrepareSaveFilters(bool hdr);

std::vector<std::string> SplitFilterText(const std::string& text, char separator);
// 1-based index of the first entry with a pattern that extension matches; 0 when none.
int FilterIndexOf(const std::string& extension, const std::string& filter);
// The lower-cased extension of fileName matches one of the patterns.
bool ExtensionInPatterns(const std::string& fileName, const std::string& patterns);

bool CanOpenFile(const std::string& fileName);
bool CanSaveFile(const std::string& fileName);
bool CanKeepTransparency(const std::string& fileName);
// Every pattern of the formats that can be opened: the library's, or those of the four entries.
std::string OpenablePatterns();

// The library format a save name asks for: the four entries first, then the float formats
// and the library's own rule; -1 when nothing matches.
int FormatOfExtension(const std::string& fileName);
bool IsHdrName(const std::string& fileName);
// name with ".exr" for a high-dynamic-range picture (library loaded), else ".png".
std::string NameForRange(const std::string& name, bool hdr);

// The save dialog's last word on a name: kept when its extension is in filter, otherwise
// given the first pattern of the selected (1-based) entry as its extension.
std::string SaveNameForFilter(const std::string& fileName, const std::string& filter, int filterIndex);
