#pragma once
// The tool bar across the top of the window: the whole menu behind a "-" button, buttons that
// repeat file, script, adjustment and tool entries of the menu, the colour well, and the
// option group of the active tool (the selection shapes for the selection tool).

#include <vector>

#include "widgets/ColorPair.h"
#include "widgets/PnlBar.h"

class TMainMenu;
class TColorManager;
class TRectButton;
class TShapeButton;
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
  TRectButton* MenuButton() const { return menuButton; }

 private:
  int AddGroup(const std::vector<std::pair<const char*, int>>& buttons, bool separator);

  TMainMenu& menu;
  TToolColours colours;
  TRectButton* menuButton = nullptr;
  TColorManager* colourWell = nullptr;
  int shapeGroup = -1;
};
