/*
 * Builds the editor's tool bar as a row of panel items, from left to right: a popup-menu button,
 * three groups of command buttons tied to menu entries, a colour well, and one option group for
 * each tool kind from 1 to 5. When the user changes a tool option, the option control writes
 * straight into a field of the shared tool settings and then calls OnOptionChanged. Each control
 * also stores a closure in showValues that writes the field back into the control with its events
 * silenced. ShowToolOptions runs those closures, and ShowOptionsOf leaves at most one option group
 * visible. The handlers hold references to the settings fields, so the settings must outlive the
 * bar.
 */
#include "editor/ToolBar.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>

#include "editor/MainMenu.h"
#include "editor/ToolState.h"
#include "widgets/Buttons.h"
#include "widgets/CBLineStyle.h"
#include "widgets/ColorMng.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"
#include "widgets/ShapeButton.h"
#include "widgets/TextSlider.h"

namespace {

// Widths and spacing are in unscaled pixels, and every use passes them through Scaled.
constexpr int ButtonWidth = 30;
constexpr int ColourWellWidth = 180;
constexpr int FieldWidth = 62;
constexpr int ListWidth = 96;
constexpr int StyleListWidth = 112;
constexpr int SliderWidth = 128;
constexpr int OptionSpacing = 6;

// The caption shows the level's percentage: level 7 gives PressureOf 0.5, times 100, which is 50.
QString PressureCaption(int level) {
  return QString::fromStdString(FormatValues(ValueLabel(Text(txPressure), 1), {PressureOf(level) * 100.0}));
}

}  // namespace

std::uint32_t TToolColours::Foreground() const { return tools.foreground; }
std::uint32_t TToolColours::Background() const { return tools.background; }
// Only the low 24 colour bits are kept, so 0xFF123456 is stored as 0x123456.
void TToolColours::SetForeground(std::uint32_t value) { tools.foreground = value & 0xFFFFFF; }
void TToolColours::SetBackground(std::uint32_t value) { tools.background = value & 0xFFFFFF; }

TToolBar::TToolBar(TMainMenu& menu, TToolState& tools, QWidget* parent)
    : TPanelBar(parent), menu(menu), colours(tools) {
  setFixedHeight(Scaled(34));
  SetMargin(Scaled(2));
  AddMenuButton();
  AddCommandButtons();
  // The colour manager edits the colours through TToolColours, so its changes land directly in the
  // tool settings.
  const int well = AddItem(Scaled(ColourWellWidth), true, true);
  colourWell = new TColorManager(colours, ItemAt(well));
  colourWell->setFixedWidth(Scaled(ColourWellWidth));
  // The option groups are added after the well so they take the place after it, and
  // ShowToolOptions then loads every control from the current settings.
  AddToolOptions(tools);
  ShowToolOptions();
}

void TToolBar::AddMenuButton() {
  const int first = AddItem(Scaled(ButtonWidth), true, false);
  menuButton = new TRectButton("-", ItemAt(first));
  menuButton->setFixedWidth(Scaled(ButtonWidth));
  // The popup is refilled from the menu on each click and opens just below the button; exec blocks
  // until it closes, and the QMenu is destroyed when the handler returns.
  menuButton->SetOnClick([this](TSimpleButton& button) {
    QMenu popup(&button);
    this->menu.FillPopupWithMenu(popup);
    popup.exec(button.mapToGlobal(QPoint(0, button.height())));
  });
}

void TToolBar::AddCommandButtons() {
  // Each pair is a caption and a menu entry, and LinkButton ties the button to that entry.
  AddGroup({{"O", menu.open}, {"S", menu.save}, {"Sa", menu.saveAs}, {"Vs", menu.vectorScript},
            {"Bs", menu.batchScript}}, true);
  AddGroup({{"Wb", menu.automaticWhiteBalance}, {"Eq", menu.automaticEqualization}, {"Hg", menu.histogram},
            {"Sc", menu.sCurve}}, true);
  // Only entries 1 to 5 of the tool list get buttons here; entry 0 gets none.
  AddGroup({{"A", menu.toolEntries[1]}, {"B", menu.toolEntries[2]}, {"C", menu.toolEntries[3]},
            {"D", menu.toolEntries[4]}, {"E", menu.toolEntries[5]}}, true);
}

