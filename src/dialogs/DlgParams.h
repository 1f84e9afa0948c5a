#pragma once
// The values of a dialog's controls as a byte stream, so that the dialog shows the values last
// confirmed, between openings and between runs: sliders (every thumb), check boxes and radio
// buttons, drop-down lists, colour drop-downs, spin edits and slider lists, in the order of the
// dialog's child controls. The settings file keeps the streams; the program entry installs the
// storage.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "widgets/DStream.h"

// Where the streams live: load gives the stored stream of a name (nullptr when there is none).
struct TDialogParamsStorage {
  std::function<std::unique_ptr<TArrayStream>(const std::string& name)> load;
  std::function<void(const std::string& name, const TArrayStream& stream)> save;
};
void SetDialogParamsStorage(TDialogParamsStorage storage);
const TDialogParamsStorage& DialogParamsStorage();

// Which of a dialog's controls take part.
using TControlFilter = std::function<bool(const QWidget& control)>;

// False when a value could not be written.
bool WriteControlValues(const QWidget& dialog, TArrayStream& stream, const TControlFilter& stored);
// Sets the controls without their change notifications; false at the first value the stream
// does not hold, leaving the remaining controls as they were.
bool ReadControlValues(QWidget& dialog, TArrayStream& stream, const TControlFilter& stored);
