#pragma once
// What the scripts need from the editor: the active page and the main window's frame around
// a command. The editor implements it with its windows; the command line without any.

#include <string>

#include "io/PageData.h"

class TScriptHost {
 public:
  virtual ~TScriptHost() = default;

  // The active page when it holds an image, else nullptr.
  virtual TPageData* ActivePage() = 0;
  // The bounding rectangle of the shown, non-inverted selection, else the whole image.
  virtual TRect WorkRect() = 0;
  virtual void HideSelection() = 0;
  // A rectangle selection (shown where there is a window), the work rectangle of the commands
  // that follow; an empty rect removes the selection.
  virtual void SelectRect(const TRect& rect) = 0;

  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // Repaints the active page after a command; refit after a change of size.
  virtual void RefreshPage(bool refit) = 0;
  // Lets pending window events through, so that a stop request can arrive.
  virtual void ProcessEvents() = 0;

  // The script's own "message": an information box with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // Why a run stopped (an information box in the editor, standard error without it).
  virtual void ReportFailure(const std::string& text) = 0;
  // A source run is about to process file index (from 0) of count.
  virtual void SourceFileStarted(int index, int count, const std::string& fileName) = 0;

  // The main window's open routine into the active page: may ask to save changes first; an
  // empty name shows the open dialog. False when nothing was opened.
  virtual bool OpenImage(const std::string& fileName) = 0;
  // The quiet open of a source file into the active page, creating the page if need be. On
  // failure the file message says why.
  virtual bool LoadIntoActivePage(const std::string& fileName) = 0;
  // The quiet save of the active page under a writable name.
  virtual bool SaveActivePageAs(const std::string& fileName) = 0;
  // The save-as dialog for the active page; false when cancelled or refused.
  virtual bool SaveActivePageWithDialog() = 0;
};