// One group of options for each tool, in the place after the colour well.
void TToolBar::AddToolOptions(TToolState& tools) {
  // Kind 1 holds six shape buttons, one for each shape value 0 to 5. They are linked to menu
  // entries rather than to a settings field, so they add no showValues closure.
  const int shapes = AddOptionGroup(1);
  for (int shape = 0; shape < 6; ++shape) {
    auto* button = new TShapeButton(TButtonShape(shape), ItemAt(shapes));
    button->setFixedWidth(Scaled(ButtonWidth));
    menu.LinkButton(menu.shapeEntries[shape], button);
  }
  AddList(AddOptionGroup(2), {txSpeedSlow, txSpeedMedium, txSpeedFast}, tools.scrollSpeed);
  const int line = AddOptionGroup(3);
  AddSizeField(line, tools.lineWidth);
  AddLineStyles(line, tools.lineStyle);
  const int brush = AddOptionGroup(4);
  AddSizeField(brush, tools.brushSize);
  AddTipSwitch(brush, tools.brushTip);
  AddPressure(brush, tools.brushPressure);
  const int clone = AddOptionGroup(5);
  AddSizeField(clone, tools.cloneSize);
  AddList(clone, {txFixed, txRestore, txLinked}, tools.cloneMode);
  AddTipSwitch(clone, tools.cloneTip);
  AddPressure(clone, tools.clonePressure);
  // Sizing waits until every control exists, because FitOptionGroup adds up the widths of the
  // item's children.
  for (int kind = 1; kind <= 5; ++kind) FitOptionGroup(optionGroups[kind]);
}

int TToolBar::AddGroup(const std::vector<std::pair<const char*, int>>& buttons, bool separator) {
  // The width is one button width per button: five buttons give 5 × 30 = 150 before scaling.
  const int group = AddItem(Scaled(ButtonWidth) * int(buttons.size()), true, separator);
  for (const auto& [text, entry] : buttons) {
    auto* button = new TRectButton(text, ItemAt(group));
    button->setFixedWidth(Scaled(ButtonWidth));
    menu.LinkButton(entry, button);
  }
  return group;
}

// The groups share one place after the colour well; only one shows at a time.
int TToolBar::AddOptionGroup(int kind) {
  // The group starts at width 0, and FitOptionGroup gives it its real width once it is filled.
  const int group = AddItem(0, false, true);
  ItemAt(group)->SetSpacing(Scaled(OptionSpacing));
  optionGroups[kind] = group;
  return group;
}

void TToolBar::FitOptionGroup(int group) {
  TPanelItem* item = ItemAt(group);
  // Only direct children are counted, so widgets nested inside a control are not added a second
  // time.
  const QList<QWidget*> controls = item->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  int size = 0;
  for (const QWidget* control : controls) size += control->minimumWidth();
  // Controls of minimum width 62, 96 and 30 give 188 plus 2 gaps of 6, which is 200. With no
  // controls the gap term is max(0, -1) = 0, so the size is 0.
  item->SetSize(size + Scaled(OptionSpacing) * std::max(0, int(controls.size()) - 1));
}

void TToolBar::Changed() {
  if (OnOptionChanged) OnOptionChanged();
}

void TToolBar::LeaveField() {
  if (OnFieldLeft) OnFieldLeft();
}

QComboBox* TToolBar::AddListTo(int group, int width) {
  auto* list = new QComboBox(ItemAt(group));
  list->setFixedWidth(Scaled(width));
  list->resize(Scaled(width), list->height());
  // With NoFocus, clicking the list leaves the keyboard focus where it was.
  list->setFocusPolicy(Qt::NoFocus);
  return list;
}

