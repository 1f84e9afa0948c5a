#pragma once
// A host for dialogs without the editor's window: one page with an image, a work rectangle,
// and counters of what the dialogs asked for.

#include <QApplication>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

#include "dialogs/DialogHost.h"
#include "dialogs/DlgCustomFilter.h"
#include "dialogs/DlgParams.h"
#include "process/Adjust.h"
#include "support/TestImages.h"
#include "widgets/Slider.h"

// The script engines' side of the fake host: the page alone, without files or boxes.
class TFakeScriptHost : public TScriptHost {
 public:
  explicit TFakeScriptHost(TPageData& page) : page(page) {}
  TPageData* ActivePage() override { return &page; }
  TRect WorkRect() override { return page.Image.BoundsRect(); }
  void HideSelection() override {}
  void SelectRect(const TRect&) override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  void RefreshPage(bool) override {}
  void ProcessEvents() override {}
  void ShowMessage(const std::string&) override {}
  void ReportFailure(const std::string&) override {}
  void SourceFileStarted(int, int, const std::string&) override {}
  bool OpenImage(const std::string&) override { return false; }
  bool LoadIntoActivePage(const std::string&) override { return false; }
  bool SaveActivePageAs(const std::string&) override { return false; }
  bool SaveActivePageWithDialog() override { return false; }

 private:
  TPageData& page;
};

class TFakeDialogHost : public TDialogHost {
 public:
  TFakeDialogHost() {
    FillPattern(page.Image, 40, 30);
    page.InUse = true;
    SetDialogHost(this);
  }
  ~TFakeDialogHost() override { SetDialogHost(nullptr); }

  QWidget* MainWindow() override { return nullptr; }
  TPageData* ActivePageData() override { return &page; }
  TRect WorkRect() override { return workRect.left == workRect.right ? page.Image.BoundsRect() : workRect; }
  THdrAlpha SelectionMask(TRect& rect, bool opposite) override {
    if (mask.IsEmpty()) {
      rect = {};
      return {};
    }
    rect = maskPlace;
    if (!opposite) return mask;
    THdrAlpha outside = mask;
    for (int y = 0; y < outside.Height(); ++y)
      for (int x = 0; x < outside.Width(); ++x) outside.Row(y)[x] = 1 - outside.Row(y)[x];
    return outside;
  }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
  void RefreshAfterApply() override { ++refreshes; }
  void RefreshAfterResize() override { ++resizes; }
  bool AddImagePage(int width, int height, std::uint32_t colour, float resolution) override {
    newPage = {width, height, colour, resolution};
    return true;
  }
  void MoveInHistory(int steps) override {
    for (; steps < 0; ++steps) page.Undo();
    for (; steps > 0; --steps) page.Redo();
  }
  void RegisterRepeat(const std::string& name, std::function<void()> handler) override {
    repeatName = name;
    repeat = std::move(handler);
  }
  TScriptHost& ScriptHost() override { return scriptHost; }
  void SetImagePicker(std::function<void(TPoint image)> value) override { picker = std::move(value); }
  bool DialogAnchor(QPoint&) override { return false; }
  bool SelectionOutline(TShapeData& shape, TRect& box) override {
    if (IsRectEmpty(selectionBox)) return false;
    shape = selectionShape;
    box = selectionBox;
    return true;
  }
  void SetViewPainter(TViewPainter painter) override { viewPainter = std::move(painter); }
  void RepaintView() override { ++repaints; }
  TRect VisibleImageRect() override { return visible; }
  void PaintViewNow() override { ++paintsNow; }
  int ReducedViewLevel() override { return reduced.IsEmpty() ? 0 : reducedLevel; }
  const THdrImage& ReducedView() override { return reduced; }
  void ShowReducedPreview(const THdrImage& preview) override { shownReduced.emplace_back().Assign(&preview); }
  void ShowBatchScript(const std::string& script, const std::string& status) override {
    batchScript = script;
    batchStatus = status;
  }

  // The command that opens a filter window, over its own step.
  void OpenFilter(TFrmCustomFilter& dialog, const std::string& name) { dialog.OpenOverStep(name); }

  TPageData page;
  TFakeScriptHost scriptHost{page};
  TRect workRect;
  THdrAlpha mask;
  TRect maskPlace;
  int busy = 0, refreshes = 0, resizes = 0;
  struct {
    int width = 0, height = 0;
    std::uint32_t colour = 0;
    float resolution = 0;
  } newPage;
  std::string repeatName;
  std::function<void()> repeat;
  std::function<void(TPoint)> picker;
  TShapeData selectionShape;
  TRect selectionBox;
  TViewPainter viewPainter;
  int repaints = 0;
  TRect visible;  // what the view shows; empty: the whole image
  int paintsNow = 0;
  THdrImage reduced;  // the view's reduced copy; empty: the view paints the picture itself
  int reducedLevel = 1;
  std::deque<THdrImage> shownReduced;
  std::string batchScript, batchStatus;
};

// A filter window of one slider that brightens by value / 100.
class TBrightenDialog : public TFrmCustomFilter {
 public:
  explicit TBrightenDialog(int initial = 20) : TFrmCustomFilter("Brighten", "Brighten") {
    slider = AddSlider(-100, 100, initial, 8);
    AddResetButton();
    LayoutButtons();
    SetFlag(dfConstructing, false);
    LoadParams();
  }
  void Move(int value) { slider->SetValue(0, value); }
  void PreviewInBands() { PreviewsInBands = true; }
  TSlider* slider;
  int filtered = 0, depth = 0, deepest = 0, completed = 0;
  std::vector<TRect> rects;  // of every filtering, in order
  std::vector<float> scales;  // and the preview's scale during it
  // Runs inside the next filtering, as window events would while a preview reports progress.
  std::function<void()> duringFilter;

 protected:
  bool ValidateParams() override { return slider->Value() != 0; }
  void ResetParams() override { slider->SetValueQuiet(0, 0); }
  void FilterImage(THdrImage& image, TRect rect) override {
    ++filtered;
    deepest = std::max(deepest, ++depth);
    rects.push_back(rect);
    scales.push_back(PreviewScale());
    // Whatever happens, the depth goes back: a cancelled preview leaves by an exception.
    struct TLeave {
      int& depth;
      ~TLeave() { --depth; }
    } leave{depth};
    if (auto events = std::exchange(duringFilter, nullptr)) events();
    AddBrightness(image, rect, slider->Value() / 100.0f);
    ++completed;
  }
};
