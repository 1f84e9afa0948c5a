#pragma once
// The open and save dialogs for pictures, with the program's format lists as their filters and
// the remembered open and save folders.

#include <string>

class QWidget;

// "Open image" with "All images" first; an empty name when cancelled.
std::string OpenImageDialog(QWidget* parent, const std::string& defaultFolder);
// "Save image" on the save filter, proposing currentName's base name in the entry of its
// extension. The chosen name gets the selected entry's extension when its own matches no
// entry; an existing file is replaced only when the user agrees. Empty when cancelled.
std::string SaveImageDialog(QWidget* parent, const std::string& currentName, const std::string& defaultFolder);

// A filter text ("description|*.a;*.b|...") as the dialog's name filters ("description (*.a *.b)").
std::string DialogNameFilters(const std::string& filter);
