/*
 * Loads the image library at run time with dlopen and binds its functions by name into one shared
 * TFreeImageApi table. Format questions go through that table and get FIF_UNKNOWN or empty text
 * while nothing is loaded. File and source streams reach the library through callback tables whose
 * handle points at a TCheckedFile or a TSourceBuffer. TBmpFree owns one library bitmap and frees
 * it through the library's Unload before it takes another. It also converts resolution between
 * dots per centimetre and the library's dots per metre.
 */
#include "io/FreeHdr.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// handle is non-null exactly while a library is loaded; api holds its functions, all null
// otherwise.
struct TLibraryState {
  void* handle = nullptr;
  std::string name;
  TFreeImageApi api{};
};

TLibraryState& Library() {
  static TLibraryState state;
  return state;
}

template <class F>
bool Bind(void* handle, const char* symbol, F& slot) {
  // dlsym returns an untyped pointer, cast here to the slot's function-pointer type; a missing
  // symbol leaves the slot null and reports false.
  slot = reinterpret_cast<F>(dlsym(handle, symbol));
  return slot != nullptr;
}

// In the library's table order; && stops at the first missing symbol.
bool BindAll(void* h, TFreeImageApi& f) {
// QM_BIND(Load) binds the symbol "FreeImage_Load" to f.Load, so each slot's name is also its
// symbol's suffix.
#define QM_BIND(name) Bind(h, "FreeImage_" #name, f.name)
  return QM_BIND(GetFileType) && QM_BIND(GetFIFFromFilename) && QM_BIND(Load) && QM_BIND(Save) && QM_BIND(GetVersion) &&
         QM_BIND(GetFIFDescription) && QM_BIND(GetFIFExtensionList) && QM_BIND(FIFSupportsReading) &&
         QM_BIND(FIFSupportsWriting) && QM_BIND(FIFSupportsExportType) && QM_BIND(Unload) && QM_BIND(AllocateT) &&
         QM_BIND(IsTransparent) && QM_BIND(GetImageType) && QM_BIND(GetBPP) && QM_BIND(GetWidth) &&
         QM_BIND(GetHeight) && QM_BIND(GetScanLine) && QM_BIND(ConvertTo24Bits) && QM_BIND(ConvertTo32Bits) &&
         QM_BIND(GetDotsPerMeterX) && QM_BIND(GetDotsPerMeterY) && QM_BIND(SetDotsPerMeterX) &&
         QM_BIND(SetDotsPerMeterY) && QM_BIND(GetMetadataCount) && QM_BIND(FindFirstMetadata) &&
         QM_BIND(FindNextMetadata) && QM_BIND(FindCloseMetadata) && QM_BIND(GetTagID) && QM_BIND(GetTagKey) &&
         QM_BIND(GetTagDescription) && QM_BIND(GetTagType) && QM_BIND(GetTagCount) && QM_BIND(GetTagLength) &&
         QM_BIND(GetTagValue) && QM_BIND(TagToString) && QM_BIND(CreateTag) && QM_BIND(DeleteTag) &&
         QM_BIND(SetTagID) && QM_BIND(SetTagKey) && QM_BIND(SetTagDescription) && QM_BIND(SetTagType) &&
         QM_BIND(SetTagCount) && QM_BIND(SetTagLength) && QM_BIND(SetTagValue) && QM_BIND(GetMetadata) &&
         QM_BIND(SetMetadata) && QM_BIND(SaveToHandle) && QM_BIND(GetFileTypeFromHandle) && QM_BIND(LoadFromHandle);
#undef QM_BIND
}

void BindOptional(void* h, TFreeImageApi& f) {
  // These two symbols may be missing; their slots then stay null, and IccProfile and SetIccProfile
  // do nothing.
  Bind(h, "FreeImage_GetICCProfile", f.GetICCProfile);
  Bind(h, "FreeImage_CreateICCProfile", f.CreateICCProfile);
}

std::string TextOrEmpty(const char* text) { return text ? text : std::string(); }

