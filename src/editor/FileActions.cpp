// The file commands of the editor: open, save, close, browse.

#include <filesystem>

#include "dialogs/DlgCustom.h"
#include "dialogs/DlgMiscForms.h"
#include "editor/Actions.h"
#include "editor/FileDialogs.h"
#include "editor/MainForm.h"
#include "io/FileFormats.h"
#include "io/FileNames.h"
#include "io/FolderBrowse.h"
#include "io/ImageFile.h"
#include "io/PageFile.h"
#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace {

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsExistingFile(const std::string& fileName) {
  std::error_code error;
  return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}

// This is empty for a page with no file behind it, and Browse passes it on as it is.
std::string FileOf(const TImageFrameChild& page) { return page.Data().HasFile ? page.Data().Name : ""; }

bool SaveBusy(TFrmMain& form, TPageData& data, const std::string& fileName) {
  // The busy section covers only the write itself.
  const TBusySection busy(form);
  return SaveDocument(data, fileName, false);
}

}  // namespace

void TMainActions::ToneMapAutomatically(TImageFrameChild& page) {
  // Nothing happens when the form's automatic tone mapping is off or the page is already
  // tsOrdinary.
  if (!form.AutoToneMapping() || page.Data().ToneState == tsOrdinary) return;
  AutoToneMapPage(page.Data(), true);
}

bool TMainActions::OpenImage(TImageFrameChild* page, const std::string& fileName, bool evenIfLocked) {
  // Refuses while the form is busy, unless evenIfLocked is set. It also refuses when the target
  // page has unsaved changes that the user does not let go.
  if ((form.BusyCount() > 0 && !evenIfLocked) || (page && !AllowChanges(*page))) return false;
  const std::string name = fileName.empty() ? OpenImageDialog(&form, form.DefaultFolder()) : fileName;
  if (!IsExistingFile(name)) return false;
  TFrameControl& pages = form.Pages();
  // A file already open in some page is only brought to the front, and only when no target page
  // was given. It returns false because nothing was loaded.
  if (!page && pages.IndexOfName(name) >= 0) {
    pages.ActivatePage(pages.Pages()[std::size_t(pages.IndexOfName(name))]);
    return false;
  }
  if (!CanOpenFile(name)) {
    MessageBox(Text(txOpenImage), Text(txFormatNotSupported), mkWarning);
    return false;
  }
  TImageFrameChild* target = nullptr;
  bool loaded = false;
  {
    const TBusySection busy(form);
    // Without a target page, a new page is added here and removed again if loading fails, so no
    // empty page stays behind.
    target = page ? page : pages.AddPage();
    loaded = LoadDocument(target->Data(), name, false);
    if (loaded) {
      target->ImageReplaced();
      ToneMapAutomatically(*target);
      target->ImageChanged();
    } else if (!page) {
      pages.RemovePage(target);
    }
  }
  // The histogram, status, file message and tone advice all come after the busy section has ended.
  if (!loaded) return false;
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange | ufMemory);
  if (HasFileMessage()) MessageBox(Text(txOpenImage), LastFileMessage(), mkInformation);
  AdviseToneMapping(target->Data().ToneState);
  return true;
}

void TMainActions::Open(bool beside) {
  form.Pages().SetAddToView(beside);
  OpenImage(nullptr, "");
}

// Each file in a page of its own, the first one active at the end; a name that is no file says so.
void TMainActions::OpenFiles(const std::vector<std::string>& fileNames) {
  TImageFrameChild* first = nullptr;
  for (const std::string& name : fileNames) {
    if (!IsExistingFile(name)) {
      MessageBox(Text(txOpenImage), FormatText(Text(txUnableToLoadImage), name), mkError);
      continue;
    }
    // The active page right after the first successful open is remembered and activated again
    // after the loop. Names already open return false and are not captured.
    if (OpenImage(nullptr, name) && !first) first = form.ActivePage();
  }
  if (first) form.Pages().ActivatePage(first);
}

void TMainActions::New() {
  if (TFrmCustomDlg* dialog = form.Dialog(txNew)) dialog->ShowDialog();
}

