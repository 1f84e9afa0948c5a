/*
 * Builds, imports and patches Exif blocks kept as metadata entries: each block is the Exif mark
 * followed by a TIFF structure whose offsets count from just after the mark. TTiffBytes gives
 * bounds-checked reads and writes in the block's byte order. TIfdWriter grows a new block IFD by
 * IFD, each IFD followed at once by the values that do not fit in its entries. BuildExifBlock
 * writes a main IFD and an Exif IFD linked through tag 34665, AddExifPayload and AddExifItem copy
 * in blocks taken from files, and PatchExifBlock rewrites chosen values in place without changing
 * any size.
 */
#include "io/ExifBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Typed, bounds-checked access to the TIFF part of a block in its byte order.
class TTiffBytes {
 public:
  TTiffBytes(std::vector<std::uint8_t>& block, bool bigEndian) : block(block), bigEndian(bigEndian) {}

  // Only TIFF bytes are counted; a block no longer than the mark has none, so every access fails.
  std::size_t Size() const { return block.size() > ExifTiffHeader ? block.size() - ExifTiffHeader : 0; }
  // The second test subtracts instead of adding, so a huge offset plus length cannot wrap around.
  bool Fits(std::size_t offset, std::size_t length) const { return offset <= Size() && length <= Size() - offset; }

  // Example: bytes 12 34 read little-endian give 0x3412, and big-endian give 0x1234.
  bool Read(std::size_t offset, int bytes, std::uint32_t& value) const {
    if (!Fits(offset, bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint32_t b = At(offset + (bigEndian ? i : bytes - 1 - i));
      value = value << 8 | b;
    }
    return true;
  }

  bool Write(std::size_t offset, int bytes, std::uint32_t value) {
    if (!Fits(offset, bytes)) return false;
    // Byte i of value, lowest first, goes to position i when little-endian and to the mirrored
    // position when big-endian.
    for (int i = 0; i < bytes; ++i) At(offset + (bigEndian ? bytes - 1 - i : i)) = std::uint8_t(value >> (8 * i));
    return true;
  }

  bool WriteBytes(std::size_t offset, const void* bytes, std::size_t length) {
    if (!Fits(offset, length)) return false;
    std::memcpy(&At(offset), bytes, length);
    return true;
  }

 private:
  // No bounds check here; every caller goes through Fits first.
  std::uint8_t& At(std::size_t offset) const { return block[ExifTiffHeader + offset]; }

  std::vector<std::uint8_t>& block;
  bool bigEndian;
};

// Grows a block while it is written: entries, then each IFD's value area.
class TIfdWriter {
 public:
  // bytes refers to block, which is declared earlier and so is built first; every write lands in
  // block.
  explicit TIfdWriter(bool bigEndian) : bytes(block, bigEndian) {}

  std::vector<std::uint8_t> block;

  // Valid only once the mark has been appended, which BuildExifBlock does before any AppendNumber.
  std::size_t TiffSize() const { return block.size() - ExifTiffHeader; }
  void Append(const void* data, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    block.insert(block.end(), p, p + length);
  }
  // Grows block by width zero bytes, then writes value into them in the block's byte order.
  void AppendNumber(int width, std::uint32_t value) {
    const std::size_t at = TiffSize();
    block.resize(block.size() + width);
    bytes.Write(at, width, value);
  }

