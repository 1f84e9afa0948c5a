#pragma once
// The filter windows: coloured layer, soften, blur, Gaussian blur, unsharp mask, micro details,
// denoise, fine denoise and partial desaturation.

#include <QString>
#include <memory>
#include <vector>

#include "dialogs/DlgCustomFilter.h"
#include "widgets/MenuTxt.h"

// The window of the command named by the text, made ready; nullptr for another command.
std::unique_ptr<TFrmCustomFilter> MakeExtFilterDialog(TTextId command);

// The names of the 24 blend modes, in code order.
std::vector<QString> BlendModeNames();
