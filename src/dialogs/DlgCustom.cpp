/*
 * Builds fixed-size dialogs from the top down. Each Add method creates a control on the dialog and
 * sizes it to the content width or a fixed width. Place then puts it one gap below the lowest
 * visible control, names it, chains its tab order and wires its change signals. The dfConstructing
 * flag, set in the constructor and cleared in FinishConstruction, keeps those signals from
 * reaching ParamChanged or ControlValueChanged during setup. A dialog adds its controls and
 * AddStandardButtons, then calls FinishConstruction, which places OK and Cancel below the content,
 * fixes the size and loads saved values.
 */
#include "dialogs/DlgCustom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "widgets/BevelEx.h"
#include "widgets/ColorDropDown.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"
#include "widgets/Slider.h"
#include "widgets/SliderListBox.h"

namespace {

// Sizes in unscaled pixels; each use passes through Scaled.
constexpr int DialogWidth = 370;
constexpr int Margin = 16;
constexpr int ButtonWidth = 75;
constexpr int ComboWidth = 125;
constexpr int ColourWidth = 93;
constexpr int SliderThumb = 9;
constexpr int SliderTrack = 7;

}  // namespace

QString FieldLabel(TTextId text) { return QString::fromStdString(LabelText(Text(text), lbColon)); }

// The 120-pixel height is provisional; LayoutButtons sets the final size.
TFrmCustomDlg::TFrmCustomDlg(const QString& name, QWidget* parent) : TParamsForm(parent), clientWidth(Scaled(DialogWidth)) {
  SetFlag(dfConstructing | dfCentreOnCreation, true);
  setObjectName(name);
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  resize(clientWidth, Scaled(120));
}

void TFrmCustomDlg::FinishConstruction() {
  LayoutButtons();
  SetFlag(dfConstructing, false);
  LoadParams();
}

// Only later Add calls and LayoutButtons read clientWidth, so controls already placed keep their
// widths.
void TFrmCustomDlg::SetClientWidth(int width) {
  clientWidth = width;
  resize(width, height());
}

int TFrmCustomDlg::LeftMargin() const { return Scaled(Margin); }
// With equal margins on both sides, a width of 370 at scale 1 leaves 338 for content.
int TFrmCustomDlg::ContentWidth() const { return clientWidth - LeftMargin() - Scaled(Margin); }
int TFrmCustomDlg::TopMargin() const { return Scaled(Margin); }
int TFrmCustomDlg::ButtonGap() const { return Scaled(Margin); }

void TFrmCustomDlg::MarkAsButton(QWidget* control) { buttons.push_back(control); }

bool TFrmCustomDlg::IsMarkedButton(const QWidget* control) const {
  return std::find(buttons.begin(), buttons.end(), control) != buttons.end();
}

// QRect::bottom is the last row, hence the +1: a label at y 16 that is 20 high ends the content at
// 36. Hidden controls, separate windows and the marked OK and Cancel buttons do not count. With no
// controls the result is the top margin.
int TFrmCustomDlg::ContentBottom() const {
  int bottom = TopMargin();
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && !control->isHidden() && !control->isWindow() && !IsMarkedButton(control))
      bottom = std::max(bottom, control->geometry().bottom() + 1);
  }
  return bottom;
}

template <class T>
T* TFrmCustomDlg::Place(T* control, int gap) {
  control->hide();  // some controls start out shown, and must not count below themselves
  const int top = ContentBottom() + gap;
  // One counter serves every kind of control, so the third control placed, if it is a check box,
  // is named "QCheckBox3".
  control->setObjectName(QString("%1%2").arg(control->metaObject()->className()).arg(++counter));
  control->move(LeftMargin(), top);
  control->show();
  // Focusable controls are chained in the order placed. OK and Cancel are moved after the newest
  // one so they stay last in the tab order.
  if (control->focusPolicy() != Qt::NoFocus) {
    if (lastFocusable) setTabOrder(lastFocusable, control);
    lastFocusable = control;
    SetButtonsTabOrder(control);
  }
  Connect(control);
  return control;
}

