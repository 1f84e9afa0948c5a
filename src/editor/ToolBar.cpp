#include "editor/ToolBar.h"

#include <QMenu>

#include "editor/MainMenu.h"
#include "editor/ToolState.h"
#include "widgets/Buttons.h"
#include "widgets/ColorMng.h"
#include "widgets/DarkLook.h"
#include "widgets/ShapeButton.h"

namespace {

constexpr int ButtonWidth = 30;
constexpr int ColourWellWidth = 180;

}  // namespace

std::uint32_t TToolColours::Foreground() const { return tools.foreground; }
std::uint32_t TToolColours::Background() const { return tools.background; }
void TToolColours::SetForeground(std::uint32_t value) { tools.foreground = value & 0xFFFFFF; }
void TToolColours::SetBackground(std::uint32_t value) { tools.background = value & 0xFFFFFF; }

TToolBar::TToolBar(TMainMenu& menu, TToolState& tools, QWidget* parent)
    : TPanelBar(parent), menu(menu), colours(tools) {
  setFixedHeight(Scaled(34));
  SetMargin(Scaled(2));
  const int first = AddItem(Scaled(ButtonWidth), true, false);
  menuButton = new TRectButton("-", ItemAt(first));
  menuButton->setFixedWidth(Scaled(ButtonWidth));
  menuButton->SetOnClick([this](TSimpleButton& button) {
    QMenu popup(&button);
    this->menu.FillPopupWithMenu(popup);
    popup.exec(button.mapToGlobal(QPoint(0, button.height())));
  });
  AddGroup({{"O", menu.open}, {"S", menu.save}, {"Sa", menu.saveAs}, {"Vs", menu.vectorScript},
            {"Bs", menu.batchScript}}, true);
  AddGroup({{"Wb", menu.automaticWhiteBalance}, {"Eq", menu.automaticEqualization}, {"Hg", menu.histogram},
            {"Sc", menu.sCurve}}, true);
  AddGroup({{"A", menu.toolEntries[1]}, {"B", menu.toolEntries[2]}, {"C", menu.toolEntries[3]},
            {"D", menu.toolEntries[4]}, {"E", menu.toolEntries[5]}}, true);
  const int well = AddItem(Scaled(ColourWellWidth), true, true);
  colourWell = new TColorManager(colours, ItemAt(well));
  colourWell->setFixedWidth(Scaled(ColourWellWidth));
  shapeGroup = AddItem(Scaled(ButtonWidth) * 6, false, true);
  for (int shape = 0; shape < 6; ++shape) {
    auto* button = new TShapeButton(TButtonShape(shape), ItemAt(shapeGroup));
    button->setFixedWidth(Scaled(ButtonWidth));
    menu.LinkButton(menu.shapeEntries[shape], button);
  }
}

int TToolBar::AddGroup(const std::vector<std::pair<const char*, int>>& buttons, bool separator) {
  const int group = AddItem(Scaled(ButtonWidth) * int(buttons.size()), true, separator);
  for (const auto& [text, entry] : buttons) {
    auto* button = new TRectButton(text, ItemAt(group));
    button->setFixedWidth(Scaled(ButtonWidth));
    menu.LinkButton(entry, button);
  }
  return group;
}

void TToolBar::ShowOptionsOf(int toolKind, bool image) { ItemAt(shapeGroup)->setVisible(image && toolKind == 1); }

