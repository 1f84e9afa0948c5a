/*
 * Turns script engine calls into actions on the main form. Each method forwards to TFrmMain, its
 * active view, its actions or its page list. Loading and saving also refresh the histogram and
 * status. Messages and failures both appear as information boxes.
 */
#include "editor/EditorScriptHost.h"

#include <QCoreApplication>

#include "editor/MainForm.h"
#include "io/PageFile.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

TPageData* TEditorScriptHost::ActivePage() { return form.ActivePageData(); }

TRect TEditorScriptHost::WorkRect() { return form.WorkRect(); }

void TEditorScriptHost::HideSelection() {
  if (TFrameImageBox* view = form.ActiveView()) view->HideSelection();
}

void TEditorScriptHost::SelectRect(const TRect& rect) {
  TFrameImageBox* view = form.ActiveView();
  if (!view) return;
  // An empty rect removes the selection altogether instead of selecting nothing.
  if (IsRectEmpty(rect)) return view->RemoveSelection();
  // SelectAll makes sure a visible, active selection exists. Its shape is then replaced by the
  // given rect as shape kind 0.
  view->SelectAll();
  view->Selection()->SetShape(0, rect);
}

void TEditorScriptHost::BeginBusy() { form.BeginBusy(); }

void TEditorScriptHost::EndBusy() { form.EndBusy(); }

void TEditorScriptHost::RefreshPage(bool refit) {
  if (refit)
    form.RefreshAfterResize();
  else
    form.RefreshAfterApply();
}

// Handles the calling thread's pending events so the window keeps responding during long scripts.
void TEditorScriptHost::ProcessEvents() { QCoreApplication::processEvents(); }

void TEditorScriptHost::ShowMessage(const std::string& text) { Message(text, mkInformation); }

void TEditorScriptHost::ReportFailure(const std::string& text) { Message(text, mkInformation); }

void TEditorScriptHost::SourceFileStarted(int index, int count, const std::string& fileName) {
  form.ShowSourceFile(index, count, fileName);
}

// The script's window holds the lock while it runs: the open routine goes on regardless.
bool TEditorScriptHost::OpenImage(const std::string& fileName) {
  // Given the active page, the image replaces that page's content after AllowChanges may ask about
  // saving. With no active page, a new page is opened.
  return form.Actions().OpenImage(form.ActivePage(), fileName, true);
}

// Into the active page, or a new one; a new page that received nothing goes again.
bool TEditorScriptHost::LoadIntoActivePage(const std::string& fileName) {
  TImageFrameChild* page = form.ActivePage();
  // This is remembered so that only a page created here is removed when loading fails.
  const bool added = !page;
  if (added) page = form.Pages().AddPage();
  const bool loaded = LoadIntoPage(page->Data(), fileName);
  if (loaded) {
    page->ImageReplaced();
  } else if (added) {
    form.Pages().RemovePage(page);
  }
  // The histogram and status are refreshed even after a failure, because a page may have been
  // added and removed again.
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange | ufMemory);
  return loaded;
}

bool TEditorScriptHost::SaveActivePageAs(const std::string& fileName) {
  TPageData* page = form.ActivePageData();
  // This is false when there is no active page. The status is refreshed only after a successful
  // save.
  const bool saved = page && SavePageAs(*page, fileName);
  if (saved) form.RefreshStatus(ufAll | ufFileMenus);
  return saved;
}

bool TEditorScriptHost::SaveActivePageWithDialog() { return form.Actions().SaveAs(); }
