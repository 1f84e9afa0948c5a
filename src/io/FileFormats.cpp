/*
 * Keeps the dialog filter texts and pattern lists in one shared record, filled with built-in
 * defaults and rebuilt from the image library when it loads. While a stored text is empty its
 * getter falls back to the default list: the four standard entries plus the modern codec entries.
 * Setters build on what the getters return. The Can... checks and FormatOfExtension match a file's
 * extension against these lists, and with the library loaded opening also looks at the file's
 * signature. StartImageLibrary, PrepareSaveFilters and StopImageLibrary rewrite the lists, so each
 * answer depends on which of them ran last.
 */
#include "io/FileFormats.h"

#include <array>

#include "io/FileNames.h"
#include "io/FileSignatures.h"
#include "io/ModernCodec.h"
#include "widgets/MenuTxt.h"

namespace {

// An empty text means "use the default": the getters test for emptiness, so clearing a field
// brings its default back. entries start as the four built-in one-entry filters.
struct TFormatLists {
  std::array<std::string, 4> entries{DefaultBitmapEntry, DefaultJpegEntry, DefaultPngEntry, DefaultTiffEntry};
  std::string openFilter;
  std::string saveFilter;
  std::string transparencyPatterns;
  std::string hdrPatterns;
  std::string defaultExtension = DefaultSaveExtension;
};

// One shared record, created on the first call and kept for the rest of the process.
TFormatLists& Lists() {
  static TFormatLists lists;
  return lists;
}

// The library format of each standard entry.
constexpr std::array<int, 4> EntryFormats{FIF_BMP, FIF_JPEG, FIF_PNG, FIF_TIFF};

// Joins the four one-entry filters in list order, so Bitmap is entry 1, JPEG 2, PNG 3 and TIFF 4
// of any filter that starts with them.
std::string FourEntries() {
  const auto& e = Lists().entries;
  return e[feBitmap] + "|" + e[feJpeg] + "|" + e[fePng] + "|" + e[feTiff];
}

// The pattern field of a one-entry filter.
std::string EntryPatterns(int index) {
  // For "JPEG|*.jpg;*.jpeg;*.jpe" this gives "*.jpg;*.jpeg;*.jpe"; an entry without "|" gives no
  // patterns.
  const std::vector<std::string> fields = SplitFilterText(Lists().entries[index], '|');
  return fields.size() > 1 ? fields[1] : std::string();
}

// current comes from the getter, so appending while the stored text is empty extends the default
// list rather than starting from nothing.
void SetText(std::string& value, const std::string& current, const std::string& text, bool replace, char separator) {
  value = replace ? text : current + separator + text;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool AnyPatternStartsWith(const std::string& patterns, const std::string& start) {
  for (const std::string& pattern : SplitFilterText(patterns, ';'))
    if (StartsWith(pattern, start)) return true;
  return false;
}

}  // namespace

bool StartImageLibrary(const std::string& name) {
  if (!LoadImageLibrary(name)) return false;
  TFormatLists& lists = Lists();
  lists.openFilter = AllFormatsFilter() + "|" + ModernOpenEntries();
  // The standard entries take the library's own description and patterns, in the order of
  // EntryFormats.
  for (int i = 0; i < 4; ++i) lists.entries[i] = FormatFilter(EntryFormats[i]);
  lists.hdrPatterns = FormatPatterns(FIF_HDR) + ";" + FormatPatterns(FIF_EXR);
  return true;
}

// Clears openFilter, saveFilter and transparencyPatterns so that their getters fall back to the
// defaults; entries and hdrPatterns keep the texts the library gave them.
void StopImageLibrary() {
  if (!IsImageLibraryLoaded()) return;
  UnloadImageLibrary();
  TFormatLists& lists = Lists();
  lists.openFilter.clear();
  lists.saveFilter.clear();
  lists.transparencyPatterns.clear();
  lists.defaultExtension = DefaultSaveExtension;
}

std::string OpenFilter(bool withAll) {
  const std::string& filter = Lists().openFilter;
  const std::string list = filter.empty() ? FourEntries() + "|" + ModernOpenEntries() : filter;
  // The all-images entry goes first, which moves every other entry of the list up by one number.
  return withAll ? std::string(Text(txAllImages)) + "|*.*|" + list : list;
}

std::string SaveFilter() {
  const std::string& filter = Lists().saveFilter;
  return filter.empty() ? FourEntries() + "|" + ModernSaveEntries() : filter;
}

std::string TransparencyPatterns() {
  const std::string& patterns = Lists().transparencyPatterns;
  return patterns.empty() ? std::string(DefaultTransparencyPatterns) + ";" + ModernSavePatterns() : patterns;
}

std::string HdrPatterns() { return Lists().hdrPatterns; }

std::string DefaultExtension() { return Lists().defaultExtension; }

void SetOpenFilter(const std::string& text, bool replace) {
  SetText(Lists().openFilter, OpenFilter(false), text, replace, '|');
}

void SetSaveFilter(const std::string& text, bool replace) {
  SetText(Lists().saveFilter, SaveFilter(), text, replace, '|');
}

void SetTransparencyPatterns(const std::string& text, bool replace) {
  SetText(Lists().transparencyPatterns, TransparencyPatterns(), text, replace, ';');
}

void SetFilterEntry(int index, const std::string& text) {
  if (index >= 0 && index < 4) Lists().entries[index] = text;
}

void SetDefaultExtension(const std::string& text) {
  if (StartsWith(text, ".")) Lists().defaultExtension = text;
}

void PrepareSaveFilters(bool hdr) {
  if (!IsImageLibraryLoaded()) return;
  TFormatLists& lists = Lists();
  const std::string floatFormats = FormatFilter(FIF_EXR) + "|" + FormatFilter(FIF_HDR);
  // JPEG XL holds floats too; AVIF only 8-bit values.
  if (hdr) {
    // A high-dynamic-range picture is offered EXR, HDR and JPEG XL only, and ".exr" becomes the
    // default extension.
    lists.saveFilter = floatFormats + "|" + ModernEntry(FIF_JXL);
    lists.transparencyPatterns = FormatPatterns(FIF_EXR) + ";*.jxl";
    lists.defaultExtension = ".exr";
  } else {
    // The float formats come after the four entries and the modern ones, so the four entries keep
    // the numbers 1 to 4.
    lists.saveFilter = FourEntries() + "|" + ModernSaveEntries() + "|" + floatFormats;
    lists.transparencyPatterns =
        "*.png;" + FormatPatterns(FIF_EXR) + ";" + FormatPatterns(FIF_TIFF) + ";" + ModernSavePatterns();
    lists.defaultExtension = ".png";
  }
}

std::vector<std::string> SplitFilterText(const std::string& text, char separator) {
  // Starts with one empty field, so empty text gives one empty field and "a|" gives "a" and "".
  // Quote characters stay in the field: A|"x|y"|B splits into A, "x|y" with its quotes, and B.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// Pattern lists sit at the odd field indexes, entry n at field 2n-1. Example: ".png" against
// "Bitmap|*.bmp|PNG|*.png" looks for "*.png", misses field 1, matches field 3 and returns 3/2+1 =
// 2.
int FilterIndexOf(const std::string& extension, const std::string& filter) {
  const std::string start = StartsWith(extension, "*") ? extension : "*" + extension;
  const std::vector<std::string> fields = SplitFilterText(filter, '|');
  for (std::size_t i = 1; i < fields.size(); i += 2)
    if (AnyPatternStartsWith(fields[i], start)) return int(i / 2) + 1;
  return 0;
}

bool ExtensionInPatterns(const std::string& fileName, const std::string& patterns) {
  return AnyPatternStartsWith(patterns, "*" + LowerCase(FileExtension(fileName)));
}

// An empty name is no file, although "*" alone begins every pattern. The content counts by its
// signature alone: the library's own check would run its decoders' code in this process.
bool CanOpenFile(const std::string& fileName) {
  if (fileName.empty()) return false;
  if (IsImageLibraryLoaded()) {
    // The signature decides first. A modern codec format is accepted at once, and a library format
    // when the library reads it. Without a known signature the library's guess from the name
    // counts, and after that the modern codecs' patterns. Without the library only the extension
    // is matched against the open filter.
    const int format = SignatureFormatOfFile(fileName);
    return !ModernFormatName(format).empty() ||
           CanReadFormat(format != FIF_UNKNOWN ? format : FormatOfName(fileName)) || ExtensionInPatterns(fileName, ModernPatterns());
  }
  return FilterIndexOf(LowerCase(FileExtension(fileName)), OpenFilter(false)) > 0;
}

bool CanSaveFile(const std::string& fileName) {
  return !fileName.empty() && FilterIndexOf(LowerCase(FileExtension(fileName)), SaveFilter()) > 0;
}

std::string OpenablePatterns() {
  if (IsImageLibraryLoaded()) return AllFormatsPatterns() + ";" + ModernPatterns();
  // Without the library, gathers the pattern fields (the odd indexes) of the open filter into one
  // ";"-separated list.
  const std::vector<std::string> fields = SplitFilterText(OpenFilter(false), '|');
  std::string patterns;
  for (std::size_t i = 1; i < fields.size(); i += 2) patterns += (patterns.empty() ? "" : ";") + fields[i];
  return patterns;
}

bool CanKeepTransparency(const std::string& fileName) {
  // With the library loaded every name answers true; otherwise the extension must match the
  // transparency patterns.
  return IsImageLibraryLoaded() || ExtensionInPatterns(fileName, TransparencyPatterns());
}

int FormatOfExtension(const std::string& fileName) {
  // The standard entries are tried in the order Bitmap, PNG, JPEG, TIFF with their current
  // patterns, then the modern save formats. Only with the library loaded do HDR, EXR and the
  // library's name rule get a turn.
  for (const int entry : {feBitmap, fePng, feJpeg, feTiff})
    if (ExtensionInPatterns(fileName, EntryPatterns(entry))) return EntryFormats[entry];
  for (const auto& [format, patterns] : ModernSaveFormats())
    if (ExtensionInPatterns(fileName, patterns)) return format;
  if (!IsImageLibraryLoaded()) return FIF_UNKNOWN;
  for (const int format : {FIF_HDR, FIF_EXR})
    if (ExtensionInPatterns(fileName, FormatPatterns(format))) return format;
  return FormatOfName(fileName);
}

bool IsHdrName(const std::string& fileName) {
  return IsImageLibraryLoaded() && ExtensionInPatterns(fileName, Lists().hdrPatterns);
}

std::string NameForRange(const std::string& name, bool hdr) {
  return ChangeFileExtension(name, hdr && IsImageLibraryLoaded() ? ".exr" : ".png");
}

std::string SaveNameForFilter(const std::string& fileName, const std::string& filter, int filterIndex) {
  // The extension is compared as written, not lower-cased.
  if (FilterIndexOf(FileExtension(fileName), filter) > 0) return fileName;
  const std::vector<std::string> fields = SplitFilterText(filter, '|');
  // Example: "pic.txt" with "PNG|*.png|JPEG|*.jpg;*.jpeg" and filterIndex 2 reads field 3, takes
  // "*.jpg" and returns "pic.jpg". An index below 1 or past the last entry keeps the name.
  const std::size_t patternField = std::size_t(filterIndex) * 2 - 1;
  if (filterIndex < 1 || patternField >= fields.size()) return fileName;
  const std::string firstPattern = SplitFilterText(fields[patternField], ';').front();
  return ChangeFileExtension(fileName, StartsWith(firstPattern, "*") ? firstPattern.substr(1) : firstPattern);
}
