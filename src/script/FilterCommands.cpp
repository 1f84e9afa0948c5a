/*
 * Turns the tokens of one batch line into filter settings and runs the filter, and turns settings
 * back into such a line. Each command builds a TScriptParams over the frame's tokens, naming the
 * option words it knows. It reads the values in a fixed order with defaults and ranges, and
 * returns before touching the image when any value fails to read; otherwise it applies the
 * operation through the frame, mostly on the work rectangle. The *Line functions use the same word
 * lists and value order, so the line they write reads back through the matching command.
 */
#include "script/FilterCommands.h"

#include <algorithm>
#include <cmath>

#include "process/FilterSettings.h"
#include "process/Transform.h"
#include "script/ScriptParams.h"
#include "script/ScriptText.h"

namespace {

// A word's position in its list is the number the settings hold: Find turns the word into that
// index and Word turns it back, so a command and its line agree only while both use these lists.
const std::vector<std::string> NoiseSizeWords{"small", "normal", "big", "verybig"};
const std::vector<std::string> ToneOperatorWords{"linear", "gamma", "reinhard", "jimrichard"};
const std::vector<std::string> SwatchWords{"red", "green", "blue", "yellow", "magenta", "cyan"};
const std::vector<std::string> LevelsEntryWords{"luminosity", "red", "green", "blue"};
const std::vector<std::string> RetouchFilterWords{"none",       "highlights", "shadows",     "adjust",
                                                  "tonemapping", "soften",     "microdetails"};
// In the operation's code order.
const std::vector<std::string> GrayModeWords{"luminosity", "average", "minimum", "maximum", "blue", "green", "red"};
constexpr int MaxCoordinate = 65535;

// TScriptParams must know every option word, or a flag would be taken as a value; Find is still
// given the shorter list, so "hdr" is never found as a noise size.
std::vector<std::string> With(std::vector<std::string> list, std::initializer_list<const char*> more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// Runs the operation on the work rectangle in the busy frame.
template <class Op>
void OnRect(TBatchCommandFrame& f, Op op) {
  f.Apply([&] { op(f.Page.Image, f.Rect); }, false);
}

// The unchanged pixels of the work rectangle, which the denoise filters read their
// neighbours from.
void CopyWorkRect(const TBatchCommandFrame& f, THdrImage& copy) { CropInto(f.Page.Image, copy, f.Rect); }

// Returns nothing when a value does not read or the settings would change nothing, so LevelsOf
// skips Apply. The thresholds are clamped to their own halves: "levels 20 300" keeps 20 and clamps
// 300 to 128.
std::optional<TLevelsSettings> ReadLevels(const TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {});
  const TLevelsSettings d;
  const int shadows = p.NextInteger(d.amount[0], -100, 100);
  const int shadowsThreshold = p.NextInteger(d.threshold[0], 0, 128);
  const int highlights = p.NextInteger(d.amount[1], -100, 100);
  const int highlightsThreshold = p.NextInteger(d.threshold[1], 128, 255);
  const TLevelsSettings s{{shadows, highlights}, {shadowsThreshold, highlightsThreshold}};
  if (!p.Valid() || !s.HasEffect()) return std::nullopt;
  return s;
}

// Linear and exponential levels share this body, reading identical parameters; only the operation,
// a template argument, differs.
template <void (*Apply)(THdrImage&, TRect, const TLevelsSettings&)>
void LevelsOf(TBatchCommandFrame& f) {
  if (const auto s = ReadLevels(f)) OnRect(f, [&](THdrImage& image, TRect rect) { Apply(image, rect, *s); });
}

// "CHANNEL=INLOW,INHIGH,OUTLOW,OUTHIGH,LEVEL": values left out stay neutral.
bool ReadChannelLevels(const std::string& text, TChannelLevels& levels) {
  const std::size_t equals = text.find('=');
  const auto entry = std::find(LevelsEntryWords.begin(), LevelsEntryWords.end(), text.substr(0, equals));
  if (equals == std::string::npos || entry == LevelsEntryWords.end()) return false;
  // An empty or missing field keeps its neutral value, so "red=0.1,0.9" sets only inLow 0.1 and
  // inHigh 0.9.
  TScriptParams p(TScriptFields(text.substr(equals + 1), ','));
  // The name's position in LevelsEntryWords is the channel's slot: luminosity 0, red 1, green 2,
  // blue 3.
  TLevelsChannel& c = levels[std::size_t(entry - LevelsEntryWords.begin())];
  const TLevelsChannel neutral;
  c.inLow = p.NextDecimal(neutral.inLow, 0, 1);
  c.inHigh = p.NextDecimal(neutral.inHigh, 0, 1);
  c.outLow = p.NextDecimal(neutral.outLow, 0, 1);
  c.outHigh = p.NextDecimal(neutral.outHigh, 0, 1);
  c.gamma = p.NextDecimal(neutral.gamma, 0.2f, 5);
  // The channel may already be partly written when this fails, but HistogramCommand then drops the
  // whole line.
  return p.Valid();
}

}  // namespace

void DenoiseCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, With(NoiseSizeWords, {"progressive", "hdr", "full"}));
  TDenoiseSettings s;
  // "big" gives noiseSize 2; -1, no size word, leaves the default.
  if (const int size = p.Find(NoiseSizeWords); size >= 0) s.noiseSize = size;
  s.luminance = p.NextInteger(s.luminance, 0, 100);
  s.chrominance = p.NextInteger(s.chrominance, 0, 100);
  s.details = p.NextInteger(s.details, 0, 10);
  s.progressive = p.Has("progressive");
  s.highDensity = p.Has("hdr");
  s.full = p.Has("full");
  if (!p.Valid()) return;
  // The copy is filled only with "full"; without it ApplyDenoise is given an empty image.
  THdrImage copy;
  if (s.full) CopyWorkRect(f, copy);
  OnRect(f, [&](THdrImage& image, TRect rect) { ApplyDenoise(&copy, image, rect, s); });
}

void FineDenoiseCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {"progressive", "prefilter", "full"});
  TFineDenoiseSettings s;
  s.luminance = p.NextInteger(s.luminance, 0, 100);
  s.chrominance = p.NextInteger(s.chrominance, 0, 100);
  s.details = p.NextInteger(s.details, 0, 10);
  s.progressive = p.Has("progressive");
  s.prefilter = p.Has("prefilter");
  s.full = p.Has("full");
  if (!p.Valid()) return;
  THdrImage copy;
  // Unlike DenoiseCommand, the unchanged rectangle is copied whatever the flags, before Apply
  // changes the image.
  CopyWorkRect(f, copy);
  OnRect(f, [&](THdrImage& image, TRect rect) { ApplyFineDenoise(&copy, image, rect, s); });
}

void LinearLevelsCommand(TBatchCommandFrame& f) { LevelsOf<ApplyLinearLevels>(f); }
void ExponentialLevelsCommand(TBatchCommandFrame& f) { LevelsOf<ApplyExponentialLevels>(f); }

// Each value token is one CHANNEL=... entry; a later entry for the same channel overwrites every
// field of the earlier one.
void HistogramCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {});
  TChannelLevels levels;
  for (std::size_t n = 0; n < p.ValueCount(); ++n)
    if (!ReadChannelLevels(p.NextText(), levels)) return;
  if (HasEffect(levels)) OnRect(f, [&](THdrImage& image, TRect rect) { ApplyChannelLevels(image, rect, levels); });
}

void ToneMapCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, With(ToneOperatorWords, {"luminosity", "whitebalance", "bilateral"}));
  TToneMapSettings s;
  if (const int found = p.Find(ToneOperatorWords); found >= 0) s.toneOperator = found;
  s.exposure = p.NextInteger(s.exposure, -8, 8);
  // Stored in hundredths: "0.25" becomes 25, which ToneMapLine writes back as "0.25" through
  // DecimalText. Left out, it is 0 whatever s.offset held.
  s.offset = int(std::lrint(p.NextDecimal(0, -0.5f, 0.5f) * 100));
  s.radius = p.NextInteger(s.radius, 1, 30);
  s.luminanceOnly = p.Has("luminosity");
  s.whiteBalance = p.Has("whitebalance");
  s.bilateral = p.Has("bilateral");
  if (!p.Valid()) return;
  OnRect(f, [&](THdrImage& image, TRect rect) { ApplyToneMapping(image, rect, s); });
  f.Page.ToneState = 0;
}

void ColoredLayerCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {"noalpha"});
  TColoredLayerSettings s;
  s.colour = p.NextColor(s.colour);
  s.opacity = p.NextInteger(s.opacity, 0, 100);
  s.mode = p.NextInteger(s.mode, 0, 23);
  // A page without alpha always gives false here, so ColoredLayerLine then writes "noalpha".
  s.overAlpha = f.Page.Alpha && !p.Has("noalpha");
  if (p.Valid() && s.HasEffect()) OnRect(f, [&](THdrImage& image, TRect rect) { ApplyColoredLayer(image, rect, s); });
}

void PartialDesaturateCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, With(SwatchWords, {"invert"}));
  TPartialDesaturateSettings s;
  if (const int found = p.Find(SwatchWords); found >= 0) s.swatch = found;
  s.intensity = p.NextInteger(s.intensity, -200, 200);
  s.details = p.NextInteger(s.details, 0, 10);
  s.invert = p.Has("invert");
  if (p.Valid()) OnRect(f, [&](THdrImage& image, TRect rect) { ApplyPartialDesaturate(image, rect, s); });
}

void GrayscaleCommand(TBatchCommandFrame& f) {
  const TScriptParams p(f.Tokens, GrayModeWords);
  // Any value token makes the command do nothing: the line may carry only a mode word.
  if (p.ValueCount() > 0) return;
  // With no mode word, Find's -1 becomes 0, luminosity; "red" gives 6.
  const int mode = std::max(p.Find(GrayModeWords), 0);
  OnRect(f, [&](THdrImage& image, TRect rect) { ConvertToGrayMode(image, rect, mode); });
}

void RadialRetouchCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, RetouchFilterWords);
  TRadialRetouchSettings s;
  // X and Y have no fallback, so both are required; the centre must also lie inside the picture's
  // bounds.
  s.centre.x = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  s.centre.y = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  if (const int found = p.Find(RetouchFilterWords); found >= 0) s.filter = found;
  s.mode = p.NextInteger(s.mode, 0, 23);
  s.radius = p.NextInteger(s.radius, 10, 1000);
  s.contour = p.NextInteger(s.contour, 0, 12);
  s.amount = p.NextInteger(s.amount, 0, 100);
  // The four adjustments are optional, each 0 when left out, read in the order of s.adjust.
  for (int& value : s.adjust) value = p.NextInteger(0, -100, 100);
  if (!p.Valid() || !PtInRect(f.Page.Image.BoundsRect(), s.centre)) return;
  // Unlike the rectangle commands, the operation gets the whole image and a copy of it taken
  // before Apply, with no work rectangle.
  THdrImage before;
  before.Assign(&f.Page.Image);
  f.Apply([&] { ApplyRadialRetouch(before, f.Page.Image, s); }, false);
}

void FadeCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {});
  const int level = p.NextInteger(100, 0, 100);
  // Level 100 keeps all of the previous result, so it returns like a missing f.Before.
  if (!p.Valid() || !f.Before || level >= 100) return;
  // Level 30 passes 1 - 0.3 = 0.7 to FadeRect, placed at the work rectangle's top-left corner.
  f.Apply([&] { THdrImage::FadeRect(f.Before, &f.Page.Image, f.Rect.left, f.Rect.top, 1 - level / 100.0f); }, false);
}

void StrokeFillCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {"nostroke", "nofill"});
  TStrokeFillSettings s;
  s.strokeColour = p.NextColor(s.strokeColour);
  s.width = p.NextInteger(s.width, 1, 30);
  s.style = p.NextInteger(s.style, 0, 4);
  s.fillColour = p.NextColor(s.fillColour);
  s.alpha = p.NextInteger(s.alpha, 10, 100);
  s.stroke = !p.Has("nostroke");
  s.fill = !p.Has("nofill");
  if (p.Valid() && s.HasEffect())
    f.Apply([&] { ApplyStrokeFill(f.Page.Image, TShapeData{}, f.Rect, s); }, false);
}

