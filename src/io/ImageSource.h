#pragma once
// The one file a load reads, opened read-only once. Every decoder reads it through this
// descriptor and never by name, so the load helper can open it first and then give up the right
// to open anything. The name stays for the rules that go by extension.

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

using TFileBytes = std::vector<std::uint8_t>;

class TImageSource {
 public:
  // IsOpen() tells whether the file could be opened.
  explicit TImageSource(const std::string& fileName);
  ~TImageSource();
  TImageSource(const TImageSource&) = delete;
  TImageSource& operator=(const TImageSource&) = delete;

  bool IsOpen() const { return fd >= 0; }
  int Descriptor() const { return fd; }
  const std::string& Name() const { return name; }
  std::int64_t Size() const;
  // Up to count bytes from offset; fewer at the end of the file or on an error. Never moves the
  // descriptor's own position, so readers of one source do not disturb one another.
  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
  // The first count bytes (fewer for a shorter file), and the whole file.
  TFileBytes Start(std::size_t count) const;
  TFileBytes Bytes() const;

 private:
  std::string name;
  int fd = -1;
};

// A buffered reading position of its own in a source: decoders that read a few bytes at a
// time cost no system call each, and large reads go straight to the caller's memory.
class TSourceBuffer : public std::streambuf {
 public:
  explicit TSourceBuffer(const TImageSource& source);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* out, std::streamsize count) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

 private:
  // The file offset of the next byte to hand out.
  std::int64_t Position() const { return bufferStart + (gptr() - eback()); }
  void MoveTo(std::int64_t position);

  const TImageSource& source;
  std::vector<char> buffer;
  std::int64_t bufferStart = 0;
};

// The source as a stream from its start.
class TSourceStream : public std::istream {
 public:
  explicit TSourceStream(const TImageSource& source) : std::istream(nullptr), buffer(source) { rdbuf(&buffer); }

 private:
  TSourceBuffer buffer;
};
