/*
 * Routes image files in and out and keeps the file settings. Loads go through the helper process;
 * the format check and the XMP setting are applied to the result afterwards. DecodeImageFile
 * decodes in this process and turns exceptions into false. Saves may first convert to sRGB, then
 * try the modern codecs and fall back to the library or the toolkit.
 */
#include "io/ImageFile.h"

#include "io/FileFormats.h"
#include "io/FolderBrowse.h"
#include "io/FreeHdr.h"
#include "io/GuardedLoad.h"
#include "io/LibraryCodec.h"
#include "io/ModernCodec.h"
#include "io/PictureDecode.h"
#include "io/ToolkitCodec.h"
#include "process/ColourProfile.h"
#include "widgets/MenuTxt.h"

namespace {

// Shared by the message, format check, XMP and sRGB setters and getters below.
struct TFileState {
  std::string message;
  bool formatCheck = true;
  bool keepXmp = true;
  bool saveAsSrgb = false;
};

TFileState& State() {
  static TFileState state;
  return state;
}

// Only the library identifies a file by its content.
void CheckFormat(const std::string& fileName, int format) {
  const int expected = FormatOfExtension(fileName);
  // A mismatch only leaves a message, and the load still succeeds. Formats numbered from FIF_AVIF
  // up take their name from ModernFormatName.
  if (IsImageLibraryLoaded() && FormatCheckEnabled() && expected != FIF_UNKNOWN && expected != format)
    SetFileMessage(FormatText(Text(txFormatMismatch),
                              format >= FIF_AVIF ? ModernFormatName(format) : FormatDescription(format)));
}

bool SaveAsGiven(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  // The format comes from info, or from the extension when info has none. The modern codecs are
  // tried first and record the chosen format in info.
  if (const int format = info.Format == FIF_UNKNOWN ? FormatOfExtension(fileName) : info.Format;
      CanSaveModern(format)) {
    info.Format = format;
    return SaveModernFile(image, fileName, info);
  }
  return IsImageLibraryLoaded() ? SaveWithLibrary(image, fileName, info) : SaveWithToolkit(image, fileName, info);
}

// The web's way, when asked for: 8-bit pictures in sRGB values with no profile. The float
// formats hold none, and a profile that cannot be used converts nothing.
bool WantsSrgb(const std::string& fileName, const TImageFileInfo& info) {
  const int format = info.Format == FIF_UNKNOWN ? FormatOfExtension(fileName) : info.Format;
  // All four conditions must hold: the setting is on, the picture has a profile, the format is
  // neither HDR nor EXR, and the profile is RGB.
  return SavesAsSrgb() && !info.IccProfile.empty() && format != FIF_HDR && format != FIF_EXR &&
         DescribeProfile(info.IccProfile).rgb;
}

bool SaveInSrgb(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  THdrImage converted;
  // The conversion works on a copy so the caller's image is unchanged. The caller's info ends
  // without a profile.
  converted.Assign(&image);
  if (!ConvertToSrgb(converted, info.IccProfile)) return false;
  info.IccProfile.clear();
  return SaveAsGiven(converted, fileName, info);
}

}  // namespace

bool LoadImageFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  if (!LoadInHelper(image, fileName, info)) return false;
  // XMP is dropped after the helper returns, so the decoders are never told.
  if (!KeepsXmp()) RemoveModel(info.Metadata, mdXmp);
  CheckFormat(fileName, info.Format);
  return true;
}

bool DecodeImageFile(THdrImage& image, const std::string& fileName, TImageFileInfo& info, const TRowMaker& rows) {
  try {
    const TImageSource source(fileName);
    TDecodedPicture decoded;
    if (!DecodePicture(source, info, decoded, rows)) return false;
    // A library bitmap is turned into rows, and other decoders' pixels are swapped in directly.
    if (decoded.bitmap.IsAllocated())
      ConvertToPicture(decoded.rows, rows, image);
    else
      image.Exchange(decoded.pixels);
    return true;
  } catch (...) {
    return false;
  }
}

bool SaveImageFile(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  bool saved = false;
  if (!KeepsXmp()) RemoveModel(info.Metadata, mdXmp);
  try {
    saved = WantsSrgb(fileName, info) ? SaveInSrgb(image, fileName, info) : SaveAsGiven(image, fileName, info);
  } catch (...) {
    saved = false;
  }
  // The folder may hold a new file now.
  DropFolderList();
  return saved;
}

bool CanWriteFormat(int format) {
  switch (format) {
    case FIF_BMP:
    case FIF_JPEG:
    case FIF_PNG:
    case FIF_TIFF:
    case FIF_AVIF:
    case FIF_JXL: return true;
    case FIF_HDR:
    // The float formats are written only through the library.
    case FIF_EXR: return IsImageLibraryLoaded();
    default: return false;
  }
}

int SaveFlagsFor(int format) {
  if (format != FIF_JPEG) return 0;
  // Without the library the JPEG flag is the quality number itself.
  return IsImageLibraryLoaded() ? JPEG_QUALITYSUPERB | JPEG_OPTIMIZE : 90;
}

const std::string& LastFileMessage() { return State().message; }
bool HasFileMessage() { return !State().message.empty(); }
void SetFileMessage(const std::string& text) { State().message = text; }
void ClearFileMessage() { State().message.clear(); }

void SetFormatCheck(bool enabled) { State().formatCheck = enabled; }
bool FormatCheckEnabled() { return State().formatCheck; }

void SetKeepXmp(bool keep) { State().keepXmp = keep; }
bool KeepsXmp() { return State().keepXmp; }

void SetSaveAsSrgb(bool convert) { State().saveAsSrgb = convert; }
bool SavesAsSrgb() { return State().saveAsSrgb; }
