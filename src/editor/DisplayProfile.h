#pragma once
// The colour profile of the display the editor paints on: the one the X server publishes
// (the _ICC_PROFILE property of the root window, as colour managers set it), else a file the
// settings name, else none, which stands for sRGB.

#include <string>

#include "process/ColourProfile.h"

const TProfileBytes& DisplayProfile();
void SetDisplayProfile(TProfileBytes profile);
// The screen's published profile, else the named file's bytes, else empty.
TProfileBytes FindDisplayProfile(const std::string& fileName);
