/*
 * Reads one already opened file at given offsets, and puts a buffered stream position on top of
 * it. TImageSource owns the read-only descriptor and answers every read with pread, so several
 * TSourceBuffer objects can share it. Each buffer keeps its own position as bufferStart plus how
 * far the get pointer has moved into its buffer. underflow refills the buffer from that position,
 * and xsgetn passes large remainders straight to the caller. Both seeks go through MoveTo, which
 * keeps the buffered bytes when the target lies inside them.
 */
#include "io/ImageSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Large enough that a decoder reading a byte at a time costs a system call per 64 KiB.
constexpr std::size_t BufferBytes = 64 << 10;

}  // namespace

TImageSource::TImageSource(const std::string& fileName)
    : name(fileName), fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {}

TImageSource::~TImageSource() {
  if (fd >= 0) close(fd);
}

std::int64_t TImageSource::Size() const {
  struct stat status {};
  // A source that is not open, or a failed fstat, counts as size 0, so Bytes of it is empty.
  return fd >= 0 && fstat(fd, &status) == 0 ? std::int64_t(status.st_size) : 0;
}

std::size_t TImageSource::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
  std::size_t done = 0;
  // pread may return fewer bytes than asked, so this loops. A negative offset reads nothing. An
  // interrupted call is retried, while end of file (0) or any other error stops with what has been
  // read so far.
  while (done < count && offset >= 0) {
    const ssize_t n = pread(fd, static_cast<char*>(buffer) + done, count - done, off_t(offset) + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

TFileBytes TImageSource::Start(std::size_t count) const {
  TFileBytes bytes(count);
  // Shrinks to what was actually read: Start(16) on a 10-byte file gives 10 bytes.
  bytes.resize(ReadAt(0, bytes.data(), count));
  return bytes;
}

TFileBytes TImageSource::Bytes() const { return Start(std::size_t(Size())); }

TSourceBuffer::TSourceBuffer(const TImageSource& source) : source(source), buffer(BufferBytes) {
  // An empty get area makes the first read call underflow, reading from position 0.
  setg(buffer.data(), buffer.data(), buffer.data());
}

TSourceBuffer::int_type TSourceBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // The position depends on the get pointers, so it is taken before setg resets them.
  const std::int64_t position = Position();
  const std::size_t n = source.ReadAt(position, buffer.data(), buffer.size());
  bufferStart = position;
  setg(buffer.data(), buffer.data(), buffer.data() + n);
  return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize TSourceBuffer::xsgetn(char* out, std::streamsize count) {
  const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
  std::copy_n(gptr(), buffered, out);
  gbump(int(buffered));
  if (buffered == count) return count;
  // What is left bypasses the buffer when it would not fit into it anyway.
  const std::streamsize rest = count - buffered;
  // With the 64 KiB buffer, a 100 KiB request that finds 1 KiB buffered reads the other 99 KiB
  // directly. MoveTo then lands past the buffer and drops it.
  if (std::size_t(rest) >= buffer.size()) {
    const std::int64_t position = Position();
    const std::size_t n = source.ReadAt(position, out + buffered, std::size_t(rest));
    MoveTo(position + std::int64_t(n));
    return buffered + std::streamsize(n);
  }
  // A smaller remainder goes through the base loop, which refills the buffer through underflow.
  return buffered + std::streambuf::xsgetn(out + buffered, rest);
}

TSourceBuffer::pos_type TSourceBuffer::seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) {
  // The open mode is ignored. An end-relative seek measures from the file's size at the time of
  // the call.
  const std::int64_t base = way == std::ios_base::beg ? 0 : way == std::ios_base::cur ? Position() : source.Size();
  const std::int64_t target = base + std::int64_t(offset);
  if (target < 0) return pos_type(off_type(-1));
  MoveTo(target);
  return pos_type(off_type(target));
}

TSourceBuffer::pos_type TSourceBuffer::seekpos(pos_type position, std::ios_base::openmode mode) {
  return seekoff(off_type(position), std::ios_base::beg, mode);
}

// Within the buffered bytes only the read position moves; elsewhere the buffer is dropped.
void TSourceBuffer::MoveTo(std::int64_t position) {
  // The upper bound is inclusive, so a seek to just past the buffered bytes keeps them, and the
  // next read underflows from exactly there.
  if (position >= bufferStart && position <= bufferStart + (egptr() - eback())) {
    setg(eback(), eback() + (position - bufferStart), egptr());
    return;
  }
  bufferStart = position;
  setg(buffer.data(), buffer.data(), buffer.data());
}
