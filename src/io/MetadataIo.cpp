/*
 * Moves metadata between TMetadataList and the image library's bitmap tags through the FreeImage()
 * function table, and renders entries as text. TTag owns one library tag for a scope and deletes
 * it on exit. Its Fill copies an entry's key, id, type, count, length and value into that tag.
 * Reading walks a model's tags with the library's find calls and turns each into an entry. Writing
 * refreshes a model's entries, then stores its contiguous run through one reused tag.
 */
#include "io/MetadataIo.h"

namespace {

// A library tag that deletes itself.
class TTag {
 public:
  TTag() : tag(FreeImage().CreateTag()) {}
  ~TTag() {
    if (tag) FreeImage().DeleteTag(tag);
  }
  TTag(const TTag&) = delete;
  TTag& operator=(const TTag&) = delete;
  TFiTag* Handle() const { return tag; }

  // False when the library refuses the value (its length must be count values of the type).
  bool Fill(const TMetadataEntry& entry) const {
    const TFreeImageApi& fi = FreeImage();
    fi.SetTagKey(tag, entry.Key.c_str());
    fi.SetTagID(tag, entry.Id);
    fi.SetTagType(tag, entry.DataType);
    fi.SetTagCount(tag, TFiDword(entry.Count));
    fi.SetTagLength(tag, TFiDword(entry.Value.size()));
    // An empty value is refused before the library is asked, so such entries are never stored or
    // rendered.
    return !entry.Value.empty() && fi.SetTagValue(tag, entry.Value.data());
  }

 private:
  TFiTag* tag;
};

TMetadataEntry EntryOfTag(int model, TFiTag* tag) {
  const TFreeImageApi& fi = FreeImage();
  TMetadataEntry entry;
  entry.Model = model;
  const char* key = fi.GetTagKey(tag);
  entry.Key = key ? key : "";
  entry.Id = fi.GetTagID(tag);
  entry.DataType = fi.GetTagType(tag);
  entry.Count = int(fi.GetTagCount(tag));
  const auto* value = static_cast<const std::uint8_t*>(fi.GetTagValue(tag));
  // The value's length comes from GetTagLength; a tag without a value gives an empty Value.
  if (value) entry.Value.assign(value, value + fi.GetTagLength(tag));
  return entry;
}

std::string Trimmed(const char* text) {
  if (!text) return {};
  std::string s = text;
  // Every byte up to the space character counts as blank, including tabs and line breaks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t first = 0, last = s.size();
  while (first < last && blank(s[first])) ++first;
  while (last > first && blank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

std::string TagText(int model, const TMetadataEntry& entry) {
  // Without the library every text is empty, so MetadataLines then lists entries only when
  // withEmpty is set.
  if (!IsImageLibraryLoaded()) return {};
  // A fresh tag per call, deleted when the function returns.
  const TTag tag;
  if (!tag.Handle() || !tag.Fill(entry)) return {};
  return Trimmed(FreeImage().TagToString(model, tag.Handle(), nullptr));
}

}  // namespace

void ReadMetadata(const TBmpFree& bitmap, int model, TMetadataList& list) {
  const TFreeImageApi& fi = FreeImage();
  // The library hands out the end of an empty model's table as its first tag.
  if (fi.GetMetadataCount(model, bitmap.Handle()) == 0) return;
  TFiTag* tag = nullptr;
  TFiMetadataFind* find = fi.FindFirstMetadata(model, bitmap.Handle(), &tag);
  if (!find) return;
  do {
    if (tag) list.push_back(EntryOfTag(model, tag));
  } while (fi.FindNextMetadata(find, &tag));
  // The find handle is closed only after FindFirstMetadata returned one.
  fi.FindCloseMetadata(find);
}

void WriteMetadata(TBmpFree& bitmap, int model, const TMetadataList& list) {
  int first = -1, last = -1;
  ModelRange(list, model, first, last);
  if (first < 0) return;
  const TTag tag;
  if (!tag.Handle()) return;
  for (int i = first; i <= last; ++i)
    if (tag.Fill(list[i])) FreeImage().SetMetadata(model, bitmap.Handle(), list[i].Key.c_str(), tag.Handle());
}

void ReadAllMetadata(const TBmpFree& bitmap, TImageFileInfo& info) {
  for (const int model : MetadataModels) {
    if (FormatReadsModel(info.Format, model)) ReadMetadata(bitmap, model, info.Metadata);
    // This runs after the main EXIF group's turn whether or not the format reads it. Only a larger
    // value is taken, so a file at 72 with an EXIF 300 becomes 300, and a smaller EXIF value never
    // lowers the resolution.
    if (model == mdExifMain) {
      float x = 0, y = 0;
      ExifResolution(info.Metadata, x, y);
      if (x > info.ResolutionX) info.ResolutionX = x;
      if (y > info.ResolutionY) info.ResolutionY = y;
    }
  }
}

void WriteAllMetadata(TBmpFree& bitmap, TImageFileInfo& info) {
  for (const int model : MetadataModels) {
    if (!FormatWritesModel(info.Format, model)) continue;
    // Refreshing before each write makes the stored size and resolution match the bitmap being
    // saved.
    PrepareModel(info.Metadata, model, int(bitmap.Width()), int(bitmap.Height()), info.ResolutionX, info.ResolutionY);
    WriteMetadata(bitmap, model, info.Metadata);
  }
}

void MetadataLines(const TMetadataList& list, int model, std::vector<std::string>& lines, bool withEmpty) {
  for (const TMetadataEntry& entry : list) {
    if (entry.Model != model) continue;
    const std::string text = TagText(model, entry);
    if (!text.empty() || withEmpty) lines.push_back(entry.Key + "=" + text);
  }
}
