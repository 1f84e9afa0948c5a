/*
 * Keeps the engine's one drawing state, a target and a pen, in a file-scope object that the
 * setters here edit in place and the line code reaches through CurrentTarget and PenState.
 * Selecting a target replaces the pen with its defaults, so pen settings must come after
 * SetDrawTarget. The setters clamp or ignore values outside their ranges and never fail.
 * StrokeWith runs a drawing callback once, or twice for the double-line kind with the colour split
 * into two 12-bit halves.
 */
#include "process/DrawState.h"

namespace {

struct TDrawState {
  TDrawTarget target;
  TPen pen;
};

TDrawState state;

void SelectTarget(const TDrawTarget& target) {
  state.target = target;
  state.pen = TPen{};
}

}  // namespace

// With OverlayColor 0xFFFFF777 the first part takes 0x777, each nibble 7 * 17 = 0x77, giving
// 0xFF777777; the second takes 0xFFF and gives 0xFFFFFFFF.
std::uint32_t TwoColourPart(std::uint32_t colour, bool second) {
  const std::uint32_t c = second ? colour >> 12 & 0xFFF : colour & 0xFFF;
  return (c & 0xF) * 17 | (c >> 4 & 0xF) * 17 << 8 | (c >> 8 & 0xF) * 17 << 16 | (colour & 0xFF000000);
}

TDrawTarget& CurrentTarget() { return state.target; }
TPen& PenState() { return state.pen; }

bool IsWidePen(const TPen& pen) { return pen.dotKind == dkWidePen && pen.width > 1; }

int PenExtent(const TPen& pen) {
  // Double-line and soft dots cover a 4 x 4 block, so they reach 3 pixels whatever the width; a
  // wide pen reaches its width and any other dot reaches 1.
  if (pen.dotKind == dkDoubleLine || pen.dotKind == dkSoft) return 3;
  return IsWidePen(pen) ? pen.width : 1;
}

void SetDrawTarget(THdrImage& image, TRect clip) { SelectTarget({image, clip}); }
void SetDrawTarget(THdrAlpha& mask, TRect clip) { SelectTarget({mask, clip}); }
void SetDrawTarget(const TRaster32& raster, TRect clip) { SelectTarget({raster, clip}); }

const TPen& CurrentPen() { return state.pen; }
void RestorePen(const TPen& pen) { state.pen = pen; }

void SetDotKind(int kind) {
  if (kind >= dkAliased && kind <= dkWidePen) state.pen.dotKind = kind;
}

void SetPenWidth(int width) { state.pen.width = width < 1 ? 1 : width > 1000 ? 1000 : width; }

void SetPenRound(bool round) { state.pen.round = round; }

void SetLineStyle(int style) {
  static constexpr std::uint8_t masks[] = {255, 31, 85, 95, 87};
  if (style < lsSolid || style > lsNone) return;
  state.pen.lineStyle = style;
  // lsCustom keeps the current mask, so a mask from SetDashMask survives selecting lsCustom again;
  // lsNone clears every bit.
  if (style < lsCustom) state.pen.dashMask = masks[style];
  else if (style == lsNone) state.pen.dashMask = 0;
}

void SetDashMask(std::uint8_t mask) {
  if (state.pen.lineStyle == lsCustom) state.pen.dashMask = mask;
}

// The negated test also sends NaN to -1, the default.
void SetPenSoftness(float softness) { state.pen.softness = !(softness >= 0) ? -1 : softness > 1 ? 1 : softness; }

float DefaultSoftness(int width) {
  if (width <= 3) return 0.9f;
  if (width <= 5) return 0.7f;
  if (width <= 7) return 0.5f;
  if (width <= 9) return 0.4f;
  return 0.3f;
}

void ApplyPen(int style, int width, bool round) {
  SetLineStyle(style);
  SetPenWidth(width);
  // The kind follows the clamped width, so SetPenWidth must run first: a width of 0 becomes 1 and
  // selects dkSmooth.
  SetDotKind(state.pen.width == 1 ? dkSmooth : dkWidePen);
  SetPenRound(round);
}

int GetDashPhase() { return state.pen.dashPhase; }
// For example, 9 becomes 1 and -1 becomes 7.
void SetDashPhase(int phase) { state.pen.dashPhase = phase & 7; }

void ResetDashPhase() {
  state.pen.dashPhase = 0;
  state.pen.widePoint = 0;
  state.pen.widePhasePoint = 0;
}

void StrokeWith(const std::function<void(std::uint32_t colour)>& drawing, std::uint32_t colour) {
  if (state.pen.dotKind != dkDoubleLine) {
    drawing(colour);
    return;
  }
  // The first pass moves the dash phase along the lines it draws. Restoring it makes the second
  // pass dash in step with the first.
  const int phase = state.pen.dashPhase;
  drawing(TwoColourPart(colour, false));
  state.pen.dotKind = dkSmooth;
  state.pen.dashPhase = phase;
  drawing(TwoColourPart(colour, true));
  // Putting the kind back leaves the pen as the caller set it for later strokes.
  state.pen.dotKind = dkDoubleLine;
}
