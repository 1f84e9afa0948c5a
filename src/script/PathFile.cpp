/*
 * Reads a path file into a TVectorialPath: LoadPathFile opens the file at its end to learn its
 * size, then ReadPath checks the 60-byte header and decodes the node records with the
 * little-endian helpers. Each failure becomes a short reason, which LoadPathFile wraps into the
 * failure message while emptying the path.
 */
#include "script/PathFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr std::size_t SignatureSize = 16, HeaderSize = 60;
constexpr std::size_t CurvesAt = 48, ClosedAt = 52, CountAt = 56;
constexpr std::size_t StraightRecordSize = 8, CurveRecordSize = 32;

using TBytes = std::vector<std::uint8_t>;

std::int32_t Int32At(const std::uint8_t* p) {
  // Assembled little-endian whatever the host order: bytes 01 00 00 00 give 1, FF FF FF FF give
  // -1.
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}

float CoordinateAt(const std::uint8_t* p) { return float(Int32At(p)); }
bool FlagAt(const std::uint8_t* p) { return Int32At(p) > 0; }

bool ReadBytes(std::ifstream& in, TBytes& bytes, std::size_t count) {
  bytes.resize(count);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
  // gcount shows a short read, so a file that ends early gives false.
  return std::size_t(in.gcount()) == count;
}

std::string SignatureOf(const TBytes& header) {
  const char* field = reinterpret_cast<const char*>(header.data());
  // strnlen stops at 16 bytes, so a signature filling the field needs no terminating zero.
  return std::string(field, strnlen(field, SignatureSize));
}

TPathNode NodeOfRecord(const std::uint8_t* record, bool curves) {
  TPathNode node{.X = CoordinateAt(record), .Y = CoordinateAt(record + 4)};
  if (!curves) return node;
  node.InX = CoordinateAt(record + 8), node.InY = CoordinateAt(record + 12), node.HasIn = FlagAt(record + 16);
  node.OutX = CoordinateAt(record + 20), node.OutY = CoordinateAt(record + 24), node.HasOut = FlagAt(record + 28);
  return node;
}

// The header's checks and the node records, or the reason why the file is refused.
std::string ReadPath(std::ifstream& in, std::streamoff fileSize, TVectorialPath& path) {
  TBytes header, records;
  if (fileSize < std::streamoff(HeaderSize) || !ReadBytes(in, header, HeaderSize))
    return "the file is shorter than its header";
  if (SignatureOf(header) != PathFileSignature) return "the signature is wrong";
  const bool curves = FlagAt(&header[CurvesAt]), closed = FlagAt(&header[ClosedAt]);
  const std::int32_t count = Int32At(&header[CountAt]);
  if (count < 2) return "it has fewer than 2 nodes";
  // Records take 32 bytes with curves, 8 without; a 100-byte straight file has room for (100 - 60)
  // / 8 = 5 nodes, so a larger count is refused before the read.
  const std::size_t recordSize = curves ? CurveRecordSize : StraightRecordSize;
  // Checked before anything is allocated for the records: the count is the file's word only.
  if (std::uintmax_t(count) > std::uintmax_t(fileSize - HeaderSize) / recordSize ||
      !ReadBytes(in, records, count * recordSize))
    return "the file is shorter than its " + std::to_string(count) + " nodes";
  path.Nodes.reserve(count);
  for (std::size_t at = 0; at < records.size(); at += recordSize)
    path.Nodes.push_back(NodeOfRecord(&records[at], curves));
  path.Curves = curves;
  path.Closed = closed;
  return "";
}

}  // namespace

bool LoadPathFile(TVectorialPath& path, const std::string& fileName, std::string& failure) {
  path.Nodes.clear();
  std::string reason = "it cannot be opened";
  // ate opens at the end so tellg gives the size; the seek back to 0 must precede the header read.
  if (std::ifstream in(fileName, std::ios::binary | std::ios::ate); in) {
    const std::streamoff size = in.tellg();
    in.seekg(0);
    reason = ReadPath(in, size, path);
  }
  if (reason.empty()) return true;
  // Emptied again so that a refused file leaves no nodes behind.
  path.Nodes.clear();
  failure = "Unable to read the path file \"" + fileName + "\": " + reason;
  return false;
}
