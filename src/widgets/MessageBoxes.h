#pragma once
// The program's message boxes: the symbol and buttons of each kind, the buttons captioned from
// the interface texts, no title-bar buttons, centred over the main window, inside the busy
// hook's code bcMessageBox. Escape, or closing the box, answers Cancel where the box has that
// button, otherwise No, otherwise Ok.

#include <string>

#include "widgets/MessageHook.h"

class QWidget;

// Shows a modal box over the parent's window; a line break in the text is "\r".
TModalResult ShowMessageBox(QWidget* parent, const std::string& caption, const std::string& text, int kind);

// Puts the boxes behind MessageBox and Message (the core's hook), over the given window.
void InstallMessageBoxes(QWidget* mainWindow);
