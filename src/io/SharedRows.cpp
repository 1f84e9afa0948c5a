#include "io/SharedRows.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

std::size_t BlockBytes(std::uint16_t width, std::uint16_t height) {
  return std::size_t(width) * height * sizeof(THdrPixel);
}

// MAP_POPULATE takes the pages in one pass instead of one fault at a time on first use.
std::shared_ptr<TRowStorage> MapRows(int fd, std::uint16_t width, std::uint16_t height, int extraFlags) {
  const std::size_t bytes = BlockBytes(width, height);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | extraFlags, fd, 0);
  if (block == MAP_FAILED) return nullptr;
  return std::make_shared<TRowStorage>(width, height, static_cast<THdrPixel*>(block),
                                       [bytes](THdrPixel* b) { munmap(b, bytes); });
}

}  // namespace

int CreatePixelFile() { return memfd_create("quintavelio-pixels", MFD_CLOEXEC); }

std::shared_ptr<TRowStorage> MapNewRows(int fd, std::uint16_t width, std::uint16_t height) {
  if (ftruncate(fd, off_t(BlockBytes(width, height))) != 0) return nullptr;
  return MapRows(fd, width, height, MAP_POPULATE);
}

std::shared_ptr<TRowStorage> MapWrittenRows(int fd, std::uint16_t width, std::uint16_t height) {
  struct stat file;
  if (fstat(fd, &file) != 0 || std::size_t(file.st_size) < BlockBytes(width, height)) return nullptr;
  return MapRows(fd, width, height, MAP_POPULATE);
}
