#pragma once
// Image files through the toolkit's own readers and writers, used when the image library is
// missing: 8 bits per channel, bitmap, JPEG, PNG and TIFF. Works without an application
// object and without a display. Out-of-memory passes on to LoadImageFile and SaveImageFile.

#include <string>

#include "io/ImageFile.h"
#include "io/ImageSource.h"

// The reader is chosen by the name's extension, then by content; the picture's rows come from
// rows. On failure image is left as it was.
bool LoadWithToolkit(THdrImage& image, const TImageSource& source, TImageFileInfo& info,
                     const TRowMaker& rows = FreshRows);
// Loads every reader plugin of the toolkit now, while files can still be opened: a process that
// gives up opening files afterwards still finds its TIFF reader.
void LoadToolkitReaders();
// Writes the format info.Format names (from the extension when -1); any other format fails.
// The JPEG quality is info.Flags.
bool SaveWithToolkit(const THdrImage& image, const std::string& fileName, TImageFileInfo& info);
