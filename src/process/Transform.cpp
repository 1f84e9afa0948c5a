/*
 * Implements the exact transforms. Flips and the half turn swap or reverse row spans in place,
 * inside a clipped rectangle. Quarter turns, crops and canvas resizing build a separate image, and
 * the in-place forms exchange that image into the caller's one. Quarter turns fill the target in
 * 64 × 64 tiles, each target row reading one column of the source.
 */
#include "process/Transform.h"

#include <algorithm>

namespace {

// Target pixels are written in square tiles, so that the source rows a tile reads stay in
// the cache.
constexpr int TileSize = 64;

// target(col, row) = source(x, y) with x = row, y = H - 1 - col for a clockwise turn and
// x = W - 1 - row, y = col for a counter-clockwise one.
void QuarterTurn(const THdrImage& source, THdrImage& target, bool clockwise) {
  // An empty source returns before the target is cleared, so the target keeps whatever it held.
  if (source.IsEmpty()) return;
  const int width = source.Width(), height = source.Height();
  target.Clear();
  // Width and height swap: a source of width 3 and height 2 gives a target 2 pixels wide and 3
  // rows high.
  target.SetSize(height, width);
  // row0 steps through target rows, which are source columns, and col0 steps through target
  // columns, which are source rows. The min in the next line clips the last tile when a side is
  // not a multiple of 64.
  for (int row0 = 0; row0 < width; row0 += TileSize)
    for (int col0 = 0; col0 < height; col0 += TileSize) {
      const int rowEnd = std::min(row0 + TileSize, width), colEnd = std::min(col0 + TileSize, height);
      for (int row = row0; row < rowEnd; ++row) {
        THdrPixel* out = target.Row(row);
        const int x = clockwise ? row : width - 1 - row;
        // Clockwise, with W = 3 and H = 2: target(0, 0) reads source row 1, column 0, the
        // bottom-left pixel. Counter-clockwise it reads row 0, column 2, the top-right pixel.
        for (int col = col0; col < colEnd; ++col) out[col] = source.Row(clockwise ? height - 1 - col : col)[x];
      }
    }
}

}  // namespace

void FlipHorizontal(THdrImage& image, TRect rect) {
  ForEachRowSpan(image, rect, [](THdrPixel* p, int n, int) { std::reverse(p, p + n); });
}

void FlipVertical(THdrImage& image, TRect rect) {
  if (!image.ClipToBounds(rect)) return;
  // Height / 2 swaps leave the middle row of an odd height untouched, which a vertical flip does
  // not move anyway.
  for (int k = 0; k < rect.Height() / 2; ++k) {
    THdrPixel* upper = image.Row(rect.top + k) + rect.left;
    std::swap_ranges(upper, upper + rect.Width(), image.Row(rect.bottom - 1 - k) + rect.left);
  }
}

void Rotate180(THdrImage& image, TRect rect) {
  if (!image.ClipToBounds(rect)) return;
  const int n = rect.Width();
  // y covers the upper half. For top 2 and bottom 7, rows 2 and 3 pair with rows 6 and 5, and row
  // 4 is left for the odd case below.
  for (int y = rect.top; y < (rect.top + rect.bottom) / 2; ++y) {
    THdrPixel* upper = image.Row(y) + rect.left;
    THdrPixel* lower = image.Row(rect.top + rect.bottom - 1 - y) + rect.left;
    // Swapping against a reversed lower row exchanges the two rows and mirrors both in a single
    // pass.
    std::swap_ranges(upper, upper + n, std::reverse_iterator(lower + n));
  }
  // With an odd height the middle row pairs with itself, so it is only mirrored.
  if (rect.Height() % 2 != 0) {
    THdrPixel* middle = image.Row((rect.top + rect.bottom) / 2) + rect.left;
    std::reverse(middle, middle + n);
  }
}

void Rotate90Clockwise(const THdrImage& source, THdrImage& target) { QuarterTurn(source, target, true); }

void Rotate90CounterClockwise(const THdrImage& source, THdrImage& target) { QuarterTurn(source, target, false); }

void CropInto(const THdrImage& source, THdrImage& target, TRect rect) {
  if (!source.ClipToBounds(rect)) return;
  // The target is sized to the clipped rect and the copy lands at its top-left. The copy needs no
  // clip of its own because the sizes already match.
  target.SetSize(rect.Width(), rect.Height());
  THdrImage::CopyRect(&source, rect, &target, 0, 0, UnboundedRect);
}

void CropImage(THdrImage& image, TRect rect) {
  // Without this check, an empty rect would leave cropped empty and the exchange would empty the
  // image.
  if (!image.ClipToBounds(rect)) return;
  THdrImage cropped;
  CropInto(image, cropped, rect);
  image.Exchange(cropped);
}

bool ResizeCanvasInto(const THdrImage& source, THdrImage& target, int width, int height, int anchor,
                      const THdrPixel& colour) {
  // The checks come before the target is touched, so a false return leaves the target as it was.
  if (source.IsEmpty() || width < 1 || width > 65535 || height < 1 || height > 65535) return false;
  target.Clear();
  target.SetSize(width, height, colour);
  const TRect placed = AlignRect(source.BoundsRect(), target.BoundsRect(), anchor);
  // The copy is clipped to the target bounds, so a source larger than the canvas is cropped.
  THdrImage::CopyRect(&source, source.BoundsRect(), &target, placed.left, placed.top, target.BoundsRect());
  return true;
}

void ResizeCanvas(THdrImage& image, int width, int height, int anchor, const THdrPixel& colour) {
  THdrImage canvas;
  // The canvas is separate, so a rejected size leaves the image untouched.
  if (ResizeCanvasInto(image, canvas, width, height, anchor, colour)) image.Exchange(canvas);
}