// Every control's settled change goes to ParamChanged, ignored while the dialog is being made.
void TFrmCustomDlg::Connect(QWidget* control) {
  auto changed = [this, control] {
    if (!HasFlag(dfConstructing)) ParamChanged(control);
  };
  // Controls matching none of these types, such as labels, are left unconnected.
  if (auto* box = qobject_cast<QCheckBox*>(control)) connect(box, &QCheckBox::clicked, this, changed);
  if (auto* radio = qobject_cast<QRadioButton*>(control)) connect(radio, &QRadioButton::clicked, this, changed);
  if (auto* combo = qobject_cast<QComboBox*>(control)) connect(combo, &QComboBox::activated, this, changed);
  if (auto* list = qobject_cast<QListWidget*>(control)) connect(list, &QListWidget::currentRowChanged, this, changed);
  if (auto* spin = qobject_cast<QSpinBox*>(control)) connect(spin, &QSpinBox::valueChanged, this, changed);
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) connect(spin, &QDoubleSpinBox::valueChanged, this, changed);
  if (auto* colour = dynamic_cast<TColorDropDown*>(control)) colour->SetOnChange([changed](TColorDropDown&) { changed(); });
  if (auto* slider = dynamic_cast<TSlider*>(control)) {
    // While a slider moves, its value label follows at once, even during construction, and
    // ControlValueChanged receives the live value. The settled value reaches ParamChanged through
    // OnChanged.
    slider->SetOnChanging([this, control](TSlider& moved, int) {
      for (const TValueLabel& value : valueLabels)
        if (value.slider == &moved) ShowValue(value);
      if (!HasFlag(dfConstructing)) ControlValueChanged(control);
    });
    slider->SetOnChanged([changed](TSlider&, int) { changed(); });
  }
}

QLabel* TFrmCustomDlg::AddLabel(const QString& text, int gap) {
  auto* label = new QLabel(text, this);
  label->resize(ContentWidth(), label->sizeHint().height());
  return Place(label, gap);
}

QCheckBox* TFrmCustomDlg::AddCheckBox(const QString& text, bool checked, int gap) {
  auto* box = new QCheckBox(text, this);
  box->setChecked(checked);
  box->resize(ContentWidth(), box->sizeHint().height());
  return Place(box, gap);
}

QRadioButton* TFrmCustomDlg::AddRadioButton(const QString& text, bool checked, int gap) {
  auto* radio = new QRadioButton(text, this);
  radio->setChecked(checked);
  radio->resize(ContentWidth(), radio->sizeHint().height());
  return Place(radio, gap);
}

// The track runs from margin to margin: the slider stands out by half a thumb on each side.
TSlider* TFrmCustomDlg::AddSlider(int minimum, int maximum, int value, int gap, bool bold) {
  auto* slider = new TSlider(this);
  slider->SetRange(minimum, maximum);
  slider->AddThumb(value);
  slider->SetThumbSize(Scaled(SliderThumb) + (bold ? Scaled(2) : 0));
  slider->SetTrackHeight(Scaled(SliderTrack));
  // At scale 1 the thumb is 9, giving an overhang of 3. The width becomes 338 + 6 = 344 and x
  // becomes 13, so the track lines up with the margins; a bold thumb of 11 gives an overhang of 4.
  const int overhang = slider->ThumbSize() / 2 - 1;
  slider->resize(ContentWidth() + 2 * overhang, slider->sizeHint().height());
  Place(slider, gap);
  // Place moved it to the margin; it is shifted back by the overhang and keeps Place's y.
  slider->move(LeftMargin() - overhang, slider->y());
  return slider;
}

TColorDropDown* TFrmCustomDlg::AddColorDropDown(std::uint32_t colour, int gap) {
  auto* dropDown = new TColorDropDown(this);
  dropDown->SetSelectedColor(colour);
  dropDown->resize(Scaled(ColourWidth), dropDown->height());
  return Place(dropDown, gap);
}

QPushButton* TFrmCustomDlg::AddButton(const QString& text, int gap) {
  auto* button = new QPushButton(text, this);
  button->resize(Scaled(ButtonWidth), button->sizeHint().height());
  return Place(button, gap);
}

QComboBox* TFrmCustomDlg::AddComboBox(const std::vector<QString>& items, int index, int gap) {
  auto* combo = new QComboBox(this);
  for (const QString& item : items) combo->addItem(item);
  combo->setCurrentIndex(index);
  combo->resize(Scaled(ComboWidth), combo->sizeHint().height());
  return Place(combo, gap);
}

QSpinBox* TFrmCustomDlg::AddSpinEdit(int minimum, int maximum, int value, int gap) {
  auto* spin = new QSpinBox(this);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  spin->resize(Scaled(ButtonWidth), spin->sizeHint().height());
  return Place(spin, gap);
}

QDoubleSpinBox* TFrmCustomDlg::AddFloatSpinEdit(double minimum, double maximum, double value, int decimals, int gap) {
  auto* spin = new QDoubleSpinBox(this);
  spin->setDecimals(decimals);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  spin->resize(Scaled(ButtonWidth), spin->sizeHint().height());
  return Place(spin, gap);
}

QListWidget* TFrmCustomDlg::AddListBox(int height, int gap) {
  auto* list = new QListWidget(this);
  list->resize(ContentWidth(), height);
  return Place(list, gap);
}

QPlainTextEdit* TFrmCustomDlg::AddTextEditor(int height, bool readOnly, bool wordWrap, int gap) {
  auto* text = new QPlainTextEdit(this);
  text->setReadOnly(readOnly);
  text->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text->resize(ContentWidth(), height);
  return Place(text, gap);
}

