/*
 * Serializes a TLoadRecord to a flat byte string and reads it back. TRecordWriter appends each
 * field in machine layout, and each block gets a 32-bit length in front. TRecordReader walks the
 * same sequence with a cursor and a count of bytes left. Its first short read marks the record as
 * failed, and every read after that returns a default value. EncodeLoadRecord and DecodeLoadRecord
 * must list the fields in the same order and at the same widths. The decoder fills a local record
 * and assigns it to the caller only after every byte is used and every range check passes.
 */
#include "io/LoadRecord.h"

#include <cstring>
#include <type_traits>

#include "io/CodecCommon.h"

namespace {

class TRecordWriter {
 public:
  template <class T>
  void Number(T value) {
    static_assert(std::is_arithmetic_v<T>);
    // Copies the value's raw bytes in host byte order and layout, so the reader must use the same
    // type for that field.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  template <class Bytes>
  void Block(const Bytes& block) {
    Number(std::uint32_t(block.size()));
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  }
  std::string bytes;
};

// Every read checks the length left; the first short one makes the record invalid.
class TRecordReader {
 public:
  explicit TRecordReader(const std::string& bytes) : next(bytes.data()), left(bytes.size()) {}

  template <class T>
  T Number() {
    T value{};
    Take(&value, sizeof value);
    return value;
  }
  template <class Bytes>
  Bytes Block() {
    const std::uint32_t size = Number<std::uint32_t>();
    // Checks the prefix against the bytes left before allocating. A corrupt length such as
    // 0xFFFFFFFF with 10 bytes left then gives an empty block and a failed record, not a huge
    // allocation.
    if (size > left) ok = false;
    Bytes block(ok ? size : 0, 0);
    Take(block.data(), block.size());
    return block;
  }
  bool Ok() const { return ok; }
  // Leftover bytes count as failure, so a valid record followed by extra data is rejected.
  bool Complete() const { return ok && left == 0; }

 private:
  // After one failure nothing advances, so the later fields read as zero and the reader stays
  // invalid.
  void Take(void* out, std::size_t n) {
    if (!ok || n > left) {
      ok = false;
      return;
    }
    if (n > 0) std::memcpy(out, next, n);  // an empty block has no storage to copy into
    next += n;
    left -= n;
  }

  const char* next;
  std::size_t left;
  bool ok = true;
};

}  // namespace

std::string EncodeLoadRecord(const TLoadRecord& record) {
  TRecordWriter out;
  const TImageFileInfo& info = record.Info;
  out.Number(record.Width);
  out.Number(record.Height);
  out.Number(std::uint8_t(record.Kind));
  out.Number(info.Format);
  out.Number(info.Alpha);
  out.Number(info.ResolutionX);
  out.Number(info.ResolutionY);
  out.Number(info.RangeKind);
  out.Number(info.Flags);
  out.Number(info.Gamma);
  out.Number(std::uint32_t(info.Metadata.size()));
  for (const TMetadataEntry& entry : info.Metadata) {
    out.Number(entry.Model);
    out.Block(entry.Key);
    out.Number(entry.Id);
    out.Number(entry.DataType);
    out.Number(entry.Count);
    out.Block(entry.Value);
  }
  out.Block(info.IccProfile);
  out.Number(info.PictureCount);
  return std::move(out.bytes);
}

bool DecodeLoadRecord(const std::string& bytes, TLoadRecord& record) {
  TRecordReader in(bytes);
  TLoadRecord read;
  TImageFileInfo& info = read.Info;
  // Each read type sets how many bytes are taken, so it must match what EncodeLoadRecord wrote for
  // that field, or every later field shifts.
  read.Width = in.Number<std::uint16_t>();
  read.Height = in.Number<std::uint16_t>();
  // The raw byte is kept so its range can be checked at the end before the cast value is trusted.
  const std::uint8_t kind = in.Number<std::uint8_t>();
  read.Kind = TSampleKind(kind);
  info.Format = in.Number<int>();
  info.Alpha = in.Number<std::uint8_t>() != 0;
  info.ResolutionX = in.Number<float>();
  info.ResolutionY = in.Number<float>();
  info.RangeKind = in.Number<std::uint8_t>();
  info.Flags = in.Number<int>();
  info.Gamma = in.Number<float>();
  const std::uint32_t entries = in.Number<std::uint32_t>();
  // Stops as soon as a read falls short. A corrupt count such as 1000000 with a few bytes left
  // ends after the first failed entry instead of appending a million empty ones.
  for (std::uint32_t i = 0; i < entries && in.Ok(); ++i) {
    TMetadataEntry& entry = info.Metadata.emplace_back();
    entry.Model = in.Number<int>();
    entry.Key = in.Block<std::string>();
    entry.Id = in.Number<std::uint16_t>();
    entry.DataType = in.Number<int>();
    entry.Count = in.Number<int>();
    entry.Value = in.Block<std::vector<std::uint8_t>>();
  }
  info.IccProfile = in.Block<std::vector<std::uint8_t>>();
  info.PictureCount = in.Number<int>();
  // A complete but nonsensical record is also rejected here: fewer than one picture, a size
  // FitsHdrImage refuses, or a range kind or sample kind past its last value.
  if (!in.Complete() || info.PictureCount < 1 || !FitsHdrImage(read.Width, read.Height) ||
      info.RangeKind > rkHighPrecision || kind > std::uint8_t(LastSampleKind))
    return false;
  // The caller's record changes only on success; every earlier return leaves it as it was.
  record = std::move(read);
  return true;
}
