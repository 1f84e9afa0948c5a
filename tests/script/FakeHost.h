/*
 * Answers each TScriptHost call either by recording it in public vectors and counters that tests
 * read back, or by handing it to the page file functions on its single page. ActivePage gives the
 * page only once it is in use, so commands before GivePicture or an open find none. Tests steer
 * the script by setting workRect and dialogSaves directly.
 */
#pragma once
// A script host without windows that records what the scripts asked of it.

#include <string>
#include <vector>

#include "io/FileFormats.h"
#include "io/PageFile.h"
#include "script/ScriptHost.h"
#include "support/TestImages.h"

class TFakeHost : public TScriptHost {
 public:
  TPageData page;
  // UnboundedRect, clipped to the bounds, means the whole picture.
  TRect workRect = UnboundedRect;  // clipped to the image when asked
  bool dialogSaves = false;         // the save-as dialog's answer
  std::vector<std::string> messages, failures, opened, events;
  int busy = 0;

  TPageData* ActivePage() override { return page.InUse ? &page : nullptr; }
  TRect WorkRect() override {
    TRect rect;
    IntersectRect(rect, workRect, page.Image.BoundsRect());
    return rect;
  }
  void HideSelection() override { events.push_back("hide selection"); }
  // An empty rectangle gives the whole picture back.
  void SelectRect(const TRect& rect) override { workRect = IsRectEmpty(rect) ? UnboundedRect : rect; }
  // busy is back at 0 only when every BeginBusy had its EndBusy.
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
  void RefreshPage(bool refit) override { events.push_back(refit ? "refresh refit" : "refresh"); }
  void ProcessEvents() override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ReportFailure(const std::string& text) override { failures.push_back(text); }
  void SourceFileStarted(int, int, const std::string&) override {}
  bool OpenImage(const std::string& fileName) override {
    opened.push_back(fileName);
    // An empty name fails without trying to load.
    return !fileName.empty() && LoadDocument(page, fileName, true);
  }
  bool LoadIntoActivePage(const std::string& fileName) override { return LoadIntoPage(page, fileName); }
  bool SaveActivePageAs(const std::string& fileName) override { return SavePageAs(page, fileName); }
  bool SaveActivePageWithDialog() override {
    events.push_back("save dialog");
    return dialogSaves;
  }

  // Only the image is replaced; workRect stays as tests or select lines left it.
  void GivePicture(int width, int height) {
    THdrImage image;
    FillPattern(image, width, height);
    page.SetImage(image, "New");
  }
};
