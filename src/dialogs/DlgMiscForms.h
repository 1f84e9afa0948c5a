#pragma once
// The windows beyond one operation: "Fade" of the last change, "Tone mapping", "Histogram",
// "Stroke and fill" and "V-Edozi".

#include <memory>

#include "dialogs/DlgCustomFilter.h"
#include "widgets/MenuTxt.h"

// The window of the command named by the text, made ready; nullptr for another command.
// "Fade" opens after its step (skFade) was recorded over the newest step's area, "Tone
// mapping" after a tone-mapping step (skToneMapping).
std::unique_ptr<TFrmCustomFilter> MakeMiscFilterDialog(TTextId command);
// "Histogram", over an skWorkRect step.
std::unique_ptr<TFrmCustomFilter> MakeHistogramDialog();
// Tells the user what a page of this tone state still asks for: nothing for an ordinary one.
void AdviseToneMapping(int toneState);
