#include "io/LoadHelper.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "io/CodecThreads.h"
#include "io/FreeHdr.h"
#include "io/LibraryCodec.h"
#include "io/LoadRecord.h"
#include "io/ModernCodec.h"
#include "io/SafeFile.h"
#include "io/SharedRows.h"
#include "io/ToolkitCodec.h"
#include "process/WorkerPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// A crashing decoder leaves no core file, and a helper whose parent has gone does not live on.
// The pixel file is memory, which a file-size limit meant for the disk must not cut short.
void LimitHelper(long long memoryBytes) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  rlimit fileSize{};
  if (getrlimit(RLIMIT_FSIZE, &fileSize) == 0) {
    fileSize.rlim_cur = fileSize.rlim_max;
    setrlimit(RLIMIT_FSIZE, &fileSize);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  if (HelperMemoryLimitWorks() && memoryBytes > 0) {
    const rlimit memory{rlim_t(memoryBytes), rlim_t(memoryBytes)};
    setrlimit(RLIMIT_AS, &memory);
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// The picture as its decoder delivered it: the library's bitmap, or the toolkit's pixels.
struct TDecoded {
  TBmpFree bitmap;
  THdrImage pixels;
  TSampleRows rows;
};

// As DecodeImageFile, short of the conversion to float pixels, which the program does.
bool Decode(const std::string& fileName, TImageFileInfo& info, TDecoded& decoded) {
  try {
    // Their depths and transfer functions are worked out in the decoders: they hand over pixels.
    if (ModernFormatOfFile(fileName) != FIF_UNKNOWN) {
      if (!LoadModernFile(decoded.pixels, fileName, info, FreshRows)) return false;
      decoded.rows = PixelRowsOf(decoded.pixels);
    } else if (!IsImageLibraryLoaded()) {
      if (!LoadWithToolkit(decoded.pixels, fileName, info)) return false;
      decoded.rows = PixelRowsOf(decoded.pixels);
    } else {
      if (!ReadWithLibrary(fileName, info, decoded.bitmap)) return false;
      decoded.rows = SampleRowsOf(decoded.bitmap);
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool HelperMemoryLimitWorks() {
#ifdef QM_ADDRESS_SANITIZER
  return false;
#else
  return true;
#endif
}

bool IsLoadHelperMode(int argc, char* argv[]) { return argc >= 2 && std::strcmp(argv[1], LoadHelperSwitch) == 0; }

void RunLoadHelper(int argc, char* argv[]) {
  if (argc != 5) _exit(heWrongArguments);
  LimitHelper(std::atoll(argv[4]));
  std::set_new_handler([] { _exit(heOutOfMemory); });
  const std::string library = argv[2];
  if (!library.empty() && !LoadImageLibrary(library)) _exit(heDecodeFailed);
  // Only here: a process that forks after OpenEXR has started its threads leaves a child
  // whose codec waits for threads it does not have, and the helper never forks.
  SetExrThreads(WorkerThreads());
  TLoadRecord record;
  TDecoded decoded;
  if (!Decode(argv[3], record.Info, decoded)) _exit(heDecodeFailed);
  if (!WriteRows(HelperPixelFd, decoded.rows)) _exit(heOutOfMemory);
  record.Width = decoded.rows.Width;
  record.Height = std::uint16_t(decoded.rows.Height());
  record.Kind = decoded.rows.Kind;
  _exit(WriteAll(HelperRecordFd, EncodeLoadRecord(record)) ? 0 : heDecodeFailed);
}
