/*
 * Connects pages to files. LoadDocument and SaveDocument carry the page's resolution, tone state,
 * alpha flag, metadata and ICC profile through a TImageFileInfo to the image-file functions. They
 * turn any exception into failure, and turn failure into a file message plus, unless quiet, a
 * message box. LoadIntoPage and SavePageAs check the file or format first and then call the quiet
 * forms. A load changes the page only after it has fully succeeded.
 */
#include "io/PageFile.h"

#include <filesystem>

#include "io/FileFormats.h"
#include "io/FileNames.h"
#include "io/FolderBrowse.h"
#include "io/GuardedLoad.h"
#include "io/ImageFile.h"
#include "process/ToneMap.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace {

std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

void ReportFailure(const std::string& message, TTextId caption, bool quiet) {
  SetFileMessage(message);
  if (!quiet) MessageBox(Text(caption), message, mkError);
}

// The standard text, and on a line of its own why the decoder gave up when it did not
// simply refuse the file.
std::string LoadFailureText(const std::string& fileName) {
  const std::string text = FormatText(Text(txUnableToLoadImage), fileName);
  // The reason is appended after a "\r" separator only when one was recorded.
  return LoadFailureReason().empty() ? text : text + "\r" + LoadFailureReason();
}

// A picture with alpha saved where transparency cannot go: asks, or in quiet use drops it.
bool AcceptTransparencyLoss(bool quiet) {
  // Without a hook no box can be shown, so the loss is accepted, as in quiet use.
  if (quiet || !HasMessageBoxHook()) return true;
  return MessageBox(Text(txSaveImage), Text(txNoTransparencySupport), mkYesNo) == mrYes;
}

// Any exception from the loader counts as an ordinary failure, so callers only ever see true or
// false.
bool TryLoad(THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  try {
    return LoadImageFile(image, fileName, info);
  } catch (...) {
    return false;
  }
}

// As TryLoad, for saving.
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
  // An empty name fails without any message, after the previous message has been cleared.
  if (fileName.empty()) return false;
  THdrImage image;
  TImageFileInfo info;
  if (!TryLoad(image, fileName, info)) {
    ReportFailure(LoadFailureText(fileName), txOpenImage, quiet);
    return false;
  }
  // Alpha is kept only when the extension can hold transparency and some pixel is actually
  // transparent; a fully opaque alpha channel is dropped.
  if (info.Alpha) info.Alpha = CanKeepTransparency(fileName) && image.HasTransparency();
  // SetImage clears the page first, then SetFileName records the level of the now empty history.
  // The remaining values are assigned afterwards because SetImage resets tone state, metadata,
  // profile and picture count.
  page.SetImage(image, fileName);
  page.SetFileName(fileName);
  page.ToneState = info.RangeKind;
  // A file with no resolution gets 96 ppi.
  page.Resolution = info.ResolutionX > 0 ? info.ResolutionX : 96;
  page.Alpha = info.Alpha;
  page.Metadata = std::move(info.Metadata);
  page.IccProfile = std::move(info.IccProfile);
  page.PictureCount = info.PictureCount;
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
  // These are copies, not moves, so a failed save leaves the page's metadata and profile intact.
  info.Metadata = page.Metadata;
  info.IccProfile = page.IccProfile;
  info.Flags = SaveFlagsFor(info.Format);
  // Saving an alpha page to a format outside the transparency patterns needs consent. Declining
  // cancels the save with no message.
  if (info.Alpha && !ExtensionInPatterns(fileName, TransparencyPatterns())) {
    if (!AcceptTransparencyLoss(quiet)) return false;
    info.Alpha = false;
  }
  if (!TrySave(page.Image, fileName, info)) {
    ReportFailure(FormatText(Text(txUnableToSaveImage), fileName), txSaveImage, quiet);
    return false;
  }
  // The page takes its metadata back from info as the save left it.
  page.Metadata = std::move(info.Metadata);
  page.SetFileName(fileName);
  if (!quiet) SetSaveFolder(FolderOf(fileName));
  return true;
}

// True when an HDR file name goes with a page that must be tone mapped, or an ordinary name with
// an ordinary page. A mismatch in either direction gives false.
bool RangeFits(const TPageData& page) { return IsHdrName(page.Name) == (page.ToneState != tsOrdinary); }

bool TransparencyFits(const TPageData& page) {
  return !page.Alpha || ExtensionInPatterns(page.Name, TransparencyPatterns());
}

void AutoToneMapPage(TPageData& page, bool withStep) {
  if (page.ToneState == tsOrdinary) return;
  // The step is pushed before tone mapping, so it saves the whole picture as it was. It is marked
  // automatic afterwards so that strict IsModified ignores it.
  if (withStep) page.PushUndo(skToneMapping, Text(txAutomaticToneMapping), UnboundedRect)->Tags[tgFadeLevel] = -1;
  ToneMapGlobal(page.Image, toJimAndRichard, false, 0, UnboundedRect);
  page.ToneState = tsOrdinary;
  if (withStep) page.UndoList.Current()->Tags[tgAutomatic] = AutomaticMark;
}

bool LoadIntoPage(TPageData& page, const std::string& fileName) {
  std::error_code error;
  // The error_code form keeps is_regular_file from throwing. A missing file, or one that cannot be
  // opened, fails before the page is touched.
  if (!std::filesystem::is_regular_file(fileName, error) || !CanOpenFile(fileName)) {
    SetFileMessage(FormatText(Text(txUnableToLoadImage), fileName));
    return false;
  }
  if (!LoadDocument(page, fileName, true)) return false;
  AutoToneMapPage(page, false);
  return true;
}

bool SavePageAs(TPageData& page, const std::string& fileName) {
  // An empty page, or a format that cannot be written, fails without a file message.
  if (page.Image.IsEmpty() || !CanWriteFormat(FormatOfExtension(fileName))) return false;
  return SaveDocument(page, fileName, true);
}
