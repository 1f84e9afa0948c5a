#pragma once
// The scripts without any window: one page, the script's messages on standard output and
// failures through the given sink. Nothing is asked: an open without a file and a save
// without a name fail with a message instead of showing a dialog.

#include <functional>
#include <string>

#include "io/PageData.h"
#include "script/ScriptHost.h"

class THeadlessHost final : public TScriptHost {
 public:
  using TLineSink = std::function<void(const std::string& line)>;

  // progress: whether a source run reports each file (a terminal is watching); messages go to
  // standard output unless a sink is given.
  THeadlessHost(TLineSink failures, bool progress, TLineSink messages = {})
      : failures(std::move(failures)), messages(std::move(messages)), progress(progress) {
    page.KeepsHistory = false;
  }

  TPageData& Page() { return page; }

  TPageData* ActivePage() override { return page.InUse ? &page : nullptr; }
  TRect WorkRect() override {
    TRect rect;
    return IntersectRect(rect, selection, page.Image.BoundsRect()) ? rect : page.Image.BoundsRect();
  }
  void HideSelection() override { selection = {}; }
  void SelectRect(const TRect& rect) override { selection = rect; }
  void BeginBusy() override {}
  void EndBusy() override {}
  void RefreshPage(bool) override {}
  void ProcessEvents() override {}
  void ShowMessage(const std::string& text) override;
  void ReportFailure(const std::string& text) override;
  void SourceFileStarted(int index, int count, const std::string& fileName) override;
  bool OpenImage(const std::string& fileName) override;
  bool LoadIntoActivePage(const std::string& fileName) override;
  bool SaveActivePageAs(const std::string& fileName) override;
  bool SaveActivePageWithDialog() override;

 private:
  TRect selection;  // empty: none
  TPageData page;
  TLineSink failures, messages;
  bool progress;
};
