/*
 * Builds the side panel as a column of panel items, one builder per section run top down, and
 * keeps their visibility in step with the toggle row. sectionItems records each section's item
 * index as the builders run, so the constructor's order sets the order on screen. ShowSections,
 * SetSections and resizes all end in FitHistogram, which gives the histogram a height between its
 * smallest and full size so that the panel fits before it has to scroll. Buttons act through menu
 * entries linked by LinkButton, not through handlers of their own.
 */
#include "editor/SidePanel.h"

#include <algorithm>

#include "editor/MainMenu.h"
#include "widgets/Buttons.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MultiUpDown.h"
#include "widgets/RawGraphic.h"
#include "widgets/SimpleText.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"

namespace {

constexpr int PanelWidth = 240;
constexpr int PanelMargin = 3;
constexpr int ToggleHeight = 14;
constexpr int ButtonHeight = 24;
// The histogram's height at most and at least.
int FullHistogram() { return Scaled(PanelWidth) * 3 / 4; }
// At a scaled width of 240 the histogram ranges from 48 to 180 pixels.
int SmallestHistogram() { return Scaled(PanelWidth) / 5; }

QString SliderCaption(TTextId text, int kind) { return QString::fromStdString(ValueLabel(Text(text), kind)); }

// A row of buttons linked to menu entries, sharing the panel's inside (less its left border
// and its margins) with the sections' spacing between them.
void AddLinkedButtons(TMainMenu& menu, TPanelItem* section, const std::vector<std::pair<QString, int>>& buttons) {
  // count must be at least 1, since it divides.
  const int count = int(buttons.size());
  const int inside = Scaled(PanelWidth) - 1 - 2 * Scaled(PanelMargin);
  // With inside 233, four buttons and spacing 3, each is (233 - 9) / 4 = 56 wide; the remainder is
  // dropped, so the row may end a few pixels short.
  const int width = (inside - (count - 1) * section->Spacing()) / count;
  for (const auto& [text, entry] : buttons) {
    auto* button = new TRectButton(text, section);
    button->SetLook(rlFramed);
    button->setFixedWidth(width);
    menu.LinkButton(entry, button);
  }
}

}  // namespace

TSidePanel::TSidePanel(TMainMenu& menu, QWidget* parent) : TPanelBar(parent) {
  SetDirection(pdColumn);
  SetBorders(bdLeft, 1);
  SetMargin(Scaled(PanelMargin));
  setFixedWidth(Scaled(PanelWidth));
  AddToggles();
  AddHistogram();
  // The menu section is as tall as the menu needs, and the menu is moved into that item.
  sectionItems[sdMenu] = AddItem(menu.RequiredHeight(), true, true);
  menu.setParent(ItemAt(sectionItems[sdMenu]));
  AddBrowseButtons(menu);
  AddQuickSliders();
  AddUndoButtons(menu);
  // Every section lets its last child stretch to fill the section's width.
  for (int section : sectionItems) ItemAt(section)->SetStretchLast(true);
}

void TSidePanel::AddToggles() {
  // The toggle row has no entry in sectionItems, so ShowSections never hides it.
  const int toggleItem = AddItem(Scaled(ToggleHeight), true, false);
  toggles = new TMultiUpDown(ItemAt(toggleItem));
  // One toggle per section, and the row is fixed to its hinted width.
  toggles->SetCount(SideSectionCount);
  toggles->SetOnColor(HighlightColor);
  toggles->setFixedWidth(toggles->sizeHint().width());
  // A click re-reads all the toggle bits, so any change of any toggle re-shows every section.
  toggles->SetOnClick([this](TVirtualRegions&, int) { ShowSections(); });
}

void TSidePanel::AddHistogram() {
  // The histogram starts at full height; FitHistogram shrinks it later when space is short.
  sectionItems[sdHistogram] = AddItem(FullHistogram(), true, true);
  histogram = new TRawGraphic(ItemAt(sectionItems[sdHistogram]));
  histogram->SetBorder(1, Shade(BaseColor, -0.45));
  histogram->SetDeviceResolution(true);
}

void TSidePanel::AddBrowseButtons(TMainMenu& menu) {
  sectionItems[sdBrowse] = AddItem(Scaled(ButtonHeight), true, true);
  AddLinkedButtons(menu, ItemAt(sectionItems[sdBrowse]),
                   {{"<<", menu.firstImage}, {"<", menu.previousImage}, {">", menu.nextImage}, {">>", menu.lastImage}});
}

