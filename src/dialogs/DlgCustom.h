#pragma once
// The common look of the parameter windows: a dialog border without title-bar buttons, 370
// pixels wide, "Ok" and "Cancel" at the bottom right, and helpers that add labelled controls
// one under the other. Every added control reports its changes to ParamChanged; sliders also
// to ControlValueChanged while they move.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/DlgManager.h"
#include "widgets/MenuTxt.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TBevelEx;
class TColorDropDown;
class TSlider;
class TSliderListBox;

// The text as the label of a field: "text :".
QString FieldLabel(TTextId text);

class TFrmCustomDlg : public TParamsForm {
  Q_OBJECT

 public:
  // name keys the remembered values: the class name without "TFrm".
  TFrmCustomDlg(const QString& name, QWidget* parent = nullptr);

  QPushButton* OkButton() const { return okButton; }
  QPushButton* CancelButton() const { return cancelButton; }

  // The end of making a dialog, once its most derived class is complete: buttons laid out,
  // control events live, remembered values read.
  void FinishConstruction();

 protected:
  QLabel* AddLabel(const QString& text, int gap);
  QCheckBox* AddCheckBox(const QString& text, bool checked, int gap);
  QRadioButton* AddRadioButton(const QString& text, bool checked, int gap);
  TSlider* AddSlider(int minimum, int maximum, int value, int gap, bool bold = false);
  TColorDropDown* AddColorDropDown(std::uint32_t colour, int gap);
  QPushButton* AddButton(const QString& text, int gap);
  QComboBox* AddComboBox(const std::vector<QString>& items, int index, int gap);
  QSpinBox* AddSpinEdit(int minimum, int maximum, int value, int gap);
  QDoubleSpinBox* AddFloatSpinEdit(double minimum, double maximum, double value, int decimals, int gap);
  TSliderListBox* AddSliderList(int gap);
  // A list and a text editor spanning the content width.
  QListWidget* AddListBox(int height, int gap);
  QPlainTextEdit* AddTextEditor(int height, bool readOnly, bool wordWrap, int gap);
  // A label over a slider: the text with its value label of the kind (0 "%d", 1 "%d%%", 2 "%d°",
  // 3 "%.2f"), filled with shown(value) (the value itself without shown), kept current while the
  // slider moves. The slider stands 2 pixels below its label.
  TSlider* AddValueSlider(const std::string& text, int kind, int minimum, int maximum, int value, int gap,
                          bool bold = false, std::function<double(int)> shown = nullptr);
  // Sets every value label from its slider again.
  void RefreshValueLabels();
  QLabel* ValueLabelOf(const TSlider* slider) const;
  TBevelEx* AddSeparator(int gap);
  void AddStandardButtons(bool ok, bool cancel);
  // "Ok" captioned otherwise, running action instead of confirming: the window stays.
  void SetOkAction(const QString& caption, std::function<void()> action);

  virtual int LeftMargin() const;
  virtual int TopMargin() const;
  virtual int ButtonGap() const;
  virtual void LayoutButtons();
  virtual void SetButtonsTabOrder(QWidget* after);
  // Called while a slider moves, to update value labels.
  virtual void ControlValueChanged(QWidget*) {}
  // Called when a control's value settled.
  virtual void ParamChanged(QWidget*) {}
  void ParamsLoaded() override { RefreshValueLabels(); }
  // Runs f with the updating flag set, so that the controls it sets count as no change of the
  // user's.
  template <class F>
  void Updating(F f) {
    const bool was = HasFlag(dfUpdating);
    SetFlag(dfUpdating, true);
    f();
    SetFlag(dfUpdating, was);
  }

  // The bottom of the lowest visible content control (not a standard button), at least the
  // top margin.
  int ContentBottom() const;
  int ClientWidth() const { return clientWidth; }
  // From the left margin to the right one.
  int ContentWidth() const;
  void SetClientWidth(int width);
  // Marks a control as laid out by the button layout rather than the content.
  void MarkAsButton(QWidget* control);
  bool IsMarkedButton(const QWidget* control) const;

 private:
  struct TValueLabel {
    TSlider* slider;
    QLabel* label;
    std::string format;
    std::function<double(int)> shown;
  };
  void ShowValue(const TValueLabel& value);

  // Names, places and connects a new control below the others.
  template <class T>
  T* Place(T* control, int gap);
  void Connect(QWidget* control);

  int clientWidth;
  int counter = 0;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QWidget* lastFocusable = nullptr;
  std::vector<const QWidget*> buttons;
  std::vector<TValueLabel> valueLabels;
};
