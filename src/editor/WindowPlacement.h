#pragma once
// Where the main window opens.

#include "image/Geometry.h"

// A stored rectangle made at least 600 x 400 and fitted into the work area.
TRect FittedWindowRect(const TRect& stored, const TRect& workArea);
// Three quarters of the work area's height at 16:9 (never wider than the work area), centred.
TRect DefaultWindowRect(const TRect& workArea);
