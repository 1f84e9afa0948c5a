#pragma once
// The units a size is shown in by the size windows, and the conversions between the shown
// value and the pixels kept behind it. base is the image's size when the window opened (the
// 100 % of "%"); ppi the resolution in pixels per inch.

enum TSizeUnit : int { suPixels, suPercent, suCm, suInches };

inline constexpr int MinSizeField = 1, MaxSizeField = 30000;
inline constexpr double CmPerInch = 2.54;

double ShownSize(int pixels, TSizeUnit unit, int base, double ppi);
// Rounded to the nearest whole pixel, halves to even, and kept within the size fields' range.
int SizePixels(double shown, TSizeUnit unit, int base, double ppi);
// No decimals for pixels, two for the others.
int SizeDecimals(TSizeUnit unit);
