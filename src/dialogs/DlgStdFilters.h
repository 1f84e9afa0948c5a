#pragma once
// The adjustment windows: brightness and colour balance, contrast, gamma, S curve, both
// levels, saturation, hue and grayscale.

#include <memory>

#include "dialogs/DlgCustomFilter.h"
#include "widgets/MenuTxt.h"

// The window of the command named by the text, made ready; nullptr for another command.
std::unique_ptr<TFrmCustomFilter> MakeStdFilterDialog(TTextId command);
