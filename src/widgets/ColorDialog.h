#pragma once
// The toolkit's colour dialog as the program shows it: modal over the parent's window, with the
// program's button captions, inside the busy hook's code bcColorDialog.

#include <QColor>
#include <optional>

class QWidget;

// The chosen colour, or nothing when the dialog was cancelled.
std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent);
