#pragma once
// A script host for the fuzz targets: one page with a small picture, and no file or window
// touched. Opens and loads give a fresh picture, saves succeed without writing.

#include <functional>
#include <string>

#include "script/ScriptHost.h"

class TFuzzHost final : public TScriptHost {
 public:
  // A picture of this size at 1 pixel per inch, so that sizes in any unit stay small.
  explicit TFuzzHost(int side) : side(side) { GivePicture(); }

  // Called after every batch command, where the editor lets "Break" through.
  std::function<void()> afterCommand;

  TPageData& Page() { return page; }

  TPageData* ActivePage() override { return page.InUse ? &page : nullptr; }
  TRect WorkRect() override { return page.Image.BoundsRect(); }
  void HideSelection() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  void RefreshPage(bool) override {}
  void ProcessEvents() override {
    if (afterCommand) afterCommand();
  }
  void ShowMessage(const std::string&) override {}
  void ReportFailure(const std::string&) override {}
  void SourceFileStarted(int, int, const std::string&) override {}
  bool OpenImage(const std::string& fileName) override { return !fileName.empty() && GivePicture(); }
  bool LoadIntoActivePage(const std::string&) override { return GivePicture(); }
  bool SaveActivePageAs(const std::string&) override { return page.InUse; }
  bool SaveActivePageWithDialog() override { return page.InUse; }

 private:
  bool GivePicture() {
    THdrImage image(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) image.Row(y)[x] = {float(x) / side, float(y) / side, 0.5f, 1};
    page.SetImage(image, "Fuzz");
    page.Resolution = 1;
    return true;
  }

  TPageData page;
  int side;
};
