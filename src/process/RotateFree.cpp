#include "process/RotateFree.h"

#include <cmath>
#include <numbers>

#include "image/HdrManager.h"
#include "process/ParallelRows.h"
#include "process/Progress.h"
#include "process/SharedProgress.h"

namespace {

// What a turn needs: the target size, and the turn back from target to source as centres
// and the cosine and sine of the reversed angle.
struct TTurn {
  float c, s;
  int width, height;
  float cx, cy, targetCx, targetCy;
};

TTurn TurnOf(const THdrImage& source, float angle, bool grow) {
  const long double radians = -static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180;
  TTurn t;
  t.c = static_cast<float>(std::cos(radians));
  t.s = static_cast<float>(std::sin(radians));
  const float w = source.Width(), h = source.Height();
  // Single precision, so that a quarter turn gives exactly the swapped size.
  t.width = grow ? int(std::ceil(w * std::abs(t.c) + h * std::abs(t.s))) : source.Width();
  t.height = grow ? int(std::ceil(h * std::abs(t.c) + w * std::abs(t.s))) : source.Height();
  t.cx = (w - 1) * 0.5f;
  t.cy = (h - 1) * 0.5f;
  t.targetCx = (float(t.width) - 1) * 0.5f;
  t.targetCy = (float(t.height) - 1) * 0.5f;
  return t;
}

}  // namespace

bool RotateFreeInto(const THdrImage& source, THdrImage& target, bool enlarge, int mode, float angle,
                    const THdrPixel& background) {
  if (source.IsEmpty() || !std::isfinite(angle)) return false;
  if (angle == 0) {
    target.Assign(&source);
    return true;
  }
  const bool keep = SameColor(background, NoColor);
  const TTurn t = TurnOf(source, angle, enlarge && !keep);
  if (t.width > 65535 || t.height > 65535) return false;

  TProgressStage stage(t.height);
  TSharedProgress progress(stage, t.height);
  // Every target pixel is written below, so the new storage needs no fill.
  target.SetSize(t.width, t.height);
  ForEachBand(
      0, t.height, t.width,
      [&](int top, int bottom) {
        // A sampler per band: with keep, its background changes at every pixel.
        THdrManager sampler(source, source.BoundsRect());
        if (!keep) sampler.Background = background;
        sampler.SetInterpolation(mode);
        for (int y = top; y < bottom; ++y) {
          const float dy = float(y) - t.targetCy, dyC = dy * t.c, dyS = dy * t.s;
          const THdrPixel* under = keep ? source.Row(y) : nullptr;
          THdrPixel* out = target.Row(y);
          for (int x = 0; x < t.width; ++x) {
            const float dx = float(x) - t.targetCx;
            if (keep) sampler.Background = under[x];
            out[x] = sampler.GetPixel(dx * t.c - dyS + t.cx, dyC + dx * t.s + t.cy);
          }
          progress.Done();
        }
      },
      progress);
  return true;
}

bool RotateFree(THdrImage& image, bool enlarge, int mode, float angle, const THdrPixel& background) {
  if (angle == 0) return false;
  THdrImage rotated;
  if (!RotateFreeInto(image, rotated, enlarge, mode, angle, background)) return false;
  image.Exchange(rotated);
  return true;
}
