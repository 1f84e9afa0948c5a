/*
 * Passes a picture's sample rows through an anonymous memory file. WriteRows stores them packed at
 * fixed offsets. ReadWrittenRows maps the same file and rebuilds the rows at those offsets, then
 * either adopts the mapped pages as the picture's pixels or converts them into new rows.
 */
#include "io/SharedRows.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

// The file's pages, unmapped when the last holder lets go.
using TMapping = std::shared_ptr<std::uint8_t>;

// MAP_POPULATE takes the pages in one pass instead of one fault at a time on first use.
TMapping MapFile(int fd, std::size_t bytes) {
  struct stat file;
  // A file shorter than the picture is refused, since touching mapped pages beyond the file's end
  // would fault.
  if (fstat(fd, &file) != 0 || std::size_t(file.st_size) < bytes) return nullptr;
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (block == MAP_FAILED) return nullptr;
  return TMapping(static_cast<std::uint8_t*>(block), [bytes](std::uint8_t* b) { munmap(b, bytes); });
}

TSampleRows RowsIn(std::uint8_t* block, TSampleKind kind, std::uint16_t width, std::uint16_t height) {
  TSampleRows rows{kind, width, std::vector<std::uint8_t*>(height)};
  // Row y starts at y times the packed row size, the same offsets WriteRows used.
  for (std::size_t y = 0; y < height; ++y) rows.Rows[y] = block + y * width * SampleBytes(kind);
  return rows;
}

}  // namespace

int CreatePixelFile() { return memfd_create("quintavelio-pixels", MFD_CLOEXEC); }

bool WriteRows(int fd, const TSampleRows& samples) {
  const std::size_t rowBytes = samples.Width * SampleBytes(samples.Kind);
  for (int y = 0; y < samples.Height(); ++y) {
    const auto* row = reinterpret_cast<const char*>(samples.Rows[y]);
    for (std::size_t done = 0; done < rowBytes;) {
      // pwrite at an absolute offset ignores the descriptor's position; a return of 0 counts as a
      // failure, so a file that takes no more bytes cannot loop forever.
      const ssize_t n = pwrite(fd, row + done, rowBytes - done, off_t(y * rowBytes + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += std::size_t(n);
    }
  }
  return true;
}

bool ReadWrittenRows(int fd, TSampleKind kind, std::uint16_t width, std::uint16_t height, THdrImage& image) {
  const TMapping mapping = MapFile(fd, std::size_t(width) * height * SampleBytes(kind));
  if (!mapping) return false;
  const TSampleRows samples = RowsIn(mapping.get(), kind, width, height);
  THdrImage picture;
  if (SampleBytes(kind) == sizeof(THdrPixel)) {
    auto* block = reinterpret_cast<THdrPixel*>(mapping.get());
    // The empty deleter holds a copy of mapping, which keeps the pages mapped as long as the row
    // storage lives; a kind other than Pixels is then converted in place on those pages.
    picture.Adopt(width, height, std::make_shared<TRowStorage>(width, height, block, [mapping](THdrPixel*) {}));
  } else {
    picture.Adopt(width, height, RowsToOverwrite(width, height));
  }
  if (kind != TSampleKind::Pixels) ConvertSamples(samples, picture);
  image.Exchange(picture);
  return true;
}
