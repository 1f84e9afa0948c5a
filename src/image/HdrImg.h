#pragma once
// THdrImage: the one image record. Pixels are four floats per pixel, row 0 at the top.
//
// Shared rules of the rectangle operations: the rectangle is first intersected with the
// image bounds (right and bottom exclusive) and an empty intersection does nothing; values
// are not limited unless an operation says so.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/Geometry.h"
#include "image/Pixel.h"
#include "image/Vec4.h"

// One block, zero-filled unless asked otherwise, with a table of row starts. Shared, so that a reader may keep
// the rows alive after the image has moved on to new storage.
class TRowStorage {
 public:
  using TRelease = std::function<void(THdrPixel* block)>;

  TRowStorage(std::uint16_t width, std::uint16_t height, bool zeroed = true);
  // Rows laid over a block of width * height pixels that the caller made (a
  // shared mapping, say); release frees it when the rows end.
  TRowStorage(std::uint16_t width, std::uint16_t height, THdrPixel* block, TRelease release);
  ~TRowStorage();
  TRowStorage(const TRowStorage&) = delete;
  TRowStorage& operator=(const TRowStorage&) = delete;

  THdrPixel* Row(int y) const { return rows[y]; }
  THdrPixel* const* Rows() const { return rows.data(); }

 private:
  void LayRows(std::uint16_t width);

  THdrPixel* block;
  TRelease release;
  std::vector<THdrPixel*> rows;
};

// Makes the zero-filled rows of a new picture.
using TRowMaker = std::function<std::shared_ptr<TRowStorage>(std::uint16_t width, std::uint16_t height)>;
// Fresh memory of this process.
std::shared_ptr<TRowStorage> FreshRows(std::uint16_t width, std::uint16_t height);
// Memory of this process for a caller that writes every pixel: not cleared, so not a TRowMaker.
std::shared_ptr<TRowStorage> RowsToOverwrite(std::uint16_t width, std::uint16_t height);

class THdrImage {
 public:
  THdrImage() = default;
  THdrImage(std::uint16_t width, std::uint16_t height);
  THdrImage(const THdrImage&) = delete;
  THdrImage& operator=(const THdrImage&) = delete;

  std::uint16_t Width() const { return width; }
  std::uint16_t Height() const { return height; }
  THdrPixel* Row(int y) { return storage->Row(y); }
  const THdrPixel* Row(int y) const { return storage->Row(y); }
  std::shared_ptr<const TRowStorage> SharedRows() const { return storage; }

  bool IsEmpty() const { return !storage; }
  void Clear();
  void SetWidth(std::uint16_t value);
  void SetHeight(std::uint16_t value);
  void SetSize(std::uint16_t newWidth, std::uint16_t newHeight, const THdrPixel& fill = NoColor);
  // Takes rows made for newWidth x newHeight as the image's storage.
  void Adopt(std::uint16_t newWidth, std::uint16_t newHeight, std::shared_ptr<TRowStorage> rows);
  TRect BoundsRect() const;
  std::int64_t MemorySize() const;

  void Assign(const THdrImage* source);
  void Exchange(THdrImage& other);
  void SetOpaque();
  bool HasTransparency() const;
  bool HasOutOfRange() const;

  // Clips rect to the bounds; false when nothing is left.
  bool ClipToBounds(TRect& rect) const;

  void FillRect(TRect rect, const THdrPixel& color);
  void GetMinMax(TRect rect, float& min, float& max) const;
  void GetChannelMinMax(TRect rect, float& minB, float& maxB, float& minG, float& maxG, float& minR,
                        float& maxR) const;
  void AddValue(TRect rect, float value);
  void FillRectColor(TRect rect, const THdrPixel& color, float opacity);
  void FillRectOver(TRect rect, const THdrPixel& color, float opacity);

  static void CopyRect(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, TRect clip);
  static void BlendRect(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, float opacity,
                        TRect clip);
  static void ExchangeRect(THdrImage* source, TRect rect, THdrImage* target, int x, int y);
  // A fade back towards source, all of it laid over target at (x, y): nothing at opacity 0 or
  // less, source itself at 1 or more.
  static void FadeRect(const THdrImage* source, THdrImage* target, int x, int y, float opacity);

  // Fired when the dimensions change.
  std::function<void(THdrImage&)> OnChange;

 private:
  void Allocate();
  void NotifyChange();
  void SetDimension(std::uint16_t& dimension, std::uint16_t value);
  bool LaneRanges(TRect rect, TVec4& lo, TVec4& hi) const;

  std::uint16_t width = 0, height = 0;
  std::shared_ptr<TRowStorage> storage;
};

// Where a two-image operation writes in target, and the source pixel of its top-left: the
// source rectangle clipped to the source, placed at (x, y), clipped to clip and the target.
struct TCopyArea {
  TRect target;
  int sourceX = 0, sourceY = 0;
};
bool CopyAreaOf(const THdrImage* source, TRect sourceRect, const THdrImage* target, int x, int y, TRect clip,
                TCopyArea& area);

// Calls rowFn(pixels, count, y) for each row of rect clipped to the image, top to bottom.
template <class F>
void ForEachRowSpan(THdrImage& image, TRect rect, F rowFn) {
  if (!image.ClipToBounds(rect)) return;
  for (int y = rect.top; y < rect.bottom; ++y) rowFn(image.Row(y) + rect.left, rect.right - rect.left, y);
}

template <class F>
void ForEachRowSpan(const THdrImage& image, TRect rect, F rowFn) {
  if (!image.ClipToBounds(rect)) return;
  for (int y = rect.top; y < rect.bottom; ++y) rowFn(image.Row(y) + rect.left, rect.right - rect.left, y);
}

// Calls pixelFn(pixel) for each pixel of rect clipped to the image, row by row from the top.
template <class F>
void ForEachPixel(THdrImage& image, TRect rect, F pixelFn) {
  ForEachRowSpan(image, rect, [&](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) pixelFn(p[i]);
  });
}
