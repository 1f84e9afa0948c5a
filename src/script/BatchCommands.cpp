/*
 * Reads and runs the script's image commands, and writes script lines back from dialog values.
 * Each command function reads its tokens from the frame, clamps or validates them, and returns
 * without change on unreadable input. The image work goes through f.Apply, whose second argument
 * is true for the commands that act on the whole image and false for those limited to f.Rect.
 * FindBatchCommand maps a word to its entry in Commands. The *Line functions build command text
 * from values, and some return an empty string when nothing should be written.
 */
#include "script/BatchCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "process/Adjust.h"
#include "process/FilterSettings.h"
#include "process/HdrConv.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "process/Transform.h"
#include "script/FilterCommands.h"
#include "script/ScriptText.h"

namespace {

// Background for rotate and canvassize when no colour is given.
constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFF;
// Largest side, in pixels, a size command accepts.
constexpr int MaxScriptSize = 19999;
// The anchor canvassize uses when no anchor keyword is given.
constexpr int CenterAnchor = 4;

const std::string& Token(const TBatchCommandFrame& f, int n) { return f.Tokens[n]; }

template <class T>
std::optional<T> Clamped(std::optional<T> value, T low, T high) {
  // An absent value stays absent and a present one is forced into range, so "rotate 400" turns by
  // 359.
  if (value) *value = std::clamp(*value, low, high);
  return value;
}

// One value, or three (red, green, blue) when the second and third read as well.
template <class Read>
auto OneOrThree(const std::string& token, Read read) {
  using T = typename decltype(read(std::string()))::value_type;
  struct TValues {
    std::optional<T> first, second, third;
    bool IsTriple() const { return second && third; }
  };
  const TScriptFields fields(token, ',');
  // With "balance 10,20" the third read is absent, so IsTriple is false.
  return TValues{read(fields[0]), read(fields[1]), read(fields[2])};
}

// "resize", "fit" and "canvassize": W and H in the unit found from token 3, in pixels.
std::optional<std::pair<int, int>> TargetSize(const TBatchCommandFrame& f) {
  const auto w = ScriptDecimal(Token(f, 1)), h = ScriptDecimal(Token(f, 2));
  // Zero, negative or unreadable sizes stop the command.
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  const double resolution = f.Page.Resolution;
  double width = *w, height = *h;
  // Case 1 scales the current size by a percentage, case 2 converts centimetres and case 3 inches,
  // using the page resolution in pixels per inch. At 300 pixels per inch, 10 in case 2 gives 10 ×
  // 300 / 2.54 = 1181.1, rounded to 1181.
  switch (FindScriptKeyword(f.Tokens, 3, UnitKeywords)) {
    case 1: width = f.Page.Image.Width() * width / 100, height = f.Page.Image.Height() * height / 100; break;
    case 2: width = width * resolution / 2.54, height = height * resolution / 2.54; break;
    case 3: width *= resolution, height *= resolution; break;
    default: break;
  }
  width = std::nearbyint(width);
  height = std::nearbyint(height);
  // The negated test also rejects a NaN.
  if (!(width >= 1 && width <= MaxScriptSize && height >= 1 && height <= MaxScriptSize)) return std::nullopt;
  return std::pair{int(width), int(height)};
}

// Without a keyword: "spline" when a side more than doubles, "lanczos" otherwise.
int ResizeInterpolation(const TBatchCommandFrame& f, int width, int height) {
  const int found = FindScriptKeyword(f.Tokens, 3, InterpolationKeywords);
  if (found >= 0) return found;
  // For a 100-pixel-wide image, 201 counts as enlarging and gets spline, while 200 does not.
  const bool enlarges = width > 2 * f.Page.Image.Width() || height > 2 * f.Page.Image.Height();
  return enlarges ? ipSpline : ipLanczos;
}

// New area: transparent on a page with alpha; a translucent colour gives the page alpha.
THdrPixel BackgroundFor(TPageData& page, std::uint32_t color) {
  // On a page with alpha, the colour's alpha byte is dropped so the new area is transparent. On a
  // page without alpha, any alpha below 255 switches the page to alpha and keeps the colour's own
  // alpha.
  if (page.Alpha) color &= 0x00FFFFFF;
  else if ((color >> 24) < 255) page.Alpha = true;
  return ColorToHdr(color);
}

void Resize(TBatchCommandFrame& f) {
  const auto size = TargetSize(f);
  if (!size) return;
  const int index = ResizeInterpolation(f, size->first, size->second);
  f.Apply([&] { ResizeImage(f.Page.Image, size->first, size->second, index); }, true);
}

void Fit(TBatchCommandFrame& f) {
  const auto size = TargetSize(f);
  if (!size) return;
  int width = f.Page.Image.Width(), height = f.Page.Image.Height();
  FitSize(width, height, size->first, size->second, false);
  // The interpolation is chosen from the fitted size, not from the requested box.
  const int index = ResizeInterpolation(f, width, height);
  f.Apply([&] { ResizeImage(f.Page.Image, width, height, index); }, true);
}

void Rotate(TBatchCommandFrame& f) {
  const auto angle = Clamped(ScriptDecimal(Token(f, 1)), -359.0f, 359.0f);
  // Unreadable angles and a zero angle do nothing.
  if (!angle || *angle == 0) return;
  const int found = FindScriptKeyword(f.Tokens, 2, InterpolationKeywords);
  // Bicubic when no interpolation keyword follows the angle.
  const int mode = SamplerMode(found >= 0 ? TInterpolation(found) : ipBicubic);
  // enlarge is false only when the word "noresize" appears.
  const bool enlarge = !HasScriptWord(f.Tokens, 2, "noresize");
  // BackgroundFor may switch the page to alpha here, before Apply runs.
  const THdrPixel background = BackgroundFor(f.Page, FindScriptColor(f.Tokens, 2).value_or(OpaqueWhite));
  f.Apply([&] { RotateFree(f.Page.Image, enlarge, mode, *angle, background); }, true);
}

void CanvasSize(TBatchCommandFrame& f) {
  const auto size = TargetSize(f);
  if (!size) return;
  const int found = FindScriptKeyword(f.Tokens, 3, AnchorKeywords);
  const int anchor = found >= 0 ? found : CenterAnchor;
  const THdrPixel background = BackgroundFor(f.Page, FindScriptColor(f.Tokens, 3).value_or(OpaqueWhite));
  f.Apply([&] { ResizeCanvas(f.Page.Image, size->first, size->second, anchor, background); }, true);
}

// "turn right", "turn left" or "turn around": the exact quarter and half turns.
void Turn(TBatchCommandFrame& f) {
  const std::string& way = Token(f, 1);
  // The half turn works in place; quarter turns need a second image because width and height swap.
  if (way == "around") return f.Apply([&] { Rotate180(f.Page.Image, f.Page.Image.BoundsRect()); }, true);
  // Any other word does nothing.
  if (way != "right" && way != "left") return;
  f.Apply(
      [&] {
        THdrImage turned;
        (way == "right" ? Rotate90Clockwise : Rotate90CounterClockwise)(f.Page.Image, turned);
        f.Page.Image.Exchange(turned);
      },
      true);
}

// [COLOUR]: the work rectangle filled with it (transparent black when left out).
void Erase(TBatchCommandFrame& f) {
  // A missing colour token erases to 0, while an unreadable colour does nothing.
  const auto colour = Token(f, 1).empty() ? std::optional<std::uint32_t>(0) : ReadScriptColor(Token(f, 1));
  if (colour) f.Apply([&] { f.Page.Image.FillRect(f.Rect, ColorToHdr(*colour)); }, false);
}

void DisableAlpha(TBatchCommandFrame& f) {
  // The pixels are made opaque and the alpha flag cleared directly, without Apply.
  f.Page.Image.SetOpaque();
  f.Page.Alpha = false;
}

void SetResolution(TBatchCommandFrame& f) {
  auto value = Clamped(ScriptDecimal(Token(f, 1)), 10.0f, 2000.0f);
  if (!value) return;
  // The value is clamped before any conversion: "setresolution 100 ppcm" stores 254 pixels per
  // inch.
  f.Page.Resolution = Token(f, 2) == "ppcm" ? *value * 2.54f : *value;
}

void Flip(TBatchCommandFrame& f) {
  // Any word other than "horizontal" flips vertically.
  const bool horizontal = Token(f, 1) == "horizontal";
  f.Apply([&] { (horizontal ? FlipHorizontal : FlipVertical)(f.Page.Image, f.Rect); }, false);
}

// Commands without parameters.
template <void (*Op)(THdrImage&, TRect)>
void Plain(TBatchCommandFrame& f) {
  f.Apply([&] { Op(f.Page.Image, f.Rect); }, false);
}

void WhiteBalance(THdrImage& image, TRect rect) { AutoWhiteBalance(image, rect, AutomaticMargin); }

auto Percent(std::int32_t limit) {
  // Clamps an integer to ±limit: with limit 180, "hue 250" becomes 180.
  return [limit](const std::string& token) { return Clamped(ScriptInteger(token), -limit, limit); };
}

void Balance(TBatchCommandFrame& f) {
  const auto v = OneOrThree(Token(f, 1), Percent(100));
  // Balance needs all three values; a single value does nothing.
  if (!v.first || !v.IsTriple()) return;
  // Percentages become fractions: 50 is passed as 0.5.
  f.Apply([&] { AdjustColorBalance(f.Page.Image, f.Rect, *v.first / 100.0f, *v.second / 100.0f, *v.third / 100.0f); },
          false);
}

void Luminosity(TBatchCommandFrame& f) {
  const auto v = Percent(100)(Token(f, 1));
  if (!v) return;
  f.Apply([&] { AdjustLuminosity(f.Page.Image, f.Rect, *v / 100.0f); }, false);
}

// One amount for all channels, or red, green and blue.
template <void (*One)(THdrImage&, TRect, float), void (*Three)(THdrImage&, TRect, float, float, float), class Read>
void OneOrThreeAdjustment(TBatchCommandFrame& f, Read read, float scale) {
  const auto v = OneOrThree(Token(f, 1), read);
  // A single value uses the all-channel form; three values use the per-channel form.
  if (!v.first) return;
  f.Apply(
      [&] {
        if (v.IsTriple()) Three(f.Page.Image, f.Rect, *v.first / scale, *v.second / scale, *v.third / scale);
        else One(f.Page.Image, f.Rect, *v.first / scale);
      },
      false);
}

auto Exponent() {
  // Gamma and S-curve exponents are clamped to 0.2..5 and passed as they are, with a scale of 1.
  return [](const std::string& token) { return Clamped(ScriptDecimal(token), 0.2f, 5.0f); };
}

void Contrast(TBatchCommandFrame& f) { OneOrThreeAdjustment<AdjustContrast, AdjustContrastRGB>(f, Percent(100), 100); }
void Saturate(TBatchCommandFrame& f) {
  OneOrThreeAdjustment<AdjustSaturation, AdjustSaturationRGB>(f, Percent(100), 100);
}
void Gamma(TBatchCommandFrame& f) { OneOrThreeAdjustment<GammaCorrect, GammaCorrectRGB>(f, Exponent(), 1); }
void SCurve(TBatchCommandFrame& f) { OneOrThreeAdjustment<ContrastSCurve, ContrastSCurveRGB>(f, Exponent(), 1); }

void Hue(TBatchCommandFrame& f) {
  // Degrees from -180 to 180, passed as a fraction of a turn: 90 becomes 0.25.
  const auto v = Percent(180)(Token(f, 1));
  if (!v) return;
  f.Apply([&] { ShiftHue(f.Page.Image, f.Rect, *v / 360.0f); }, false);
}

// Radius clamped to 0.1..50; an unreadable radius gives nothing.
std::optional<float> Radius(const TBatchCommandFrame& f) { return Clamped(ScriptDecimal(Token(f, 1)), 0.1f, 50.0f); }

// RADIUS [STRENGTH] [full]: strength 0..10 (5 when token 2 is no integer), then "full".
template <const TConvolutionPair& Pair>
void Convolution(TBatchCommandFrame& f) {
  const auto radius = Radius(f);
  if (!radius) return;
  // Token 2 counts as the strength only when it reads as an integer; otherwise "full" is looked
  // for there. "soften 2 full" gives strength 0.5 and the full form, while "soften 2 3 full" gives
  // 0.3.
  const auto strength = Clamped(ScriptInteger(Token(f, 2)), 0, 10);
  const bool full = Token(f, strength ? 3 : 2) == "full";
  const float centre = float(strength.value_or(5)) / 10;
  f.Apply(
      [&] {
        // The full form takes the radius twice, the fast form once.
        if (full) Pair.full(f.Page.Image, f.Rect, *radius, *radius, centre);
        else Pair.fast(f.Page.Image, f.Rect, *radius, centre);
      },
      false);
}

void Blur(TBatchCommandFrame& f) {
  const auto radius = Radius(f);
  if (!radius) return;
  const bool full = Token(f, 2) == "full";
  f.Apply(
      [&] {
        if (full) BlurFull(f.Page.Image, f.Rect, *radius, *radius);
        else BlurFast(f.Page.Image, f.Rect, *radius);
      },
      false);
}

void MicroDetailsCommand(TBatchCommandFrame& f) {
  const auto radius = Radius(f);
  const auto amount = Clamped(ScriptInteger(Token(f, 2)), 0, 100);
  // An amount of 0 still counts as present; only an unreadable radius or amount stops the command.
  if (!radius || !amount) return;
  const bool logarithmic = Token(f, 3) == "log";
  f.Apply([&] { MicroDetails(f.Page.Image, logarithmic, f.Rect, *radius, *amount / 100.0f); }, false);
}

// Searched in this order by FindBatchCommand, which returns the first entry whose word matches.
const TBatchCommand Commands[] = {
    {"disablealpha", true, false, DisableAlpha},
    {"setresolution", true, false, SetResolution},
    {"resize", true, true, Resize},
    {"fit", true, true, Fit},
    {"rotate", true, false, Rotate},
    {"turn", true, false, Turn},
    {"canvassize", true, true, CanvasSize},
    {"flip", false, false, Flip},
    {"whitebalance", false, false, Plain<WhiteBalance>},
    {"negative", false, false, Plain<InvertColors>},
    {"erase", false, false, Erase},
    {"grey", false, false, Plain<ConvertToGray>},
    {"balance", false, false, Balance},
    {"luminosity", false, false, Luminosity},
    {"contrast", false, false, Contrast},
    {"saturate", false, false, Saturate},
    {"hue", false, false, Hue},
    {"gamma", false, false, Gamma},
    {"scurve", false, false, SCurve},
    {"soften", false, false, Convolution<SoftenPair>},
    {"blur", false, false, Blur},
    {"gaussianblur", false, false, Convolution<GaussianBlurPair>},
    {"unsharpmask", false, false, Convolution<UnsharpMaskPair>},
    {"microdetails", false, false, MicroDetailsCommand},
    {"levels", false, false, LinearLevelsCommand},
    {"levelscurve", false, false, ExponentialLevelsCommand},
    {"grayscale", false, false, GrayscaleCommand},
    {"tonemap", false, false, ToneMapCommand},
    {"denoise", false, false, DenoiseCommand},
    {"finedenoise", false, false, FineDenoiseCommand},
    {"crop", true, false, CropCommand},
    {"autoequalize", false, false, AutoEqualizeCommand},
    {"histogram", false, false, HistogramCommand},
    {"coloredlayer", false, false, ColoredLayerCommand},
    {"pdesaturate", false, false, PartialDesaturateCommand},
    {"vedozi", true, false, RadialRetouchCommand},
    {"fade", false, false, FadeCommand},
    {"strokefill", false, false, StrokeFillCommand},
};

}  // namespace

