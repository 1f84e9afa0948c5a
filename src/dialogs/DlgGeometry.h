#pragma once
// The windows that make an image or change its geometry: "New", "Image size", "Canvas size"
// and "Rotate free". They change the image only when "Ok" is accepted, the last three
// recording their own history step then.

#include <memory>

#include "dialogs/DlgCustom.h"
#include "widgets/MenuTxt.h"

// The window of the command named by the text; nullptr for another command.
std::unique_ptr<TFrmCustomDlg> MakeGeometryDialog(TTextId command);
