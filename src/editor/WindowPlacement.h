#pragma once
// Where the main window opens.

#include "image/Geometry.h"

// A stored rectangle made at least 600 x 400 and fitted into the work area.
TRect FittedWindowRect(const TRect& stored, const TRect& workArea);
// Three quarters of the work area's height at 16:9, centred; never larger than the work area,
// not even for the smallest window size.
TRect DefaultWindowRect(const TRect& workArea);
