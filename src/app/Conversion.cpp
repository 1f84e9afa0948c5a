/*
 * Runs the windowless conversion. RunConversion first checks that the source is a readable,
 * openable file and that the destination's format can be written, then ConvertFile loads the
 * picture, drops an alpha flag the image does not use, tone-maps any non-standard range and saves
 * it with flags chosen by the destination's extension. The image library is started before the
 * checks and stopped on every path, including when the conversion throws. ConversionFailureText
 * turns the result into one line, reading the file names again from the same args.
 */
#include "app/Conversion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "io/FileFormats.h"
#include "io/GuardedLoad.h"
#include "io/ImageFile.h"
#include "process/ToneMap.h"

namespace {

std::string Lowered(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127, such as those in UTF-8
  // names.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Argument(const std::vector<std::string>& args, std::size_t index) {
  // A missing argument gives an empty string: with only SOURCE and DESTINATION, index 3 yields ""
  // and the default operator.
  return index < args.size() ? args[index] : std::string();
}

// With the library the format check may go by the name alone, which a missing file passes.
bool IsReadableFile(const std::string& fileName) {
  std::error_code error;
  // The error_code overload reports a missing file or a folder as false instead of throwing;
  // opening the stream then proves the file can be read.
  return std::filesystem::is_regular_file(fileName, error) && std::ifstream(fileName, std::ios::binary).good();
}

}  // namespace

// Compared after lowering, so "-CONVERT" also selects the conversion.
bool IsConversionMode(const std::vector<std::string>& args) { return !args.empty() && Lowered(args[0]) == "-convert"; }

int ToneMapOperatorOf(const std::string& word) {
  const std::string w = Lowered(word);
  if (w == "tmnone") return toLinear;
  if (w == "tmgamma") return toGamma;
  if (w == "tmreinhard") return toReinhard;
  // Any other word, the empty one included, lands here.
  return toJimAndRichard;
}

TConversionResult ConvertFile(const std::string& source, const std::string& destination, int toneMapOperator) {
  SetFormatCheck(false);
  THdrImage image;
  TImageFileInfo info;
  if (!LoadImageFile(image, source, info)) return TConversionResult::LoadFailed;
  // The alpha flag is kept only when the image reports transparency, so an opaque picture is saved
  // without it.
  if (info.Alpha && !image.HasTransparency()) info.Alpha = false;
  // Any range other than standard is tone-mapped over the whole image and then marked standard
  // before saving.
  if (info.RangeKind != rkStandard) {
    ToneMapGlobal(image, toneMapOperator, false, 0, UnboundedRect);
    info.RangeKind = rkStandard;
  }
  // The source's format is cleared before the save to the destination.
  info.Format = FIF_UNKNOWN;
  // The source's load flags are no save flags: a JPEG's rotation flag would become its quality.
  info.Flags = SaveFlagsFor(FormatOfExtension(destination));
  return SaveImageFile(image, destination, info) ? TConversionResult::Written : TConversionResult::SaveFailed;
}

TConversionResult RunConversion(const std::vector<std::string>& args) {
  const std::string source = Argument(args, 1), destination = Argument(args, 2);
  StartImageLibrary();
  TConversionResult result;
  // Short-circuit order: CanOpenFile is asked only once the file is known to exist and be
  // readable.
  if (!IsReadableFile(source) || !CanOpenFile(source)) {
    result = TConversionResult::SourceNotReadable;
  } else if (!CanSaveFile(destination)) {
    result = TConversionResult::DestinationNotWritable;
  } else {
    try {
      result = ConvertFile(source, destination, ToneMapOperatorOf(Argument(args, 3)));
    } catch (...) {
      result = TConversionResult::SaveFailed;
    }
  }
  StopImageLibrary();
  return result;
}

std::string ConversionFailureText(TConversionResult result, const std::vector<std::string>& args) {
  const std::string source = Argument(args, 1), destination = Argument(args, 2);
  switch (result) {
    case TConversionResult::Written: return "";
    case TConversionResult::SourceNotReadable: return "source not readable: \"" + source + "\"";
    case TConversionResult::DestinationNotWritable:
      return "destination format not writable (bmp, jpg, png or tif): \"" + destination + "\"";
    case TConversionResult::LoadFailed:
      // The loader's reason is appended only when it is not empty, e.g. load failed: "a.exr":
      // followed by that reason.
      return "load failed: \"" + source + "\"" + (LoadFailureReason().empty() ? "" : ": " + LoadFailureReason());
    case TConversionResult::SaveFailed: return "save failed: \"" + destination + "\"";
  }
  // Reached only for a value outside the enum's five cases.
  return "";
}