// Exact, case-sensitive match; nullptr for an unknown word.
const TBatchCommand* FindBatchCommand(const std::string& word) {
  for (const TBatchCommand& command : Commands)
    if (word == command.word) return &command;
  return nullptr;
}

// Only the first 'x' is touched, and a space on either side of it is removed. Both "640 x 480" and
// "640x480" become "640 480".
std::string RewriteSizeSeparator(const std::string& line) {
  std::string text = line;
  std::size_t at = text.find('x');
  if (at == std::string::npos) return text;
  if (at + 1 < text.size() && text[at + 1] == ' ') text.erase(at + 1, 1);
  if (at > 0 && text[at - 1] == ' ') text.erase(--at, 1);
  text[at] = ' ';
  return text;
}

std::string ConvolutionLine(const std::string& word, int radiusTenths, int strength, bool full) {
  // radiusTenths is the radius times ten, written back as a decimal through DecimalText.
  return ScriptLine({word, DecimalText(radiusTenths, 10), std::to_string(strength), full ? "full" : ""});
}

std::string BlurLine(int radiusTenths, bool full) {
  return ScriptLine({"blur", DecimalText(radiusTenths, 10), full ? "full" : ""});
}

std::string MicroDetailsLine(int radiusTenths, int amount, bool logarithmic) {
  return ScriptLine({"microdetails", DecimalText(radiusTenths, 10), std::to_string(amount), logarithmic ? "log" : ""});
}

