#include "io/SharedRows.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

std::size_t BlockBytes(std::uint16_t width, std::uint16_t height) {
  return std::size_t(width) * height * sizeof(THdrPixel);
}

// MAP_POPULATE takes the pages in one pass instead of one fault at a time on first use.
std::shared_ptr<TRowStorage> MapRows(int fd, std::uint16_t width, std::uint16_t height) {
  const std::size_t bytes = BlockBytes(width, height);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (block == MAP_FAILED) return nullptr;
  return std::make_shared<TRowStorage>(width, height, static_cast<THdrPixel*>(block),
                                       [bytes](THdrPixel* b) { munmap(b, bytes); });
}

}  // namespace

int CreatePixelFile() { return memfd_create("quintavelio-pixels", MFD_CLOEXEC); }

bool WriteRows(int fd, const THdrImage& image) {
  const std::size_t rowBytes = std::size_t(image.Width()) * sizeof(THdrPixel);
  for (int y = 0; y < image.Height(); ++y) {
    const auto* row = reinterpret_cast<const char*>(image.Row(y));
    for (std::size_t done = 0; done < rowBytes;) {
      const ssize_t n = pwrite(fd, row + done, rowBytes - done, off_t(y * rowBytes + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += std::size_t(n);
    }
  }
  return true;
}

std::shared_ptr<TRowStorage> MapWrittenRows(int fd, std::uint16_t width, std::uint16_t height) {
  struct stat file;
  if (fstat(fd, &file) != 0 || std::size_t(file.st_size) < BlockBytes(width, height)) return nullptr;
  return MapRows(fd, width, height);
}
