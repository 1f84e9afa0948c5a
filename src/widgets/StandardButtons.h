#pragma once
// The standard buttons of every dialog carry the program's own captions ("Ok", "Cancel",
// "Yes", "No") instead of the toolkit's.

class QDialogButtonBox;

void CaptionStandardButtons(QDialogButtonBox& buttons);
