#pragma once
// Image files through the image library: every pixel type it delivers to float pixels and
// back, with the depth and gamma the target format calls for. Out-of-memory passes on to
// LoadImageFile and SaveImageFile, which turn it into a failure.

#include <string>

#include "io/FreeHdr.h"
#include "io/ImageFile.h"
#include "io/SampleRows.h"

// Picture rows become image rows top-down, in rows that rows makes; 8- and 16-bit samples are
// scaled to 0..1, float samples are taken as they are. On failure image is left as it was.
bool LoadWithLibrary(THdrImage& image, const TImageSource& source, TImageFileInfo& info,
                     const TRowMaker& rows = FreshRows);
// The first half of LoadWithLibrary: the library's bitmap of source in a sample layout and
// info as the load fills it, before any pixel is converted.
bool ReadWithLibrary(const TImageSource& source, TImageFileInfo& info, TBmpFree& bitmap);
// The picture rows of a bitmap that ReadWithLibrary gave, top-down.
TSampleRows SampleRowsOf(const TBmpFree& bitmap);
// The second half: picture becomes the samples' picture, in rows that rows makes.
void ConvertToPicture(const TSampleRows& samples, const TRowMaker& rows, THdrImage& picture);
// Bitmap, JPEG, PNG and TIFF as 8-bit pictures (JPEG never with alpha); HDR (never with
// alpha) and EXR as floats raised to info.Gamma: 2.2 for a standard picture, else 1.
bool SaveWithLibrary(const THdrImage& image, const std::string& fileName, TImageFileInfo& info);
