// A stand-in for the image library whose every entry point exists and whose load misbehaves
// as the environment variable QM_TRAP_LOAD says: "loop" never returns, "allocate" asks for
// memory without end, "crash" aborts, anything else refuses the file; each first chatters
// on standard error, as real decoders do. Every file is taken
// for OpenEXR; the format lists are those of the real library's common formats.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

namespace {

const char* ExtensionList(int format) {
  switch (format) {
    case 0: return "bmp";
    case 2: return "jpg,jpeg,jpe";
    case 13: return "png";
    case 18: return "tif,tiff";
    case 26: return "hdr";
    case 29: return "exr";
    default: return "";
  }
}

[[noreturn]] void AllocateWithoutEnd() {
  std::vector<char*> blocks;
  while (true) blocks.push_back(new char[std::size_t(1) << 30]);
}

}  // namespace

extern "C" {

int FreeImage_GetFileType(const char*, int) { return 29; }
int FreeImage_GetFIFFromFilename(const char*) { return 29; }
void* FreeImage_Load(int, const char*, int) {
  std::fputs("trap decoder chatter\n", stderr);
  const char* mode = std::getenv("QM_TRAP_LOAD");
  const std::string_view what = mode ? mode : "";
  volatile bool forever = true;
  if (what == "loop")
    while (forever) {
    }
  if (what == "allocate") AllocateWithoutEnd();
  if (what == "crash") std::abort();
  return nullptr;
}
int FreeImage_Save(int, void*, const char*, int) { return 0; }
const char* FreeImage_GetVersion() { return "trap"; }
const char* FreeImage_GetFIFDescription(int) { return "Trap"; }
const char* FreeImage_GetFIFExtensionList(int format) { return ExtensionList(format); }
int FreeImage_FIFSupportsReading(int format) { return *ExtensionList(format) != 0; }

#define TRAP(name) \
  int FreeImage_##name() { return 0; }
TRAP(FIFSupportsWriting)
TRAP(FIFSupportsExportType)
TRAP(Unload)
TRAP(AllocateT)
TRAP(IsTransparent)
TRAP(GetImageType)
TRAP(GetBPP)
TRAP(GetWidth)
TRAP(GetHeight)
TRAP(GetScanLine)
TRAP(ConvertTo24Bits)
TRAP(ConvertTo32Bits)
TRAP(GetDotsPerMeterX)
TRAP(GetDotsPerMeterY)
TRAP(SetDotsPerMeterX)
TRAP(SetDotsPerMeterY)
TRAP(GetMetadataCount)
TRAP(FindFirstMetadata)
TRAP(FindNextMetadata)
TRAP(FindCloseMetadata)
TRAP(GetTagID)
TRAP(GetTagKey)
TRAP(GetTagDescription)
TRAP(GetTagType)
TRAP(GetTagCount)
TRAP(GetTagLength)
TRAP(GetTagValue)
TRAP(TagToString)
TRAP(CreateTag)
TRAP(DeleteTag)
TRAP(SetTagID)
TRAP(SetTagKey)
TRAP(SetTagDescription)
TRAP(SetTagType)
TRAP(SetTagCount)
TRAP(SetTagLength)
TRAP(SetTagValue)
TRAP(GetMetadata)
TRAP(SetMetadata)
TRAP(SaveToHandle)
}
