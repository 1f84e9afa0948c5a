/*
 * Provides pixel storage for HDR images and the image operations that work on it. Each image holds
 * its rows through a shared TRowStorage. Blocks under four huge pages come from the heap; larger
 * ones come from anonymous mappings aligned to huge-page boundaries. On release, a mapping goes
 * onto a process-wide spare list of at most two and is reused for the next block of the same
 * mapped size. THdrImage resizes by replacing its storage and reports size changes through
 * OnChange. Its rectangle operations clip to the image, and copies and blends share CopyAreaOf to
 * line up source and target.
 */
#include "image/HdrImg.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// 2 MiB, taken as the huge-page size for the alignment and rounding below.
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t SparesKept = 2;

// Whole-image blocks the process has released, kept for the next image of the same size:
// fresh memory costs a page clear in the kernel at first touch (and on a virtual machine a
// fault in the host as well), many times what zeroing memory already held costs.
class TSpareBlocks {
 public:
  // Spares still held at process exit are unmapped here.
  ~TSpareBlocks() {
    for (const TBlock& b : spares) munmap(b.area, b.mapped);
  }

  void* Take(std::size_t mapped) {
    const std::lock_guard guard(lock);
    // Only an exact mapped size matches, since release hands back whole mappings.
    for (auto b = spares.begin(); b != spares.end(); ++b)
      if (b->mapped == mapped) {
        void* area = b->area;
        spares.erase(b);
        return area;
      }
    // No match: the caller maps fresh memory.
    return nullptr;
  }

  // Keeps the block, letting the oldest go when enough are kept.
  void Give(void* area, std::size_t mapped) {
    const std::lock_guard guard(lock);
    // When SparesKept blocks are held, the oldest, at the front, is unmapped to make room.
    if (spares.size() == SparesKept) {
      munmap(spares.front().area, spares.front().mapped);
      spares.erase(spares.begin());
    }
    spares.push_back({area, mapped});
  }

 private:
  struct TBlock {
    void* area;
    std::size_t mapped;
  };
  std::mutex lock;
  std::vector<TBlock> spares;
};

TSpareBlocks& Spares() {
  // Built on first use; a function-local static is initialised once, even across threads.
  static TSpareBlocks spares;
  return spares;
}

// The huge-page boundary in a mapping made one huge page longer than needed.
THdrPixel* Aligned(void* area) {
  // Rounds up to the next multiple of HugePage, so an area at 5 MiB gives 6 MiB. The extra huge
  // page in the mapping makes room for this shift.
  return reinterpret_cast<THdrPixel*>((reinterpret_cast<std::uintptr_t>(area) + HugePage - 1) & ~(HugePage - 1));
}

// Small blocks from the heap; large ones laid on huge-page boundaries and offered huge pages,
// so that the first touch of a whole image takes a few hundred page faults instead of a
// hundred thousand (measured: a copy into a new 6000 x 4000 image 1.25 s with small pages,
// 0.05 s with huge ones, 0.022 s into an old one), or taken from the spares. Zeroed unless
// the caller overwrites every pixel.
THdrPixel* Block(std::size_t bytes, bool zeroed, TRowStorage::TRelease& release) {
  // Under 8 MiB the block comes from the heap, with calloc when zeroed. A failed allocation throws
  // std::bad_alloc, as new does.
  if (bytes < 4 * HugePage) {
    void* block = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    release = [](THdrPixel* b) { std::free(b); };
    return static_cast<THdrPixel*>(block);
  }
  // Whole huge pages plus one for alignment: 9 MiB of pixels maps 10 + 2 = 12 MiB.
  const std::size_t mapped = (bytes + HugePage - 1) / HugePage * HugePage + HugePage;
  void* area = Spares().Take(mapped);
  if (area) {
    // A reused block holds old pixels, so zeroing is explicit; fresh anonymous mappings start
    // zero-filled.
    if (zeroed) std::memset(static_cast<void*>(Aligned(area)), 0, bytes);
  } else {
    area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    // Advice only, for the aligned span; the mapping also works with small pages.
    madvise(Aligned(area), mapped - HugePage, MADV_HUGEPAGE);
  }
  // Release keeps the whole mapping, by its unaligned start, as a spare rather than unmapping it.
  release = [area, mapped](THdrPixel*) { Spares().Give(area, mapped); };
  return Aligned(area);
}

}  // namespace

