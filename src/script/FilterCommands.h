#pragma once
// The batch commands of the filter windows and of the editor's direct commands. Each reads
// the window's settings from its line (the window's defaults for values left out) and calls
// the operation the window calls.

#include <string>

#include "process/FilterSettings.h"
#include "script/BatchCommands.h"

// [small|normal|big|verybig] [LUMINANCE] [CHROMINANCE] [DETAILS] [progressive] [hdr] [full]
void DenoiseCommand(TBatchCommandFrame& f);
// [LUMINANCE] [CHROMINANCE] [DETAILS] [progressive] [prefilter] [full]
void FineDenoiseCommand(TBatchCommandFrame& f);
// [SHADOWS] [SHADOWSTHRESHOLD] [HIGHLIGHTS] [HIGHLIGHTSTHRESHOLD], as the sliders hold them.
void LinearLevelsCommand(TBatchCommandFrame& f);
void ExponentialLevelsCommand(TBatchCommandFrame& f);
// CHANNEL=INLOW,INHIGH,OUTLOW,OUTHIGH,LEVEL for any of luminosity, red, green and blue.
void HistogramCommand(TBatchCommandFrame& f);
// [linear|gamma|reinhard|jimrichard] [EXPOSURE] [OFFSET] [RADIUS] [luminosity] [whitebalance]
// [bilateral]
void ToneMapCommand(TBatchCommandFrame& f);
// [COLOUR] [OPACITY] [MODE] [noalpha]
void ColoredLayerCommand(TBatchCommandFrame& f);
// [red|green|blue|yellow|magenta|cyan] [INTENSITY] [DETAILS] [invert]
void PartialDesaturateCommand(TBatchCommandFrame& f);
// [luminosity|average|minimum|maximum|blue|green|red]
void GrayscaleCommand(TBatchCommandFrame& f);
// X Y [none|highlights|shadows|adjust|tonemapping|soften|microdetails] [MODE] [RADIUS] [CONTOUR]
// [AMOUNT] [LUMINOSITY] [CONTRAST] [SATURATION] [GAMMA], the centre inside the picture.
void RadialRetouchCommand(TBatchCommandFrame& f);
// [LEVEL]: how much of the previous command stays, 0..100 (100); nothing after a command that
// changed the size or worked on another rectangle.
void FadeCommand(TBatchCommandFrame& f);
// [STROKECOLOUR] [WIDTH] [STYLE] [FILLCOLOUR] [ALPHA] [nostroke] [nofill]: the work rectangle
// filled, then outlined.
void StrokeFillCommand(TBatchCommandFrame& f);
void AutoEqualizeCommand(TBatchCommandFrame& f);
// X Y W H, clipped to the image.
void CropCommand(TBatchCommandFrame& f);

// The lines that repeat a window's work: read back, each gives the same settings.
std::string DenoiseLine(const TDenoiseSettings& s);
std::string FineDenoiseLine(const TFineDenoiseSettings& s);
std::string LevelsLine(const TLevelsSettings& s, bool exponential);
std::string ToneMapLine(const TToneMapSettings& s);
std::string ColoredLayerLine(const TColoredLayerSettings& s);
std::string PartialDesaturateLine(const TPartialDesaturateSettings& s);
std::string GrayscaleLine(int mode);
std::string RadialRetouchLine(const TRadialRetouchSettings& s);
std::string FadeLine(int level);
std::string CropLine(const TRect& area);
