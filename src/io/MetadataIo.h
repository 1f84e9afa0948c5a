#pragma once
// Metadata between the list of a picture and a library bitmap, and its text form.

#include <string>
#include <vector>

#include "io/FreeHdr.h"
#include "io/ImageFile.h"

// Appends every tag of the model that the bitmap holds.
void ReadMetadata(const TBmpFree& bitmap, int model, TMetadataList& list);
// Stores a copy of each entry of the model's run in the bitmap; an entry whose count does
// not fit its value length is left out.
void WriteMetadata(TBmpFree& bitmap, int model, const TMetadataList& list);
// Every group info.Format can hold; a larger EXIF resolution raises info's resolution.
void ReadAllMetadata(const TBmpFree& bitmap, TImageFileInfo& info);
// Refreshes every group info.Format can hold for the bitmap's size and info's resolution,
// then writes it.
void WriteAllMetadata(TBmpFree& bitmap, TImageFileInfo& info);
// "key=text" for each entry of the model, in the library's text form (empty without the
// library); entries with an empty text only withEmpty.
void MetadataLines(const TMetadataList& list, int model, std::vector<std::string>& lines, bool withEmpty);
