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

  TRawGraphic& Histogram() const { return *histogram; }
  TSliderListBox& QuickSliders() const { return *sliders; }
  TSimpleText& MemoryText() const { return *memory; }

  // Bit i + 1 shows section i (of TSideSection); the other bits are kept as they came.
  int Sections() const;
  void SetSections(int bits);

  // The slider values moved by the user: luminosity, contrast, saturation, gamma.
  std::function<void(const int values[4])> OnQuickAdjust;
  std::function<void()> OnMemoryClick;

 private:
  void ShowSections();

  TMultiUpDown* toggles;
  TRawGraphic* histogram;
  TSliderListBox* sliders;
  TSimpleText* memory;
  int sectionItems[SideSectionCount] = {};
  int stored = 0;
};
