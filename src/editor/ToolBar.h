#pragma once
// The tool bar across the top of the window: the whole menu behind a "-" button, buttons that
// repeat file, script, adjustment and tool entries of the menu, the colour well, and the
// option group of the active tool: the selection shapes, the scroll speed, the line's width and
// style, the brush's size, tip and pressure, the clone tool's size, mode, tip and pressure.

#include <functional>
#include <vector>

#include "widgets/ColorPair.h"
#include "widgets/MenuTxt.h"
#include "widgets/PnlBar.h"

class QComboBox;
class TMainMenu;
class TColorManager;
class TRectButton;
struct TToolState;

// The process-wide foreground and background colours of the tool settings, for the controls.
class TToolColours final : public TColorPair {
 public:
  explicit TToolColours(TToolState& tools) : tools(tools) {}
  std::uint32_t Foreground() const override;
  std::uint32_t Background() const override;
  void SetForeground(std::uint32_t value) override;
  void SetBackground(std::uint32_t value) override;

 private:
  TToolState& tools;
};

class TToolBar : public TPanelBar {
 public:
  TToolBar(TMainMenu& menu, TToolState& tools, QWidget* parent = nullptr);

  // Shows the option group of the tool kind (none without an image).
  void ShowOptionsOf(int toolKind, bool image);
  // The option controls show the values of the tool settings.
  void ShowToolOptions();
  TRectButton* MenuButton() const { return menuButton; }

  // An option was changed by the user: its value is in the tool settings.
  std::function<void()> OnOptionChanged;
  // The user is done with a field: the keyboard focus may go back.
  std::function<void()> OnFieldLeft;

 private:
  // One builder for each part of the bar, left to right.
  void AddMenuButton();
  void AddCommandButtons();
  void AddToolOptions(TToolState& tools);
  int AddGroup(const std::vector<std::pair<const char*, int>>& buttons, bool separator);
  int AddOptionGroup(int kind);
  // The group as wide as its controls.
  void FitOptionGroup(int group);
  QComboBox* AddListTo(int group, int width);
  void Bind(QComboBox* list, std::uint8_t& field);
  void AddList(int group, const std::vector<TTextId>& texts, std::uint8_t& field);
  void AddLineStyles(int group, std::uint8_t& field);
  void AddSizeField(int group, std::uint16_t& field);
  void AddTipSwitch(int group, std::uint8_t& field);
  void AddPressure(int group, std::uint8_t& field);
  void Changed();
  void LeaveField();

  TMainMenu& menu;
  TToolColours colours;
  TRectButton* menuButton = nullptr;
  TColorManager* colourWell = nullptr;
  int optionGroups[6] = {-1, -1, -1, -1, -1, -1};  // by tool kind, from 1
  // Put the values of the settings back into the controls, without their events.
  std::vector<std::function<void()>> showValues;
};
