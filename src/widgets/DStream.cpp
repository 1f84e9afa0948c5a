/*
 * A byte stream over a vector whose position runs from 0 to Size(); writes grow the vector where
 * they pass the end, and reads stop at it. Every call first resets status to stOk, so Status()
 * tells only of the last call.
 */
#include "widgets/DStream.h"

#include <bit>
#include <climits>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little, "numbers are stored little-endian as the machine holds them");

TArrayStream::TArrayStream(int initialSize) : data(initialSize > 0 ? std::size_t(initialSize) : 0) {}

void TArrayStream::Seek(int newPosition) {
  status = stOk;
  if (newPosition < 0 || newPosition > Size()) {
    status = stBadSeek;
    return;
  }
  position = newPosition;
}

void TArrayStream::Write(const void* bytes, int n) {
  status = stOk;
  if (n <= 0) return;
  if (n > Size() - position) {
    // An end past INT_MAX would not fit the int sizes, so the write fails and leaves the stream
    // unchanged.
    if (n > INT_MAX - position) {
      status = stWriteFailed;
      return;
    }
    try {
      data.resize(std::size_t(position) + n);
    } catch (const std::bad_alloc&) {
      status = stWriteFailed;
      return;
    }
  }
  std::memcpy(data.data() + position, bytes, std::size_t(n));
  position += n;
}

void TArrayStream::Read(void* bytes, int n) {
  status = stOk;
  if (n <= 0) return;
  if (n > Size() - position) {
    status = stReadPastEnd;
    return;
  }
  std::memcpy(bytes, data.data() + position, std::size_t(n));
  position += n;
}