void TSidePanel::AddQuickSliders() {
  sliders = new TSliderListBox;
  const std::pair<TTextId, int> quick[] = {{txLuminosity, 1}, {txContrast, 1}, {txSaturation, 1}, {txGammaCorrect, 3}};
  for (const auto& [text, kind] : quick) sliders->AddSlider(-100, 100, 0, SliderCaption(text, kind), kind == 3 ? 4 : 2);
  // The item's height is taken from the slider box after all four sliders are added, and the box
  // is moved into that item only then.
  sectionItems[sdQuickSliders] = AddItem(sliders->height(), true, true);
  sliders->setParent(ItemAt(sectionItems[sdQuickSliders]));
  sliders->SetOnChanged([this](TSliderListBox& box, int) {
    // All four values go out on every change, in the order added, whichever slider moved.
    const int values[4] = {box.Slider(0)->Value(), box.Slider(1)->Value(), box.Slider(2)->Value(),
                           box.Slider(3)->Value()};
    if (OnQuickAdjust) OnQuickAdjust(values);
  });
}

void TSidePanel::AddUndoButtons(TMainMenu& menu) {
  // The undo section holds the button row plus one text line with 8 of padding.
  const int textHeight = QFontMetrics(font()).height() + Scaled(8);
  sectionItems[sdUndoButtons] = AddItem(Scaled(ButtonHeight) + textHeight, true, true);
  TPanelItem* undoSection = ItemAt(sectionItems[sdUndoButtons]);
  undoSection->SetDirection(pdColumn);
  // Inside the undo section, a column: the fixed-height button row, then the memory text under it.
  auto* buttonRow = new TPanelItem(Scaled(ButtonHeight), false, undoSection);
  buttonRow->setFixedHeight(Scaled(ButtonHeight));
  AddLinkedButtons(menu, buttonRow, {{Text(txUndo), menu.undo}, {Text(txFade), menu.fade}, {Text(txRedo), menu.redo}});
  memory = new TSimpleText(QString(), undoSection);
  memory->SetOnClick([this](TSimpleText&) {
    if (OnMemoryClick) OnMemoryClick();
  });
}

// Bit 0 of the stored set stands for the toggle row itself; sections 1 to 5 follow it.
int TSidePanel::Sections() const { return (stored & ~0x3E) | int(toggles->Bits() << 1); }

void TSidePanel::SetSections(int bits) {
  // Everything is stored, but bits 1 to 5 go to the toggles: 0x07 sets toggles 0x03 (histogram and
  // menu), and Sections() then gives (0x07 & ~0x3E) | 0x06 = 0x07 again.
  stored = bits;
  toggles->SetBits(std::uint64_t(bits >> 1) & 0x1F);
  ShowSections();
}

void TSidePanel::ShowSections() {
  // Layout is suspended while visibilities change and the histogram is refitted, so the panel is
  // laid out once.
  SuspendLayout();
  for (int section = 0; section < SideSectionCount; ++section)
    ItemAt(sectionItems[section])->setVisible(toggles->Bits() & (1u << section));
  FitHistogram();
  ResumeLayout();
  // updateGeometry makes the parent ask again for the size hints, which depend on which sections
  // are visible.
  updateGeometry();
}

int TSidePanel::HeightWithHistogram(int size) const {
  const TPanelItem* histogramItem = ItemAt(sectionItems[sdHistogram]);
  // A hidden histogram adds nothing; otherwise the difference from its current size is applied:
  // content 600 with the histogram now 180, asked at 48, gives 468 plus both margins.
  const int change = histogramItem->isHidden() ? 0 : size - histogramItem->Size();
  return ContentSize() + change + 2 * Margin();
}

QSize TSidePanel::sizeHint() const { return {width(), HeightWithHistogram(FullHistogram())}; }

QSize TSidePanel::minimumSizeHint() const { return {width(), HeightWithHistogram(SmallestHistogram())}; }

void TSidePanel::FitHistogram() {
  TPanelItem* histogramItem = ItemAt(sectionItems[sdHistogram]);
  const int spare = height() - HeightWithHistogram(FullHistogram());
  // spare is the height left over, or short, with a full histogram: a panel 60 short turns 180
  // into 120, and the result is held between the smallest and full sizes.
  const int size = std::clamp(FullHistogram() + spare, SmallestHistogram(), FullHistogram());
  // SetSize is called only when the size really differs.
  if (size != histogramItem->Size()) histogramItem->SetSize(size);
}

void TSidePanel::resizeEvent(QResizeEvent* event) {
  // The histogram is fitted first, so the base class's resize handling already uses its new
  // height.
  FitHistogram();
  TPanelBar::resizeEvent(event);
}