std::string PercentLine(const std::string& word, int value) {
  // A zero value gives an empty string instead of a line.
  return value == 0 ? std::string() : ScriptLine({word, std::to_string(value)});
}

std::string BalanceLine(int red, int green, int blue) {
  // All three at zero gives an empty string.
  if (red == 0 && green == 0 && blue == 0) return {};
  return "balance " + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
}

std::string ExponentLine(const std::string& word, float red, float green, float blue) {
  std::string values;
  for (const float value : {red, green, blue}) {
    // Every value must lie in the 0.2..5 range the reader clamps to and have an exact decimal
    // text; otherwise no line is written at all.
    const std::string text = value >= 0.2f && value <= 5.0f ? ExactDecimalText(value) : std::string();
    if (text.empty()) return {};
    values += (values.empty() ? "" : ",") + text;
  }
  return word + " " + values;
}

std::string ResizeLine(int width, int height, int interpolation) {
  // The "x" between the sizes is the separator RewriteSizeSeparator turns back into a space when
  // the line is read.
  return ScriptLine({"resize", std::to_string(width), "x", std::to_string(height),
                     InterpolationKeywords[std::size_t(interpolation)]});
}

std::string ResolutionLine(float pixelsPerInch) {
  // The same 10..2000 range SetResolution clamps to; outside it, or without an exact decimal text,
  // the result is empty.
  const std::string value = pixelsPerInch >= 10 && pixelsPerInch <= 2000 ? ExactDecimalText(pixelsPerInch) : "";
  return value.empty() ? value : "setresolution " + value;
}

