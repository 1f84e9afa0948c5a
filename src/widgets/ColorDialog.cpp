/*
 * Shows the toolkit's colour dialog modally over the parent's top-level window, with the program's
 * button captions. The busy hook holds bcColorDialog for as long as the dialog is open.
 */
#include "widgets/ColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>

#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"
#include "widgets/StandardButtons.h"

std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent) {
  QColorDialog dialog(initial, parent ? parent->window() : nullptr);
  // The toolkit's own dialog, so that its buttons can carry our captions.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(Text(txColor));
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) CaptionStandardButtons(*buttons);
  // Made just before exec, so its closing call is made on every return, cancel included.
  const TBusyScope busy(bcColorDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}