TRowStorage::TRowStorage(std::uint16_t width, std::uint16_t height, bool zeroed) : rows(height) {
  // Widened to size_t before multiplying; Block also sets release.
  block = Block(std::size_t(width) * height * sizeof(THdrPixel), zeroed, release);
  LayRows(width);
}

// Adopts a caller's block; release is called with it at destruction.
TRowStorage::TRowStorage(std::uint16_t width, std::uint16_t height, THdrPixel* block, TRelease release)
    : block(block), release(std::move(release)), rows(height) {
  LayRows(width);
}

void TRowStorage::LayRows(std::uint16_t width) {
  // Rows lie width pixels apart in the one block, so row y starts at block + y * width.
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = block + y * width;
}

// Runs the release chosen at construction: free, or return to the spares.
TRowStorage::~TRowStorage() { release(block); }

std::shared_ptr<TRowStorage> FreshRows(std::uint16_t width, std::uint16_t height) {
  return std::make_shared<TRowStorage>(width, height);
}

std::shared_ptr<TRowStorage> RowsToOverwrite(std::uint16_t width, std::uint16_t height) {
  return std::make_shared<TRowStorage>(width, height, false);
}

THdrImage::THdrImage(std::uint16_t width, std::uint16_t height) : width(width), height(height) { Allocate(); }

void THdrImage::Allocate() {
  storage.reset();
  // Either size zero leaves no storage. The reset comes first, so this image drops its old rows
  // before the new allocation while other holders keep theirs.
  if (width > 0 && height > 0) storage = std::make_shared<TRowStorage>(width, height);
}

void THdrImage::NotifyChange() {
  if (OnChange) OnChange(*this);
}

void THdrImage::Clear() {
  storage.reset();
  width = height = 0;
}

void THdrImage::SetWidth(std::uint16_t value) { SetDimension(width, value); }

void THdrImage::SetHeight(std::uint16_t value) { SetDimension(height, value); }

// Zero clears the image; a non-zero size allocates new storage once both sizes are known.
void THdrImage::SetDimension(std::uint16_t& dimension, std::uint16_t value) {
  // Each non-zero change allocates fresh storage, so pixels are not kept. With the height still 0,
  // a new width is only recorded and allocation waits for the height. Zero clears both sizes.
  if (value == dimension) return;
  if (value == 0) {
    Clear();
  } else {
    dimension = value;
    if (width > 0 && height > 0) Allocate();
  }
  NotifyChange();
}

void THdrImage::SetSize(std::uint16_t newWidth, std::uint16_t newHeight, const THdrPixel& fill) {
  // A size change replaces the storage and notifies. The fill below runs even when the size stays
  // the same.
  if (newWidth != width || newHeight != height) {
    Clear();
    width = newWidth;
    height = newHeight;
    Allocate();
    NotifyChange();
  }
  // A fill equal to NoColor leaves the pixels as the storage gave them.
  if (!IsEmpty() && !SameColor(fill, NoColor)) FillRect(BoundsRect(), fill);
}

void THdrImage::Adopt(std::uint16_t newWidth, std::uint16_t newHeight, std::shared_ptr<TRowStorage> rows) {
  // Takes the rows without copying, and notifies only when the size differs.
  const bool resized = newWidth != width || newHeight != height;
  width = newWidth;
  height = newHeight;
  storage = std::move(rows);
  if (resized) NotifyChange();
}

TRect THdrImage::BoundsRect() const { return IsEmpty() ? TRect{} : TRect{0, 0, width, height}; }