void TMainActions::Duplicate(bool synchronise) {
  TImageFrameChild* source = form.ActivePage();
  if (!source || !form.HasImage()) return;
  TImageFrameChild* copy = nullptr;
  {
    const TBusySection busy(form);
    form.Pages().SetAddToView(true);
    copy = form.Pages().DuplicatePage(*source);
  }
  // The duplicate is synchronised only when asked and when it has a partner page.
  if (synchronise && copy->Partner()) copy->Synchronise(true);
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange);
}

void TMainActions::Properties() {
  TFrmCustomDlg* dialog = form.Dialog(txProperties);
  if (form.HasImage() && dialog) dialog->ShowDialog();
}

// The page's own file when its format can be written and is not a floating-point one.
bool TMainActions::Save() {
  TImageFrameChild* page = form.ActivePage();
  if (!page || !form.HasImage()) return false;
  TPageData& data = page->Data();
  // Falls back to the save dialog when the page has no file, when the format of its extension
  // cannot be written, or when the name is an HDR one.
  if (!data.HasFile || !CanWriteFormat(FormatOfExtension(data.Name)) || IsHdrName(data.Name)) return SaveAs();
  const bool saved = SaveBusy(form, data, data.Name);
  if (saved) form.RefreshStatus(ufAll | ufFileMenus);
  return saved;
}

bool TMainActions::SaveAs() {
  TImageFrameChild* page = form.ActivePage();
  if (!page || !form.HasImage()) return false;
  TPageData& data = page->Data();
  PrepareSaveFilters(data.ToneState == 1);
  const std::string name = SaveImageDialog(&form, data.Name, form.DefaultFolder());
  // An empty name means the dialog was cancelled or the user declined to overwrite.
  if (name.empty()) return false;
  if (!CanWriteFormat(FormatOfExtension(name))) {
    MessageBox(Text(txSaveImage), Text(txFormatNotSupported), mkWarning);
    return false;
  }
  const bool saved = SaveBusy(form, data, name);
  if (saved) form.RefreshStatus(ufAll | ufFileMenus);
  return saved;
}

bool TMainActions::AllowChanges(TImageFrameChild& page) {
  if (!page.IsModified(true)) return true;
  // The page is brought to the front so the save question concerns the picture on screen.
  if (&page != form.ActivePage()) form.Pages().ActivatePage(&page);
  // Yes saves through Save, which may open the save dialog. Any answer other than Yes or No keeps
  // the page open.
  switch (MessageBox(Text(txSaveImage), Text(txSaveChanges), mkYesNoCancel)) {
    case mrNo: return true;
    case mrYes: return Save();
    default: return false;
  }
}

bool TMainActions::Close(TImageFrameChild* page) {
  if (!page) page = form.ActivePage();
  if (!page || form.BusyCount() > 0) return false;
  // SetTool cancels and drops the active view's current tool before the page closes.
  if (page == form.ActivePage()) page->View().SetTool(tkSelection);
  bool closed = false;
  {
    const TBusySection busy(form);
    closed = form.Pages().ClosePage(page);
  }
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange | ufMemory);
  return closed;
}

bool TMainActions::CloseAll() {
  // Unlike Close, this does not check the busy count.
  for (TImageFrameChild* page : form.Pages().Pages()) page->SetToolToComeBack(tkSelection);
  const bool closed = form.Pages().CloseAll();
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange | ufMemory);
  return closed;
}

void TMainActions::Exit() { form.close(); }

void TMainActions::Browse(int direction) {
  TImageFrameChild* page = form.ActivePage();
  // Browsing waits while the form is busy or the view's tool is drawing.
  if (!page || form.BusyCount() > 0 || page->View().IsDrawing()) return;
  const std::string next = BrowseFolder(FileOf(*page), direction);
  // When there is no further file, only the status is refreshed.
  if (next.empty()) return form.RefreshStatus(ufAll);
  // The next file replaces the current page's image, after the usual question about unsaved
  // changes.
  OpenImage(page, next);
}