TSliderListBox* TFrmCustomDlg::AddSliderList(int gap) {
  auto* list = new TSliderListBox(this);
  list->resize(ContentWidth(), list->height());
  list->SetOnChanging([this, list](TSliderListBox&, int) {
    if (!HasFlag(dfConstructing)) ControlValueChanged(list);
  });
  list->SetOnChanged([this, list](TSliderListBox&, int) {
    if (!HasFlag(dfConstructing)) ParamChanged(list);
  });
  return Place(list, gap);
}

TSlider* TFrmCustomDlg::AddValueSlider(const std::string& text, int kind, int minimum, int maximum, int value, int gap,
                                      bool bold, std::function<double(int)> shown) {
  // The label takes the caller's gap, and the slider sits 2 pixels below it.
  QLabel* label = AddLabel(QString(), gap);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  TSlider* slider = AddSlider(minimum, maximum, value, 2, bold);
  // Registered so that ShowValue and RefreshValueLabels can rewrite the label. shown, when given,
  // maps the slider's integer to the number displayed.
  valueLabels.push_back({slider, label, ValueLabel(text, kind), std::move(shown)});
  ShowValue(valueLabels.back());
  return slider;
}

void TFrmCustomDlg::ShowValue(const TValueLabel& value) {
  const int v = value.slider->Value();
  value.label->setText(QString::fromStdString(FormatValues(value.format, {value.shown ? value.shown(v) : v})));
}

// Returns nullptr for a slider not added through AddValueSlider.
QLabel* TFrmCustomDlg::ValueLabelOf(const TSlider* slider) const {
  for (const TValueLabel& value : valueLabels)
    if (value.slider == slider) return value.label;
  return nullptr;
}

void TFrmCustomDlg::RefreshValueLabels() {
  for (const TValueLabel& value : valueLabels) ShowValue(value);
}

TBevelEx* TFrmCustomDlg::AddSeparator(int gap) {
  auto* line = new TBevelEx(bvLowered, this);
  line->resize(ContentWidth(), 2);
  return Place(line, gap);
}

void TFrmCustomDlg::AddStandardButtons(bool ok, bool cancel) {
  // OK and Cancel bypass Place. They are marked so ContentBottom ignores them, get fixed object
  // names, and are not wired to ParamChanged; LayoutButtons positions them later.
  auto make = [this](const char* name, TTextId text) {
    auto* button = new QPushButton(Text(text), this);
    button->setObjectName(name);
    button->resize(Scaled(ButtonWidth), button->sizeHint().height());
    MarkAsButton(button);
    return button;
  };
  if (ok) {
    okButton = make("OkButton", txOk);
    okButton->setDefault(true);
    // OK runs Confirm and Cancel runs HideDialog; each is also registered as the dialog's default
    // or cancel button.
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    SetDefaultButton(okButton);
  }
  if (cancel) {
    cancelButton = make("CancelButton", txCancel);
    connect(cancelButton, &QPushButton::clicked, this, [this] { HideDialog(); });
    SetCancelButton(cancelButton);
  }
}

void TFrmCustomDlg::SetOkAction(const QString& caption, std::function<void()> action) {
  okButton->setText(caption);
  // Every clicked connection from OK to this dialog is dropped, Confirm included, so action
  // replaces it. okButton must exist, meaning AddStandardButtons was called with ok set.
  disconnect(okButton, &QPushButton::clicked, this, nullptr);
  connect(okButton, &QPushButton::clicked, this, std::move(action));
}

void TFrmCustomDlg::SetButtonsTabOrder(QWidget* after) {
  QWidget* previous = after;
  // Whichever of OK and Cancel exist follow after, in that order.
  for (QWidget* button : std::initializer_list<QWidget*>{okButton, cancelButton})
    if (button) {
      setTabOrder(previous, button);
      previous = button;
    }
}

// "Cancel" at the right margin, "Ok" half a margin to its left, below the content.
void TFrmCustomDlg::LayoutButtons() {
  const int y = ContentBottom() + ButtonGap();
  int right = clientWidth - Scaled(Margin);
  int buttonHeight = 0;
  // Buttons are placed leftwards from the right margin, Cancel first. At scale 1 with a width of
  // 370 and 75-pixel buttons, Cancel lands at x 279 and OK at 354 − 75 − 8 − 75 = 196.
  for (QPushButton* button : {cancelButton, okButton}) {
    if (!button) continue;
    button->move(right - button->width(), y);
    right -= button->width() + Scaled(Margin) / 2;
    buttonHeight = std::max(buttonHeight, button->height());
  }
  // The height covers the taller button plus a bottom margin; setFixedSize prevents resizing.
  setFixedSize(clientWidth, y + buttonHeight + Scaled(Margin));
}

