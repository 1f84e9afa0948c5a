#pragma once
// The side panel at the window's right edge: toggles that show or hide its sections, the
// histogram of the active image, the text menu, the browse buttons, the quick adjustment
// sliders and the undo, fade and redo buttons over the "Memory used" text.

#include <functional>

#include "widgets/PnlBar.h"

class TMainMenu;
class TMultiUpDown;
class TRawGraphic;
class TSimpleText;
class TSliderListBox;

enum TSideSection : int { sdHistogram = 0, sdMenu, sdBrowse, sdQuickSliders, sdUndoButtons, SideSectionCount };

class TSidePanel : public TPanelBar {
 public:
  explicit TSidePanel(TMainMenu& menu, QWidget* parent = nullptr);

  // The height of the visible sections with the histogram at its full height, and at its
  // smallest: a shorter panel than that scrolls (see TVerticalScroller).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TRawGraphic& Histogram() const { return *histogram; }
  TSliderListBox& QuickSliders() const { return *sliders; }
  TSimpleText& MemoryText() const { return *memory; }

  // Bit i + 1 shows section i (of TSideSection); the other bits are kept as they came.
  int Sections() const;
  void SetSections(int bits);

  // The slider values moved by the user: luminosity, contrast, saturation, gamma.
  std::function<void(const int values[4])> OnQuickAdjust;
  std::function<void()> OnMemoryClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // One builder for each row of the panel, top down.
  void AddToggles();
  void AddHistogram();
  void AddBrowseButtons(TMainMenu& menu);
  void AddQuickSliders();
  void AddUndoButtons(TMainMenu& menu);
  void ShowSections();
  // The histogram gives up height before anything scrolls.
  void FitHistogram();
  // The panel's height with the histogram's section at the given size.
  int HeightWithHistogram(int size) const;

  TMultiUpDown* toggles;
  TRawGraphic* histogram;
  TSliderListBox* sliders;
  TSimpleText* memory;
  int sectionItems[SideSectionCount] = {};
  int stored = 0;
};
