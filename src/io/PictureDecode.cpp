/*
 * Sends a source to one of three decoders and records where the decoded rows live. The modern
 * decoders and the toolkit fill decoded.pixels, while the image library fills decoded.bitmap.
 * Every exception becomes false.
 */
#include "io/PictureDecode.h"

#include "io/LibraryCodec.h"
#include "io/ModernCodec.h"
#include "io/ToolkitCodec.h"

bool DecodePicture(const TImageSource& source, TImageFileInfo& info, TDecodedPicture& decoded, const TRowMaker& rows) {
  try {
    if (!source.IsOpen()) return false;
    // Their depths and transfer functions are worked out in the decoders: they hand over pixels.
    if (ModernFormatOf(source) != FIF_UNKNOWN) {
      if (!LoadModern(decoded.pixels, source, info, rows)) return false;
    } else if (!IsImageLibraryLoaded()) {
      if (!LoadWithToolkit(decoded.pixels, source, info, rows)) return false;
    } else {
      if (!ReadWithLibrary(source, info, decoded.bitmap)) return false;
      // The library path returns here because its rows come from the bitmap rather than from
      // pixels.
      decoded.rows = SampleRowsOf(decoded.bitmap);
      return true;
    }
    decoded.rows = PixelRowsOf(decoded.pixels);
    return true;
  } catch (...) {
    return false;
  }
}