std::string CanvasSizeLine(int width, int height, int anchor, std::uint32_t colour) {
  return ScriptLine({"canvassize", std::to_string(width), "x", std::to_string(height),
                     AnchorKeywords[std::size_t(anchor)], ColorText(colour)});
}

std::string RotateLine(float degrees, int interpolation, bool enlarge, std::uint32_t colour) {
  // The same ±359 range Rotate clamps to; otherwise no line.
  const std::string angle = degrees >= -359 && degrees <= 359 ? ExactDecimalText(degrees) : "";
  if (angle.empty()) return {};
  return ScriptLine({"rotate", angle, InterpolationKeywords[std::size_t(interpolation)], enlarge ? "" : "noresize",
                     ColorText(colour)});
}

std::string SelectLine(const TRect& area) {
  // An empty area writes a bare "select".
  if (IsRectEmpty(area)) return "select";
  return ScriptLine({"select", std::to_string(area.left), std::to_string(area.top), std::to_string(area.Width()),
                     std::to_string(area.Height())});
}

std::string TurnLine(int kind) {
  const char* ways[] = {"right", "left", "around"};
  // Kinds outside trQuarterRight..trHalf give an empty string. ways is indexed from
  // trQuarterRight, so the right, left and half kinds must follow each other in that order.
  return kind >= trQuarterRight && kind <= trHalf ? std::string("turn ") + ways[kind - trQuarterRight] : std::string();
}

std::string EraseLine(std::uint32_t colour) { return "erase " + ColorText(colour); }