// Reads no parameters; any tokens after the command word are ignored.
void AutoEqualizeCommand(TBatchCommandFrame& f) {
  OnRect(f, [](THdrImage& image, TRect rect) { AutoEqualize(image, rect, AutomaticMargin); });
}

void CropCommand(TBatchCommandFrame& f) {
  TScriptParams p(f.Tokens, {});
  // All four values are required. Width and height are added to X and Y: "crop -10 -10 50 50" asks
  // for -10,-10 to 40,40, which the intersection clips to the picture's bounds.
  const int x = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  const int y = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  const int width = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  const int height = p.NextInteger(std::nullopt, -MaxCoordinate, MaxCoordinate);
  TRect area;
  if (!p.Valid() || !IntersectRect(area, {x, y, x + width, y + height}, f.Page.Image.BoundsRect())) return;
  // The only true passed to Apply in this file, from the one command here that can change the
  // image size.
  f.Apply([&] { CropImage(f.Page.Image, area); }, true);
}

namespace {

std::string Word(const std::vector<std::string>& words, int index) { return words[std::size_t(index)]; }
// An off flag gives "", which ScriptLine drops, so only the flags that are on appear.
std::string Flag(bool on, const char* word) { return on ? word : ""; }
std::string Number(int value) { return std::to_string(value); }

}  // namespace

std::string DenoiseLine(const TDenoiseSettings& s) {
  return ScriptLine({"denoise", Word(NoiseSizeWords, s.noiseSize), Number(s.luminance), Number(s.chrominance),
                     Number(s.details), Flag(s.progressive, "progressive"), Flag(s.highDensity, "hdr"),
                     Flag(s.full, "full")});
}

std::string FineDenoiseLine(const TFineDenoiseSettings& s) {
  return ScriptLine({"finedenoise", Number(s.luminance), Number(s.chrominance), Number(s.details),
                     Flag(s.progressive, "progressive"), Flag(s.prefilter, "prefilter"), Flag(s.full, "full")});
}

std::string LevelsLine(const TLevelsSettings& s, bool exponential) {
  return ScriptLine({exponential ? "levelscurve" : "levels", Number(s.amount[0]), Number(s.threshold[0]),
                     Number(s.amount[1]), Number(s.threshold[1])});
}

std::string ToneMapLine(const TToneMapSettings& s) {
  return ScriptLine({"tonemap", Word(ToneOperatorWords, s.toneOperator), Number(s.exposure), DecimalText(s.offset, 100),
                     Number(s.radius), Flag(s.luminanceOnly, "luminosity"), Flag(s.whiteBalance, "whitebalance"),
                     Flag(s.bilateral, "bilateral")});
}

std::string ColoredLayerLine(const TColoredLayerSettings& s) {
  return ScriptLine({"coloredlayer", ColorText(Opaque(s.colour)), Number(s.opacity), Number(s.mode),
                     Flag(!s.overAlpha, "noalpha")});
}

std::string PartialDesaturateLine(const TPartialDesaturateSettings& s) {
  return ScriptLine({"pdesaturate", Word(SwatchWords, s.swatch), Number(s.intensity), Number(s.details),
                     Flag(s.invert, "invert")});
}

std::string GrayscaleLine(int mode) { return ScriptLine({"grayscale", Word(GrayModeWords, mode)}); }

std::string RadialRetouchLine(const TRadialRetouchSettings& s) {
  // The centre comes first because RadialRetouchCommand requires it; all four adjustments follow,
  // zeros included.
  return ScriptLine({"vedozi", Number(s.centre.x), Number(s.centre.y), Word(RetouchFilterWords, s.filter), Number(s.mode),
                     Number(s.radius), Number(s.contour), Number(s.amount), Number(s.adjust[0]), Number(s.adjust[1]),
                     Number(s.adjust[2]), Number(s.adjust[3])});
}

std::string FadeLine(int level) { return ScriptLine({"fade", Number(level)}); }

std::string CropLine(const TRect& area) {
  // Written as left, top, width, height, the X Y W H that CropCommand reads back.
  return ScriptLine({"crop", Number(area.left), Number(area.top), Number(area.Width()), Number(area.Height())});
}