// The library's unsigned dots per metre for a value in dots per centimetre.
unsigned DotsPerMeter(float dotsPerCm) {
  // 28.35 dots per centimetre gives 2835. NaN, zero and negative values give 0, and values beyond
  // the unsigned range give its maximum.
  const double value = std::nearbyint(double(dotsPerCm) * 100);
  if (!(value > 0)) return 0;
  if (value >= double(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
  return unsigned(value);
}

// A file written through the library's stream interface that remembers any failed write.
struct TCheckedFile {
  std::FILE* file;
  bool failed = false;
};

unsigned ReadChecked(void* buffer, unsigned size, unsigned count, void* handle) {
  return unsigned(std::fread(buffer, size, count, static_cast<TCheckedFile*>(handle)->file));
}

unsigned WriteChecked(void* buffer, unsigned size, unsigned count, void* handle) {
  auto* checked = static_cast<TCheckedFile*>(handle);
  const std::size_t written = std::fwrite(buffer, size, count, checked->file);
  // A short write marks the file as failed, so Save reports failure even when the library reports
  // success.
  if (written != count) checked->failed = true;
  return unsigned(written);
}

int SeekChecked(void* handle, long offset, int origin) {
  return std::fseek(static_cast<TCheckedFile*>(handle)->file, offset, origin);
}

long TellChecked(void* handle) { return std::ftell(static_cast<TCheckedFile*>(handle)->file); }

// The library's reading callbacks over a source; a handle is its TSourceBuffer.
unsigned ReadSource(void* buffer, unsigned size, unsigned count, void* handle) {
  // A zero item size returns at once, which keeps the division below away from zero. size * count
  // bytes are read and whole items reported: size 4 and count 3 with 10 bytes left read 10 and
  // return 2.
  if (size == 0) return 0;
  const std::streamsize n =
      static_cast<TSourceBuffer*>(handle)->sgetn(static_cast<char*>(buffer), std::streamsize(size) * count);
  return unsigned(n / size);
}

// Sources are only read, so every write reports zero items.
unsigned WriteNothing(void*, unsigned, unsigned, void*) { return 0; }

int SeekSource(void* handle, long offset, int origin) {
  // Every origin other than SEEK_SET and SEEK_CUR counts as the end. The result is 0 on success
  // and -1 on failure, as with fseek.
  const auto way = origin == SEEK_SET   ? std::ios_base::beg
                   : origin == SEEK_CUR ? std::ios_base::cur
                                        : std::ios_base::end;
  return static_cast<TSourceBuffer*>(handle)->pubseekoff(offset, way, std::ios_base::in) < 0 ? -1 : 0;
}

long TellSource(void* handle) {
  return long(static_cast<TSourceBuffer*>(handle)->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

// Shared by every source call; the state of each read lives in the TSourceBuffer passed as the
// handle.
TFiIo SourceIo{ReadSource, WriteNothing, SeekSource, TellSource};

}  // namespace

bool LoadImageLibrary(const std::string& name) {
  // Any loaded library is released first, so at most one is loaded at a time.
  UnloadImageLibrary();
  TLibraryState& lib = Library();
  // Kept mapped after closing: the library registers callbacks in libraries it shares with the
  // toolkit (libtiff's tag extender), which would otherwise point into unmapped code.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // With RTLD_NOW every symbol is resolved at load, and with RTLD_LOCAL the library's symbols are
  // kept out of the global namespace.
  if (!handle) return false;
  // A partial binding is thrown away whole, and handle and name stay unset, so
  // IsImageLibraryLoaded stays false.
  if (!BindAll(handle, lib.api)) {
    dlclose(handle);
    lib.api = {};
    return false;
  }
  BindOptional(handle, lib.api);
  lib.handle = handle;
  lib.name = name;
  return true;
}

void UnloadImageLibrary() {
  TLibraryState& lib = Library();
  if (!lib.handle) return;
  dlclose(lib.handle);
  // Resetting the record nulls every function slot and empties the name.
  lib = {};
}

bool IsImageLibraryLoaded() { return Library().handle != nullptr; }

const std::string& ImageLibraryName() { return Library().name; }

const TFreeImageApi& FreeImage() { return Library().api; }

std::string ImageLibraryVersion() { return IsImageLibraryLoaded() ? TextOrEmpty(FreeImage().GetVersion()) : ""; }

int FormatOfFile(const std::string& fileName) {
  if (!IsImageLibraryLoaded()) return FIF_UNKNOWN;
  // The library judges the content first; an unknown result falls back to the name.
  const int format = FreeImage().GetFileType(fileName.c_str(), 0);
  return format != FIF_UNKNOWN ? format : FormatOfName(fileName);
}

int FormatOfSource(const TImageSource& source) {
  if (!IsImageLibraryLoaded()) return FIF_UNKNOWN;
  TSourceBuffer buffer(source);
  // An unopened source skips the content check and is judged by its name.
  const int format = source.IsOpen() ? FreeImage().GetFileTypeFromHandle(&SourceIo, &buffer, 0) : FIF_UNKNOWN;
  return format != FIF_UNKNOWN ? format : FormatOfName(source.Name());
}

int FormatOfName(const std::string& fileName) {
  return IsImageLibraryLoaded() ? FreeImage().GetFIFFromFilename(fileName.c_str()) : FIF_UNKNOWN;
}

bool CanReadFormat(int format) {
  return IsImageLibraryLoaded() && format != FIF_UNKNOWN && FreeImage().FIFSupportsReading(format);
}

std::string FormatDescription(int format) {
  return IsImageLibraryLoaded() ? TextOrEmpty(FreeImage().GetFIFDescription(format)) : "";
}

std::string FormatPatterns(int format) {
  // A library list such as "jpg,jpeg" becomes "*.jpg;*.jpeg"; with no library or no list the
  // result is "*." alone.
  std::string patterns = "*.";
  const char* list = IsImageLibraryLoaded() ? FreeImage().GetFIFExtensionList(format) : nullptr;
  for (const char* c = list; c && *c; ++c) {
    if (*c == ',')
      patterns += ";*.";
    else
      patterns += *c;
  }
  return patterns;
}

std::string FormatFilter(int format) { return FormatDescription(format) + "|" + FormatPatterns(format); }

std::string AllFormatsFilter() {
  std::string filter = FormatFilter(0);
  // One entry per library format number, from 0 through LastLibraryFormat.
  for (int format = 1; format <= LastLibraryFormat; ++format) filter += "|" + FormatFilter(format);
  return filter;
}

std::string AllFormatsPatterns() {
  std::string patterns = FormatPatterns(0);
  for (int format = 1; format <= LastLibraryFormat; ++format) patterns += ";" + FormatPatterns(format);
  return patterns;
}

TBmpFree::TBmpFree(int imageType, int width, int height, int bitsPerPixel) {
  // A non-positive size or depth allocates nothing.
  if (width > 0 && height > 0 && bitsPerPixel > 0) Allocate(imageType, width, height, bitsPerPixel);
}

TBmpFree& TBmpFree::operator=(TBmpFree&& other) noexcept {
  // A self-move changes nothing. Otherwise the own bitmap is freed, the other's is taken, and the
  // other is left empty so that only one object frees it.
  if (this != &other) {
    Release();
    bitmap = other.bitmap;
    other.bitmap = nullptr;
  }
  return *this;
}

void TBmpFree::Release() {
  // A bitmap that outlived the library cannot be freed any more; it is only forgotten.
  if (bitmap && IsImageLibraryLoaded()) FreeImage().Unload(bitmap);
  bitmap = nullptr;
}

bool TBmpFree::Allocate(int imageType, int width, int height, int bitsPerPixel) {
  // Releasing first means a failed allocation leaves the object empty rather than holding the old
  // bitmap.
  Release();
  if (IsImageLibraryLoaded()) bitmap = FreeImage().AllocateT(imageType, width, height, bitsPerPixel, 0, 0, 0);
  return IsAllocated();
}

bool TBmpFree::Replace(TFiBitmap* newBitmap) {
  // A null bitmap, such as a failed conversion, keeps the current one; otherwise the old bitmap is
  // freed and the new one owned. So ConvertTo24 and ConvertTo32 leave the picture unchanged on
  // failure.
  if (!newBitmap) return false;
  Release();
  bitmap = newBitmap;
  return true;
}

bool TBmpFree::Load(int format, const std::string& fileName, int flags) {
  // A failed load leaves the object empty, since the previous bitmap is already released.
  Release();
  if (IsImageLibraryLoaded()) bitmap = FreeImage().Load(format, fileName.c_str(), flags);
  return IsAllocated();
}

bool TBmpFree::Load(int format, const TImageSource& source, int flags) {
  Release();
  if (!IsImageLibraryLoaded() || !source.IsOpen()) return false;
  TSourceBuffer buffer(source);
  bitmap = FreeImage().LoadFromHandle(format, &SourceIo, &buffer, flags);
  return IsAllocated();
}

bool TBmpFree::Save(int format, const std::string& fileName, int flags) const {
  if (!bitmap) return false;
  TCheckedFile checked{std::fopen(fileName.c_str(), "w+be")};
  if (!checked.file) return false;
  TFiIo io{ReadChecked, WriteChecked, SeekChecked, TellChecked};
  const bool saved = FreeImage().SaveToHandle(format, bitmap, &io, &checked, flags);
  const bool closed = std::fclose(checked.file) == 0;
  // Success needs the library's report, a successful close (which flushes buffered data) and no
  // short write.
  return saved && closed && !checked.failed;
}

bool TBmpFree::IsTransparent() const { return FreeImage().IsTransparent(bitmap); }
int TBmpFree::ImageType() const { return FreeImage().GetImageType(bitmap); }
unsigned TBmpFree::BitsPerPixel() const { return FreeImage().GetBPP(bitmap); }
unsigned TBmpFree::Width() const { return FreeImage().GetWidth(bitmap); }
unsigned TBmpFree::Height() const { return FreeImage().GetHeight(bitmap); }

std::uint8_t* TBmpFree::ScanLine(int y) const {
  // Rows outside 0 to Height() - 1 give nullptr instead of reaching the library.
  if (y < 0 || unsigned(y) >= Height()) return nullptr;
  return FreeImage().GetScanLine(bitmap, y);
}

// 2835 dots per metre divided by 100 gives 28.35 dots per centimetre.
float TBmpFree::DotsPerCmX() const { return float(FreeImage().GetDotsPerMeterX(bitmap) / 100.0); }
float TBmpFree::DotsPerCmY() const { return float(FreeImage().GetDotsPerMeterY(bitmap) / 100.0); }
void TBmpFree::SetDotsPerCmX(float value) { FreeImage().SetDotsPerMeterX(bitmap, DotsPerMeter(value)); }
void TBmpFree::SetDotsPerCmY(float value) { FreeImage().SetDotsPerMeterY(bitmap, DotsPerMeter(value)); }

bool TBmpFree::ConvertTo24() { return Replace(FreeImage().ConvertTo24Bits(bitmap)); }
bool TBmpFree::ConvertTo32() { return Replace(FreeImage().ConvertTo32Bits(bitmap)); }

std::vector<std::uint8_t> TBmpFree::IccProfile() const {
  // Copies the profile bytes out of the bitmap; the result is empty when the optional function,
  // the bitmap or the profile is missing.
  if (!bitmap || !IsImageLibraryLoaded() || !FreeImage().GetICCProfile) return {};
  const TFiIccProfile* profile = FreeImage().GetICCProfile(bitmap);
  if (!profile || !profile->data || profile->size == 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(profile->data);
  return {bytes, bytes + profile->size};
}

void TBmpFree::SetIccProfile(const std::vector<std::uint8_t>& profile) {
  // An empty profile does nothing. The const_cast fits the library call, which takes a non-const
  // pointer.
  if (!bitmap || profile.empty() || !IsImageLibraryLoaded() || !FreeImage().CreateICCProfile) return;
  FreeImage().CreateICCProfile(bitmap, const_cast<std::uint8_t*>(profile.data()), long(profile.size()));
}
