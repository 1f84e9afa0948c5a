#include "process/Footprint.h"

#include <algorithm>

#include "process/DrawEngine.h"

namespace {

constexpr float EdgeSoftness = 0.5f;  // pixels
constexpr int MaxSize = 1000;         // the widest pen

}  // namespace

void BuildFootprint(THdrAlpha& mask, int size, int tip) {
  size = std::clamp(size, 1, MaxSize);
  mask.SetSize(std::uint16_t(size), std::uint16_t(size));
  if (tip != btRound || size < 3) {
    mask.FillMaskRect(mask.BoundsRect(), 1);
    return;
  }
  mask.FillMaskRect(mask.BoundsRect(), 0);
  SetDrawTarget(mask, UnboundedRect);
  ApplyPen(lsSolid, size, true);
  // The pen's softness is a share of its radius; the disc moves by half a pixel for even sizes.
  SetPenSoftness(EdgeSoftness * 2 / float(size + 1));
  const float centre = float((size - 1) / 2);
  PlotDot(0xFFFFFFFF, centre, centre);
}

const THdrAlpha& SharedFootprint(int size, int tip) {
  static THdrAlpha mask;
  static int builtSize = 0, builtTip = -1;
  if (size != builtSize || tip != builtTip) {
    BuildFootprint(mask, size, tip);
    builtSize = size;
    builtTip = tip;
  }
  return mask;
}