std::int64_t THdrImage::MemorySize() const {
  // 64-bit, as 65535 x 65535 pixels of THdrPixel overflow 32 bits.
  return IsEmpty() ? 0 : std::int64_t(width) * height * std::int64_t(sizeof(THdrPixel));
}

void THdrImage::Assign(const THdrImage* source) {
  // Null and empty sources both clear the image.
  if (!source || source->IsEmpty()) {
    Clear();
    return;
  }
  if (source->width != width || source->height != height) SetSize(source->width, source->height);
  for (int y = 0; y < height; ++y) std::memcpy(Row(y), source->Row(y), std::size_t(width) * sizeof(THdrPixel));
}

void THdrImage::Exchange(THdrImage& other) {
  // Swaps storage pointers, not pixels, and notifies this image when the sizes differed.
  const bool resized = width != other.width || height != other.height;
  std::swap(width, other.width);
  std::swap(height, other.height);
  std::swap(storage, other.storage);
  if (resized) NotifyChange();
}

void THdrImage::SetOpaque() {
  ForEachRowSpan(*this, BoundsRect(), [](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) p[i].a = 1;
  });
}

bool THdrImage::HasTransparency() const {
  // The bound is 0 for an empty image, so Row is never reached without storage.
  for (int y = 0; y < (IsEmpty() ? 0 : height); ++y) {
    const THdrPixel* p = Row(y);
    for (int x = 0; x < width; ++x)
      if (p[x].a < 1) return true;
  }
  return false;
}

bool THdrImage::HasOutOfRange() const {
  // Only b, g and r are tested. NaN compares false and so is not out of range.
  auto out = [](float v) { return v < 0 || v > 1; };
  for (int y = 0; y < (IsEmpty() ? 0 : height); ++y) {
    const THdrPixel* p = Row(y);
    for (int x = 0; x < width; ++x)
      if (out(p[x].b) || out(p[x].g) || out(p[x].r)) return true;
  }
  return false;
}

bool THdrImage::ClipToBounds(TRect& rect) const { return IntersectRect(rect, rect, BoundsRect()); }

void THdrImage::FillRect(TRect rect, const THdrPixel& color) {
  ForEachRowSpan(*this, rect, [&](THdrPixel* p, int n, int) { std::fill(p, p + n, color); });
}

// Smallest and largest value of each lane over the clipped rectangle, whole pixels at a time;
// comparisons are false for NaN, so NaN never becomes a limit. False when nothing was read.
bool THdrImage::LaneRanges(TRect rect, TVec4& lo, TVec4& hi) const {
  if (!ClipToBounds(rect)) return false;
  TVec4 low = TVec4{} + 99999, high = TVec4{} - 99999;  // locals stay in registers
  ForEachRowSpan(*this, rect, [&](const THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) {
      const TVec4 v = Load(p[i]);
      low = v < low ? v : low;
      high = v > high ? v : high;
    }
  });
  lo = low;
  hi = high;
  return true;
}

void THdrImage::GetMinMax(TRect rect, float& min, float& max) const {
  TVec4 lo, hi;
  // When nothing was read, min and max keep the caller's values.
  if (!LaneRanges(rect, lo, hi)) return;
  // Lanes 0 to 2 are b, g and r; the fourth lane is left out.
  min = std::min({lo[0], lo[1], lo[2]});
  max = std::max({hi[0], hi[1], hi[2]});
}

void THdrImage::GetChannelMinMax(TRect rect, float& minB, float& maxB, float& minG, float& maxG, float& minR,
                                 float& maxR) const {
  TVec4 lo, hi;
  if (!LaneRanges(rect, lo, hi)) return;
  minB = lo[0], maxB = hi[0], minG = lo[1], maxG = hi[1], minR = lo[2], maxR = hi[2];
}

void THdrImage::AddValue(TRect rect, float value) {
  ForEachRowSpan(*this, rect, [value](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) {
      p[i].b += value;
      p[i].g += value;
      p[i].r += value;
    }
  });
}