  // Writes the entries of one IFD (ascending tags) and its value area.
  void WriteIfd(std::vector<const TMetadataEntry*> entries) {
    // Offsets are handed out in this sorted order and the values appended in the same order, so
    // each offset matches its value.
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->Id < b->Id; });
    // Example: the first IFD sits at TIFF offset 8; with 5 entries, its values start at 8 + 2 + 60
    // + 4 = 74.
    std::uint32_t valueOffset = std::uint32_t(TiffSize() + 2 + 12 * entries.size() + 4);
    AppendNumber(2, std::uint32_t(entries.size()));
    for (const TMetadataEntry* e : entries) {
      AppendNumber(2, e->Id);
      AppendNumber(2, std::uint32_t(e->DataType));
      AppendNumber(4, std::uint32_t(e->Count));
      // ASCII and rational values always go to the value area, however short; every other type
      // sits in the 4-byte field.
      if (StoredAside(*e)) {
        AppendNumber(4, valueOffset);
        valueOffset += std::uint32_t(e->Value.size());
      } else {
        AppendInline(*e);
      }
    }
    // The next-IFD offset is 0, so the Exif IFD is reached only through its pointer tag, never by
    // chaining.
    AppendNumber(4, 0);
    for (const TMetadataEntry* e : entries)
      if (StoredAside(*e)) AppendValue(*e);
  }

  static bool StoredAside(const TMetadataEntry& e) { return e.DataType == ttAscii || e.DataType == ttRational; }

  // Bytes of an IFD: count, entries, next-IFD offset and value area.
  static std::size_t IfdSize(const TMetadataList& entries) {
    // Must agree with what WriteIfd appends; AppendValue writes 8 bytes for a rational, so the
    // sizes match while each rational Value holds 8 bytes.
    std::size_t size = 2 + 12 * entries.size() + 4;
    for (const TMetadataEntry& e : entries)
      if (StoredAside(e)) size += e.Value.size();
    return size;
  }

 private:
  std::uint32_t Native(const TMetadataEntry& e, int width, std::size_t offset = 0) const {
    std::uint32_t value = 0;
    // A Value shorter than offset + width reads as 0; bytes come out in native order, and
    // AppendNumber then writes them in the block's order.
    if (e.Value.size() >= offset + width) std::memcpy(&value, e.Value.data() + offset, width);
    return value;
  }

  void AppendInline(const TMetadataEntry& e) {
    if (e.DataType == ttShort) {
      AppendNumber(2, Native(e, 2));
      // A short is left-justified: its 2 bytes first, then 2 zero bytes.
      AppendNumber(2, 0);
    } else if (e.DataType == ttLong) {
      AppendNumber(4, Native(e, 4));
    } else {
      // Other inline types copy up to 4 stored bytes as they are, padded with zeros.
      std::uint8_t raw[4] = {};
      std::memcpy(raw, e.Value.data(), std::min<std::size_t>(4, e.Value.size()));
      Append(raw, 4);
    }
  }

  void AppendValue(const TMetadataEntry& e) {
    if (e.DataType == ttRational) {
      AppendNumber(4, Native(e, 4));
      AppendNumber(4, Native(e, 4, 4));
    } else {
      Append(e.Value.data(), e.Value.size());
    }
  }

  TTiffBytes bytes;
};

std::vector<const TMetadataEntry*> Pointers(const TMetadataList& list) {
  std::vector<const TMetadataEntry*> pointers;
  for (const TMetadataEntry& e : list) pointers.push_back(&e);
  return pointers;
}

constexpr std::uint16_t ExifIfdPointer = 34665;

}  // namespace

void BuildExifBlock(TMetadataList& list, bool bigEndian, int width, int height, float resolutionX,
                    float resolutionY) {
  TMetadataList main, exif;
  AddStandardMainTags(main, resolutionX, resolutionY);
  AddStandardExifTags(exif, width, height);
  // The pointer is added before sizing so that IfdSize counts its 12 bytes.
  const int pointer = AddLong(main, mdExifMain, ExifIfdPointer, 0);
  // The Exif IFD starts right after the 8-byte TIFF header, the main IFD and its values; with 5
  // entries and 16 bytes of values that is 8 + 66 + 16 = 90.
  const std::uint32_t exifOffset = std::uint32_t(8 + TIfdWriter::IfdSize(main));
  std::memcpy(main[pointer].Value.data(), &exifOffset, 4);

  TIfdWriter writer(bigEndian);
  // The mark must come first: TiffSize and every offset count from the byte after it.
  writer.Append("Exif\0\0", 6);
  // The byte-order mark, then offset 8 for the first IFD, which is written straight after.
  writer.Append(bigEndian ? "MM\0*" : "II*\0", 4);
  writer.AppendNumber(4, 8);
  writer.WriteIfd(Pointers(main));
  writer.WriteIfd(Pointers(exif));

  // The whole block, mark included, becomes one byte entry whose count is its length.
  const int index = AddEntry(list, mdExifRaw, ttByte, "ExifRaw", 0, 0);
  list[index].Value = std::move(writer.block);
  list[index].Count = int(list[index].Value.size());
}

void AddExifPayload(TMetadataList& list, const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t mark[] = {'E', 'x', 'i', 'f', 0, 0};
  // Payloads with or without the mark are accepted; the stored copy always carries it.
  const bool marked = size >= ExifTiffHeader && std::memcmp(data, mark, ExifTiffHeader) == 0;
  const std::uint8_t* tiff = marked ? data + ExifTiffHeader : data;
  const std::size_t tiffSize = marked ? size - ExifTiffHeader : size;
  // With fewer than 8 TIFF bytes or no II or MM header, nothing is added.
  if (tiffSize < 8 || !(std::memcmp(tiff, "II*\0", 4) == 0 || std::memcmp(tiff, "MM\0*", 4) == 0)) return;
  const int index = AddEntry(list, mdExifRaw, ttByte, "ExifRaw", 0, 0);
  list[index].Value.assign(mark, mark + ExifTiffHeader);
  list[index].Value.insert(list[index].Value.end(), tiff, tiff + tiffSize);
  list[index].Count = int(list[index].Value.size());
}

