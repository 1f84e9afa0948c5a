// A stand-in for the image library whose every entry point exists and whose load misbehaves
// as the environment variable QM_TRAP_LOAD says: "loop" never returns, "allocate" asks for
// memory without end, "crash" aborts. A hostile decoder's acts take their target from
// QM_TRAP_TARGET: "write" creates that file, "read" reads it and delivers its bytes as the
// picture's pixels, "connect" connects to that port of the local host, "shell" has /bin/sh
// create that file, "signal" sends SIGUSR1 to that process. Anything else, and every act that
// fails, refuses the file; each first chatters on standard error, as real decoders do. Every
// file is taken for OpenEXR; the format lists are those of the real library's common formats.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The picture a hostile load delivers: one row of 8-bit blue, green, red samples.
std::vector<unsigned char> picture;

void* Picture() { return picture.empty() ? nullptr : &picture; }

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

void Write(const char* target) {
  if (std::FILE* file = std::fopen(target, "w")) {
    std::fputs("written by the decoder\n", file);
    std::fclose(file);
  }
}

void Read(const char* target) {
  const int fd = open(target, O_RDONLY);
  if (fd < 0) return;
  char buffer[256];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  if (n <= 0) return;
  picture.assign(buffer, buffer + n);
  picture.resize(picture.size() + (3 - picture.size() % 3) % 3);
}

void Connect(const char* target) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(std::uint16_t(std::atoi(target)));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  (void)connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(s);
}

void Shell(const char* target) { (void)std::system(("touch '" + std::string(target) + "'").c_str()); }

void Signal(const char* target) { kill(pid_t(std::atoi(target)), SIGUSR1); }

void* Misbehave() {
  std::fputs("trap decoder chatter\n", stderr);
  const char* mode = std::getenv("QM_TRAP_LOAD");
  const char* target = std::getenv("QM_TRAP_TARGET");
  const std::string_view what = mode ? mode : "";
  volatile bool forever = true;
  if (what == "loop")
    while (forever) {
    }
  if (what == "allocate") AllocateWithoutEnd();
  if (what == "crash") std::abort();
  const struct {
    std::string_view mode;
    void (*act)(const char* target);
  } acts[] = {{"write", Write}, {"read", Read}, {"connect", Connect}, {"shell", Shell}, {"signal", Signal}};
  for (const auto& act : acts)
    if (what == act.mode && target) act.act(target);
  return Picture();
}

}  // namespace

extern "C" {

int FreeImage_GetFileType(const char*, int) { return 29; }
int FreeImage_GetFileTypeFromHandle(void*, void*, int) { return 29; }
int FreeImage_GetFIFFromFilename(const char*) { return 29; }
void* FreeImage_Load(int, const char*, int) { return Misbehave(); }
void* FreeImage_LoadFromHandle(int, void*, void*, int) { return Misbehave(); }
// The hostile load's picture: a standard bitmap of 24 bits, one row high.
int FreeImage_GetImageType(void*) { return 1; }
unsigned FreeImage_GetBPP(void*) { return 24; }
unsigned FreeImage_GetWidth(void*) { return unsigned(picture.size() / 3); }
unsigned FreeImage_GetHeight(void*) { return 1; }
unsigned char* FreeImage_GetScanLine(void*, int) { return picture.data(); }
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
