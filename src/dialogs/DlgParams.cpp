/*
 * Keeps one process-wide pair of load and save callbacks, and moves a dialog's control values to
 * and from a TArrayStream. Writing and reading both walk the dialog through VisitControls with the
 * same filter and the same type tests, so a stream can only be read back into the controls, in the
 * order, that wrote it. Each kind of control has a fixed shape in the stream: an int per slider
 * thumb, a bool, a byte index, an int colour, an int or a double. Controls of any other kind take
 * no bytes in either direction.
 */
#include "dialogs/DlgParams.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "widgets/ColorDropDown.h"
#include "widgets/Slider.h"
#include "widgets/SliderListBox.h"

namespace {

// A function-local static, so the setter and the getter share one object that is built on first
// use.
TDialogParamsStorage& Storage() {
  static TDialogParamsStorage storage;
  return storage;
}

// The controls whose values are kept, in the order of the dialog's children; a slider list
// counts as its own children.
template <class F>
bool VisitControls(const QWidget& parent, const TControlFilter& stored, F visit) {
  // The first visit that returns false stops the whole walk, including walks in enclosing slider
  // lists.
  for (QObject* child : parent.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || !stored(*control)) continue;
    // The filter is applied to the slider list itself first; the list then never reaches visit,
    // and only its own children that pass the filter do.
    if (dynamic_cast<TSliderListBox*>(control)) {
      if (!VisitControls(*control, stored, visit)) return false;
      continue;
    }
    if (!visit(*control)) return false;
  }
  return true;
}

// Only a non-editable combo box counts as a list here; an editable one falls through to the later
// branches.
bool IsDropDownList(const QWidget& control) {
  const auto* box = qobject_cast<const QComboBox*>(&control);
  return box && !box->isEditable();
}

}  // namespace

void SetDialogParamsStorage(TDialogParamsStorage storage) { Storage() = std::move(storage); }

const TDialogParamsStorage& DialogParamsStorage() { return Storage(); }

// The branch chosen for a control here must match the branch chosen in ReadControlValues, or every
// later value would be read at the wrong offset.
bool WriteControlValues(const QWidget& dialog, TArrayStream& stream, const TControlFilter& stored) {
  return VisitControls(dialog, stored, [&](QWidget& control) {
    if (auto* slider = dynamic_cast<TSlider*>(&control)) {
      for (int thumb = 0; thumb < slider->ThumbCount(); ++thumb) stream.WriteInt(slider->Value(thumb));
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control); button && button->isCheckable()) {
      stream.WriteBool(button->isChecked());
    } else if (IsDropDownList(control)) {
      // The index is narrowed to one byte, so no selection (-1) is written as 255.
      stream.WriteByte(std::uint8_t(qobject_cast<QComboBox*>(&control)->currentIndex()));
    } else if (auto* colour = dynamic_cast<TColorDropDown*>(&control)) {
      stream.WriteInt(std::int32_t(colour->SelectedColor()));
    } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
      stream.WriteInt(spin->value());
    } else if (auto* floatSpin = qobject_cast<QDoubleSpinBox*>(&control)) {
      stream.WriteDouble(floatSpin->value());
    } else {
      // Controls of no listed kind write nothing and do not end the walk.
      return true;
    }
    // The stream's status is checked after each control, so the first failed write stops the walk.
    return stream.Status() == TArrayStream::stOk;
  });
}

bool ReadControlValues(QWidget& dialog, TArrayStream& stream, const TControlFilter& stored) {
  return VisitControls(dialog, stored, [&](QWidget& control) {
    // Blocks the control's signals until this lambda returns, so setting a value does not fire the
    // dialog's change handling.
    const QSignalBlocker quiet(control);
    auto ok = [&] { return stream.Status() == TArrayStream::stOk; };
    if (auto* slider = dynamic_cast<TSlider*>(&control)) {
      for (int thumb = 0; thumb < slider->ThumbCount(); ++thumb) {
        // The current value is passed as ReadInt's fallback, yet the status is still checked
        // before anything is set.
        const int value = stream.ReadInt(slider->Value(thumb));
        if (!ok()) return false;
        slider->SetValueQuiet(thumb, value);
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control); button && button->isCheckable()) {
      const bool checked = stream.ReadBool(button->isChecked());
      if (!ok()) return false;
      button->setChecked(checked);
    } else if (IsDropDownList(control)) {
      auto* box = qobject_cast<QComboBox*>(&control);
      const int index = stream.ReadByte(0);
      if (!ok()) return false;
      // A stored index past the list's current items (for example 255, or 5 in a list of 3) leaves
      // the selection as it was.
      if (index < box->count()) box->setCurrentIndex(index);
    } else if (auto* colour = dynamic_cast<TColorDropDown*>(&control)) {
      const auto value = std::uint32_t(stream.ReadInt(std::int32_t(colour->SelectedColor())));
      if (!ok()) return false;
      colour->SetSelectedColor(value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
      const int value = stream.ReadInt(spin->value());
      if (!ok()) return false;
      spin->setValue(value);
    } else if (auto* floatSpin = qobject_cast<QDoubleSpinBox*>(&control)) {
      // Unlike the other reads, no fallback value is passed here.
      const double value = stream.ReadDouble();
      if (!ok()) return false;
      floatSpin->setValue(value);
    }
    // Controls of no listed kind read nothing, matching the writer.
    return true;
  });
}
