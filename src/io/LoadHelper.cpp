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
#include "io/DecoderSandbox.h"
#include "io/FreeHdr.h"
#include "io/ImageSource.h"
#include "io/LoadRecord.h"
#include "io/PictureDecode.h"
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

#ifdef QM_ADDRESS_SANITIZER
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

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

// The walls go up once the file is open and everything that reads files of its own (the
// library, the toolkit's reader plugins, OpenEXR's threads) is in place.
void EnterSandboxFor(const TImageSource& source) {
  if (HelperSandboxWorks())
    EnterDecoderSandbox({source.Descriptor(), HelperPixelFd, HelperRecordFd}, {HelperPixelFd, HelperRecordFd});
}

}  // namespace

bool HelperMemoryLimitWorks() { return !AddressSanitizer; }

// The sanitizer's runtime makes system calls of its own (around threads and large
// allocations) that the filter refuses: its builds decode without the walls.
bool HelperSandboxWorks() { return !AddressSanitizer; }

bool IsLoadHelperMode(int argc, char* argv[]) { return argc >= 2 && std::strcmp(argv[1], LoadHelperSwitch) == 0; }

void RunLoadHelper(int argc, char* argv[]) {
  if (argc != 6) _exit(heWrongArguments);
  LimitHelper(std::atoll(argv[4]));
  std::set_new_handler([] { _exit(heOutOfMemory); });
  const std::string library = argv[2];
  if (library.empty())
    LoadToolkitReaders();
  else if (!LoadImageLibrary(library))
    _exit(heDecodeFailed);
  // Only here: a process that forks after OpenEXR has started its threads leaves a child
  // whose codec waits for threads it does not have, and the helper never forks.
  SetExrThreads(WorkerThreads());
  const TImageSource source(argv[3]);
  if (!source.IsOpen()) _exit(heDecodeFailed);
  if (std::strcmp(argv[5], HelperWallsOn) == 0) EnterSandboxFor(source);
  TLoadRecord record;
  TDecodedPicture decoded;
  if (!DecodePicture(source, record.Info, decoded)) _exit(heDecodeFailed);
  if (!WriteRows(HelperPixelFd, decoded.rows)) _exit(heOutOfMemory);
  record.Width = decoded.rows.Width;
  record.Height = std::uint16_t(decoded.rows.Height());
  record.Kind = decoded.rows.Kind;
  _exit(WriteAll(HelperRecordFd, EncodeLoadRecord(record)) ? 0 : heDecodeFailed);
}
