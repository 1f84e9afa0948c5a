#pragma once
// The script engines' view of the editor: the active page, its selection, the window's busy
// state and refresh, its open and save routines, and messages as boxes.

#include "script/ScriptHost.h"

class TFrmMain;

class TEditorScriptHost final : public TScriptHost {
 public:
  explicit TEditorScriptHost(TFrmMain& form) : form(form) {}

  TPageData* ActivePage() override;
  TRect WorkRect() override;
  void HideSelection() override;
  void SelectRect(const TRect& rect) override;
  void BeginBusy() override;
  void EndBusy() override;
  void RefreshPage(bool refit) override;
  void ProcessEvents() override;
  void ShowMessage(const std::string& text) override;
  void ReportFailure(const std::string& text) override;
  void SourceFileStarted(int index, int count, const std::string& fileName) override;
  bool OpenImage(const std::string& fileName) override;
  bool LoadIntoActivePage(const std::string& fileName) override;
  bool SaveActivePageAs(const std::string& fileName) override;
  bool SaveActivePageWithDialog() override;

 private:
  TFrmMain& form;
};