void AddExifItem(TMetadataList& list, const std::vector<std::uint8_t>& item) {
  if (item.size() < 4) return;
  // The first 4 bytes are a big-endian offset counted from after them: with "Exif\0\0" at item
  // bytes 4..9, offset 6 skips the mark to TIFF data at byte 10, while offset 0 starts at the
  // mark.
  const std::size_t offset = std::size_t(item[0]) << 24 | std::size_t(item[1]) << 16 | std::size_t(item[2]) << 8 | item[3];
  // Some writers point at the "Exif" mark, others past it; AddExifPayload takes either.
  if (offset <= item.size() - 4) AddExifPayload(list, item.data() + 4 + offset, item.size() - 4 - offset);
}

namespace {

struct TIfdEntry {
  std::uint32_t tag = 0, type = 0, count = 0;
  std::size_t valueField = 0;  // offset of the 4-byte value or offset field
};

// Calls visit for each entry of the IFD at offset, when the whole IFD fits.
template <class F>
void WalkIfd(TTiffBytes& tiff, std::uint32_t offset, F visit) {
  std::uint32_t count;
  // The whole entry table must fit before any entry is visited, so the reads below cannot fail; 3
  // entries at offset 8 need bytes 10 through 45.
  if (!tiff.Read(offset, 2, count) || !tiff.Fits(offset + 2, std::size_t(count) * 12)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    TIfdEntry e;
    const std::size_t at = offset + 2 + std::size_t(i) * 12;
    tiff.Read(at, 2, e.tag);
    tiff.Read(at + 2, 2, e.type);
    tiff.Read(at + 4, 4, e.count);
    // valueField is the 4-byte field after tag, type and count, holding either the value or the
    // offset of it.
    e.valueField = at + 8;
    visit(e);
  }
}

void WriteRationalAt(TTiffBytes& tiff, const TIfdEntry& e, float value) {
  std::uint32_t offset, numerator, denominator;
  // Only rational entries whose 8-byte value lies inside the block are rewritten.
  if (e.type != ttRational || !tiff.Read(e.valueField, 4, offset) || !tiff.Fits(offset, 8)) return;
  FloatToRational(value, numerator, denominator);
  tiff.Write(offset, 4, numerator);
  tiff.Write(offset + 4, 4, denominator);
}

void WriteTimeAt(TTiffBytes& tiff, const TIfdEntry& e) {
  std::uint32_t offset;
  const std::string text = ExifTimeText();
  // Needs a declared count of at least 20, and WriteBytes checks that the 20 bytes fit in the
  // block.
  if (e.count < 20 || !tiff.Read(e.valueField, 4, offset)) return;
  tiff.WriteBytes(offset, text.c_str(), 20);
}

void WriteDimension(TTiffBytes& tiff, const TIfdEntry& e, int value) {
  // Dimensions of any other type are left unchanged.
  if (e.type == ttShort) tiff.Write(e.valueField, 2, std::uint32_t(value));
  else if (e.type == ttLong) tiff.Write(e.valueField, 4, std::uint32_t(value));
}

}  // namespace

void PatchExifBlock(std::vector<std::uint8_t>& block, int width, int height, float resolutionX, float resolutionY) {
  if (block.size() <= ExifTiffHeader) return;
  // The first TIFF byte gives the order: 'M' is big-endian, anything else little-endian.
  TTiffBytes tiff(block, block[ExifTiffHeader] == 'M');
  std::uint32_t ifd0;
  // TIFF offset 4 holds the first IFD's offset.
  if (!tiff.Read(4, 4, ifd0)) return;
  std::uint32_t exifIfd = 0;
  bool hasExifIfd = false;
  WalkIfd(tiff, ifd0, [&](const TIfdEntry& e) {
    switch (e.tag) {
      case 274: tiff.Write(e.valueField, 2, 1); break;  // pictures are turned upright on load
      // Like the tag above, this is written as a 2-byte value in the field whatever the entry's
      // declared type.
      case 296: tiff.Write(e.valueField, 2, 2); break;
      case 282: WriteRationalAt(tiff, e, resolutionX); break;
      case 283: WriteRationalAt(tiff, e, resolutionY); break;
      case 306: WriteTimeAt(tiff, e); break;
      // The Exif IFD is walked only when its pointer is present and readable.
      case ExifIfdPointer: hasExifIfd = tiff.Read(e.valueField, 4, exifIfd); break;
      default: break;
    }
  });
  if (!hasExifIfd) return;
  WalkIfd(tiff, exifIfd, [&](const TIfdEntry& e) {
    // The width and height stored in the Exif IFD are replaced with the picture's current size.
    if (e.tag == 40962) WriteDimension(tiff, e, width);
    if (e.tag == 40963) WriteDimension(tiff, e, height);
  });
}
