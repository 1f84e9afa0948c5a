#pragma once
// The one decoding step of every load, in the load helper and in this process alike: the
// decoder is chosen for a source and reads nothing but that source.

#include "io/FreeHdr.h"
#include "io/ImageFile.h"
#include "io/ImageSource.h"
#include "io/SampleRows.h"

// The picture as its decoder delivered it: the library's bitmap, or the pixels of another.
struct TDecodedPicture {
  TBmpFree bitmap;
  THdrImage pixels;
  TSampleRows rows;  // the picture's rows in whichever holds them
};

// AVIF, HEIF and JPEG XL by their signature; every other file through the image library when
// it is loaded, else through the toolkit. Decoders that deliver pixels take their rows from
// rows. False for a file no decoder takes, and on any error.
bool DecodePicture(const TImageSource& source, TImageFileInfo& info, TDecodedPicture& decoded,
                   const TRowMaker& rows = FreshRows);
