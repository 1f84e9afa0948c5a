#pragma once
// The windows that show the active page's state: "Histories", its undo history with a move to
// any step of it, and "Properties", its size, memory and metadata as text.

#include <memory>

#include "dialogs/DlgCustom.h"
#include "widgets/MenuTxt.h"

// The window of the command named by the text; nullptr for another command.
std::unique_ptr<TFrmCustomDlg> MakePageInfoDialog(TTextId command);
