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

#include "io/FreeHdr.h"
#include "io/LoadRecord.h"
#include "io/SharedRows.h"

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

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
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
  TLoadRecord record;
  THdrImage image;
  if (!DecodeImageFile(image, argv[3], record.Info)) _exit(heDecodeFailed);
  if (!WriteRows(HelperPixelFd, image)) _exit(heOutOfMemory);
  record.Width = image.Width();
  record.Height = image.Height();
  _exit(WriteAll(HelperRecordFd, EncodeLoadRecord(record)) ? 0 : heDecodeFailed);
}