void THdrImage::FillRectColor(TRect rect, const THdrPixel& color, float opacity) {
  // Nothing is done for zero opacity or a colour with zero alpha.
  if (opacity <= 0 || color.a <= 0) return;
  ForEachRowSpan(*this, rect, [&](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) BlendColor(p[i], color, opacity);
  });
}

void THdrImage::FillRectOver(TRect rect, const THdrPixel& color, float opacity) {
  if (opacity <= 0 || color.a <= 0) return;
  ForEachRowSpan(*this, rect, [&](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) BlendOver(p[i], color, opacity);
  });
}

bool CopyAreaOf(const THdrImage* source, TRect sourceRect, const THdrImage* target, int x, int y, TRect clip,
                TCopyArea& area) {
  if (!source || !target || source->IsEmpty() || target->IsEmpty()) return false;
  // sourceRect is clipped first, so x and y place its clipped top-left corner.
  if (!source->ClipToBounds(sourceRect)) return false;
  if (!target->ClipToBounds(clip)) return false;
  // For example, sourceRect (0,0,100,100) at x -20 into a 50 x 50 target gives target area
  // (0,0,50,50) and sourceX 20, the columns cut off on the left.
  if (!IntersectRect(area.target, clip, BoundsToRect(x, y, sourceRect.Width(), sourceRect.Height()))) return false;
  area.sourceX = sourceRect.left + area.target.left - x;
  area.sourceY = sourceRect.top + area.target.top - y;
  return true;
}

void THdrImage::CopyRect(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, TRect clip) {
  TCopyArea area;
  if (!CopyAreaOf(source, sourceRect, target, x, y, clip, area)) return;
  // memmove, as source and target may be the same image with overlapping areas.
  const std::size_t bytes = std::size_t(area.target.Width()) * sizeof(THdrPixel);
  for (int ty = area.target.top; ty < area.target.bottom; ++ty)
    std::memmove(target->Row(ty) + area.target.left, source->Row(area.sourceY + ty - area.target.top) + area.sourceX,
                 bytes);
}

void THdrImage::FadeRect(const THdrImage* source, THdrImage* target, int x, int y, float opacity) {
  // The whole source goes to x, y, clipped only by the target. Full opacity copies instead of
  // blending.
  if (opacity >= 1) CopyRect(source, source->BoundsRect(), target, x, y, UnboundedRect);
  else BlendRect(source, source->BoundsRect(), target, x, y, opacity, UnboundedRect);
}

void THdrImage::BlendRect(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, float opacity,
                          TRect clip) {
  if (opacity <= 0) return;
  TCopyArea area;
  if (!CopyAreaOf(source, sourceRect, target, x, y, clip, area)) return;
  const int n = area.target.Width();
  for (int ty = area.target.top; ty < area.target.bottom; ++ty) {
    THdrPixel* t = target->Row(ty) + area.target.left;
    const THdrPixel* s = source->Row(area.sourceY + ty - area.target.top) + area.sourceX;
    for (int i = 0; i < n; ++i) LerpPixel(t[i], s[i], opacity);
  }
}

void THdrImage::ExchangeRect(THdrImage* source, TRect rect, THdrImage* target, int x, int y) {
  if (!source || !target || source->IsEmpty() || target->IsEmpty()) return;
  // No clipping here: the rectangle must fit inside both images, or nothing is exchanged.
  if (rect.left < 0 || rect.top < 0 || rect.right > source->width || rect.bottom > source->height) return;
  if (x < 0 || y < 0 || x + rect.Width() > target->width || y + rect.Height() > target->height) return;
  // swap_ranges exchanges the pixels, so each image gets the other's area.
  for (int dy = 0; dy < rect.Height(); ++dy)
    std::swap_ranges(source->Row(rect.top + dy) + rect.left, source->Row(rect.top + dy) + rect.right,
                     target->Row(y + dy) + x);
}