void TToolBar::Bind(QComboBox* list, std::uint8_t& field) {
  // activated fires only on a choice made by the user, so setCurrentIndex in the show closure does
  // not write back into the settings.
  QObject::connect(list, &QComboBox::activated, [this, &field](int index) {
    // The list index is the stored value, so the list order must match the field's numbering, for
    // example 0 slow, 1 medium, 2 fast for the scroll speed.
    field = std::uint8_t(index);
    Changed();
  });
  showValues.push_back([list, &field] {
    // The blocker silences all signals of the list while the index is set, so showing values never
    // calls Changed.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(field);
  });
}

void TToolBar::AddList(int group, const std::vector<TTextId>& texts, std::uint8_t& field) {
  QComboBox* list = AddListTo(group, ListWidth);
  for (TTextId text : texts) list->addItem(Text(text));
  Bind(list, field);
}

void TToolBar::AddLineStyles(int group, std::uint8_t& field) {
  QComboBox* list = AddListTo(group, StyleListWidth);
  FillLineStyleList(*list, true, TextColor, Qt::transparent);
  Bind(list, field);
}

// Leaving the field gives the keyboard back.
void TToolBar::AddSizeField(int group, std::uint16_t& field) {
  auto* size = new QSpinBox(ItemAt(group));
  size->setFixedWidth(Scaled(FieldWidth));
  // The field accepts values from 1 to MaxToolSize (400); QSpinBox keeps any value inside that
  // range.
  size->setRange(1, MaxToolSize);
  // valueChanged fires on each step or typed change, so the setting follows while the user types.
  // editingFinished, below, then hands the keyboard back.
  QObject::connect(size, &QSpinBox::valueChanged, [this, &field](int value) {
    field = std::uint16_t(value);
    Changed();
  });
  QObject::connect(size, &QSpinBox::editingFinished, [this] { LeaveField(); });
  showValues.push_back([size, &field] {
    const QSignalBlocker quiet(size);
    size->setValue(field);
  });
}

void TToolBar::AddTipSwitch(int group, std::uint8_t& field) {
  auto* tip = new TShapeButton(bsRectangle, ItemAt(group));
  tip->setFixedWidth(Scaled(ButtonWidth));
  tip->SetSwitchShapes(bsRectangle, bsEllipse);
  tip->SetOnClick([this, &field](TSimpleButton& button) {
    // Checked stores 1 (round, drawn as the ellipse) and unchecked stores 0 (square, the
    // rectangle), matching the tip numbering of the settings.
    field = button.Checked() ? 1 : 0;
    Changed();
  });
  showValues.push_back([tip, &field] { tip->SetChecked(field == 1); });
}

void TToolBar::AddPressure(int group, std::uint8_t& field) {
  auto* pressure = new TTextSlider(ItemAt(group));
  pressure->setFixedWidth(Scaled(SliderWidth));
  // The range 0 to 9 matches the ten levels of PressureOf. The slider has a single thumb, starting
  // at 9, which is thumb 0 in SetValueQuiet below.
  pressure->SetRange(0, 9);
  pressure->AddThumb(9);
  // While the thumb moves, only the caption follows; the settings field is written only in the
  // SetOnChanged handler.
  pressure->SetOnChanging([](TSlider& slider, int) {
    static_cast<TTextSlider&>(slider).SetCaption(PressureCaption(slider.Value()));
  });
  pressure->SetOnChanged([this, &field](TSlider& slider, int) {
    field = std::uint8_t(slider.Value());
    Changed();
    // A finished slider change also ends the input, so the keyboard is handed back as it is for a
    // size field.
    LeaveField();
  });
  showValues.push_back([pressure, &field] {
    pressure->SetValueQuiet(0, field);
    pressure->SetCaption(PressureCaption(field));
  });
}

void TToolBar::ShowToolOptions() {
  for (const auto& show : showValues) show();
}

void TToolBar::ShowOptionsOf(int toolKind, bool image) {
  // With image false every group hides. For example, ShowOptionsOf(3, true) shows only the line
  // group, and a kind outside 1 to 5 shows none.
  for (int kind = 1; kind <= 5; ++kind) ItemAt(optionGroups[kind])->setVisible(image && toolKind == kind);
}
