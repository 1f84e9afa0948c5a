#include "io/PageFile.h"

#include <filesystem>

#include "io/FileFormats.h"
#include "io/FileNames.h"
#include "io/FolderBrowse.h"
#include "io/ImageFile.h"
#include "process/ToneMap.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace {

std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

void ReportFailure(TTextId text, TTextId caption, const std::string& fileName, bool quiet) {
  SetFileMessage(FormatText(Text(text), fileName));
  if (!quiet) MessageBox(Text(caption), LastFileMessage(), mkError);
}

// A picture with alpha saved where transparency cannot go: asks, or in quiet use drops it.
bool AcceptTransparencyLoss(bool quiet) {
  if (quiet || !HasMessageBoxHook()) return true;
  return MessageBox(Text(txSaveImage), Text(txNoTransparencySupport), mkYesNo) == mrYes;
}

bool TryLoad(THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  try {
    return LoadImageFile(image, fileName, info);
  } catch (...) {
    return false;
  }
}

bool TrySave(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  try {
    return SaveImageFile(image, fileName, info);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool LoadDocument(TPageData& page, const std::string& fileName, bool quiet) {
  ClearFileMessage();
  if (fileName.empty()) return false;
  THdrImage image;
  TImageFileInfo info;
  if (!TryLoad(image, fileName, info)) {
    ReportFailure(txUnableToLoadImage, txOpenImage, fileName, quiet);
    return false;
  }
  if (info.Alpha) info.Alpha = CanKeepTransparency(fileName) && image.HasTransparency();
  page.SetImage(image, fileName);
  page.SetFileName(fileName);
  page.ToneState = info.RangeKind;
  page.Resolution = info.ResolutionX > 0 ? info.ResolutionX : 96;
  page.Alpha = info.Alpha;
  page.Metadata = std::move(info.Metadata);
  if (!quiet) SetOpenFolder(FolderOf(fileName));
  return true;
}

bool SaveDocument(TPageData& page, const std::string& fileName, bool quiet) {
  ClearFileMessage();
  if (fileName.empty()) return false;
  TImageFileInfo info;
  info.Format = FormatOfExtension(fileName);
  info.Alpha = page.Alpha;
  info.ResolutionX = info.ResolutionY = page.Resolution;
  info.RangeKind = page.ToneState;
  info.Metadata = page.Metadata;
  info.Flags = SaveFlagsFor(info.Format);
  if (info.Alpha && !ExtensionInPatterns(fileName, TransparencyPatterns())) {
    if (!AcceptTransparencyLoss(quiet)) return false;
    info.Alpha = false;
  }
  if (!TrySave(page.Image, fileName, info)) {
    ReportFailure(txUnableToSaveImage, txSaveImage, fileName, quiet);
    return false;
  }
  page.Metadata = std::move(info.Metadata);
  page.SetFileName(fileName);
  if (!quiet) SetSaveFolder(FolderOf(fileName));
  return true;
}

bool RangeFits(const TPageData& page) { return IsHdrName(page.Name) == (page.ToneState != 0); }

bool TransparencyFits(const TPageData& page) {
  return !page.Alpha || ExtensionInPatterns(page.Name, TransparencyPatterns());
}

std::string SuggestedSaveName(const TPageData& page) {
  const bool hdrName = IsHdrName(page.Name);
  if (hdrName && page.ToneState == 0) return ChangeFileExtension(page.Name, ".png");
  if (!hdrName && page.ToneState != 0) return ChangeFileExtension(page.Name, ".exr");
  return page.Name;
}

void AutoToneMapPage(TPageData& page, bool withStep) {
  if (page.ToneState == 0) return;
  if (withStep) page.PushUndo(skToneMapping, Text(txAutomaticToneMapping), UnboundedRect)->Tags[tgFadeLevel] = -1;
  ToneMapGlobal(page.Image, toJimAndRichard, false, 0, UnboundedRect);
  page.ToneState = 0;
  if (withStep) page.UndoList.Current()->Tags[tgAutomatic] = AutomaticMark;
}

bool LoadIntoPage(TPageData& page, const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error) || !CanOpenFile(fileName)) return false;
  if (!LoadDocument(page, fileName, true)) return false;
  AutoToneMapPage(page, false);
  return true;
}

bool SavePageAs(TPageData& page, const std::string& fileName) {
  if (page.Image.IsEmpty() || !CanWriteFormat(FormatOfExtension(fileName))) return false;
  return SaveDocument(page, fileName, true);
}
