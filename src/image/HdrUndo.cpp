/*
 * Implements the undo entries and the list that orders them. A TUndoHdrItem holds Saved pixels and
 * the Area they came from; its private Exchange swaps them with the image's, and both Undo and
 * Redo call it before passing on to the nested SubList. TUndoDrawItem saves nothing itself and
 * instead adds one partial TUndoHdrItem per tile to its SubList as SaveArea is called, which must
 * happen before those pixels are painted. TUndoList keeps a position at the last applied entry, -1
 * when none.
 */
#include "image/HdrUndo.h"

#include <algorithm>
#include <cmath>

TUndoItem::TUndoItem() = default;
TUndoItem::~TUndoItem() = default;

void TUndoItem::Undo() {
  if (SubList) SubList->UndoAll();
}

void TUndoItem::Redo() {
  if (SubList) SubList->RedoAll();
}

std::int64_t TUndoItem::MemorySize() const { return SubList ? SubList->MemorySize() : 0; }

TUndoHdrItem::TUndoHdrItem(THdrImage& image) : Image(image), Area(image.BoundsRect()), Partial(false) { Capture(); }

TUndoHdrItem::TUndoHdrItem(THdrImage& image, TRect rect) : Image(image), Partial(true) {
  IntersectRect(Area, rect, image.BoundsRect());
  Capture();
}

TUndoHdrItem::TUndoHdrItem(THdrImage& image, TNothingSaved) : Image(image), Partial(true) {}

// There are two exchanges: image and result swap storage, then the empty Saved swaps with result,
// leaving Saved with the old pixels and result empty.
std::unique_ptr<TUndoHdrItem> TUndoHdrItem::TakeOver(THdrImage& image, THdrImage& result) {
  std::unique_ptr<TUndoHdrItem> step(new TUndoHdrItem(image, TNothingSaved{}));
  step->Partial = false;
  step->Saved = std::make_unique<THdrImage>();
  image.Exchange(result);
  step->Saved->Exchange(result);
  step->Area = step->Saved->BoundsRect();
  return step;
}

void TUndoHdrItem::Capture() {
  if (IsRectEmpty(Area)) {
    Saved.reset();
    return;
  }
  if (!Saved) Saved = std::make_unique<THdrImage>();
  Saved->SetSize(std::uint16_t(Area.Width()), std::uint16_t(Area.Height()));
  THdrImage::CopyRect(&Image, Area, Saved.get(), 0, 0, UnboundedRect);
}

std::int64_t TUndoHdrItem::MemorySize() const {
  return TUndoItem::MemorySize() + (Saved ? Saved->MemorySize() : 0);
}

bool TUndoHdrItem::IsSameSize() const {
  // Partial entries are exchanged in place and never change the image's size.
  if (Partial) return true;
  return Saved && Saved->Width() == Image.Width() && Saved->Height() == Image.Height();
}

void TUndoHdrItem::Exchange() {
  if (IsRectEmpty(Area) || !Saved) return;
  // A partial entry that covers the whole image is swapped like a whole one, since the result is
  // the same.
  if (Partial && Area != Image.BoundsRect())
    THdrImage::ExchangeRect(Saved.get(), Saved->BoundsRect(), &Image, Area.left, Area.top);
  else
    Image.Exchange(*Saved);  // no pixel copied; also undoes a change of size
}

void TUndoHdrItem::Undo() {
  Exchange();
  TUndoItem::Undo();
}

void TUndoHdrItem::Redo() {
  Exchange();
  TUndoItem::Redo();
}

void TUndoHdrItem::Restore() {
  if (IsRectEmpty(Area) || !Saved) return;
  // A whole entry first resizes the image to the saved size, so the copy at Area's origin fills
  // it.
  if (!Partial) Image.SetSize(Saved->Width(), Saved->Height());
  THdrImage::CopyRect(Saved.get(), Saved->BoundsRect(), &Image, Area.left, Area.top, UnboundedRect);
}

void TUndoHdrItem::Fade(float opacity) {
  if (Partial && !IsRectEmpty(Area) && Saved) THdrImage::FadeRect(Saved.get(), &Image, Area.left, Area.top, opacity);
}

void TUndoHdrItem::RestoreMasked(int x, int y, const THdrAlpha& mask) {
  if (!Partial || IsRectEmpty(Area) || !Saved) return;
  // Together these checks keep every mask and image row read below in range; an entry not lying
  // wholly inside both is left unchanged.
  if (!RectInRect(Area, BoundsToRect(x, y, int(mask.Width()), int(mask.Height())))) return;
  if (!RectInRect(Area, Image.BoundsRect())) return;
  for (int row = Area.top; row < Area.bottom; ++row) {
    THdrPixel* pixels = Image.Row(row) + Area.left;
    const THdrPixel* saved = Saved->Row(row - Area.top);
    // Saved row 0 is image row Area.top, and the mask's origin sits at (x, y) in the image.
    const float* coverage = mask.Row(row - y) + (Area.left - x);
    for (int i = 0; i < Area.Width(); ++i) LerpPixel(pixels[i], saved[i], coverage[i]);
  }
}

void TUndoHdrItem::Shrink(TRect rect) {
  if (!Partial || !Saved) return;
  TRect kept;
  if (!IntersectRect(kept, rect, Area)) {
    Saved.reset();
    Area = {};
    return;
  }
  if (kept == Area) return;
  auto cut = std::make_unique<THdrImage>(std::uint16_t(kept.Width()), std::uint16_t(kept.Height()));
  // kept moves into Saved's coordinates: with Area starting at column 100 and kept spanning
  // columns 150..199, Saved columns 50..99 are copied.
  THdrImage::CopyRect(Saved.get(), OffsetRect(kept, -Area.left, -Area.top), cut.get(), 0, 0, UnboundedRect);
  Saved = std::move(cut);
  Area = kept;
}

TUndoDrawItem::TUndoDrawItem(THdrImage& image, TRect drawRect) : TUndoHdrItem(image, TNothingSaved{}) {
  IntersectRect(drawArea, drawRect, image.BoundsRect());
  if (IsRectEmpty(drawArea)) return;
  SubList = std::make_unique<TUndoList>(32767);
  // Tiles sit on a grid aligned to image multiples of TileSize, not to the area. An area spanning
  // columns 150..419 touches tiles 1..4: 419 / 100 - 150 / 100 + 1 = 4 columns.
  tileColumns = (drawArea.right - 1) / TileSize - drawArea.left / TileSize + 1;
  const int tileRows = (drawArea.bottom - 1) / TileSize - drawArea.top / TileSize + 1;
  tileSaved.assign(std::size_t(tileColumns) * tileRows, false);
}

void TUndoDrawItem::SaveArea(TRect rect) {
  if (!IntersectRect(rect, rect, drawArea)) return;
  const int firstColumn = drawArea.left / TileSize, firstRow = drawArea.top / TileSize;
  for (int row = rect.top / TileSize; row <= rect.bottom / TileSize; ++row)
    for (int column = rect.left / TileSize; column <= rect.right / TileSize; ++column) {
      TRect tile;
      // Grid tiles are clipped to the draw area, so an edge tile saves only its part inside it.
      if (!IntersectRect(tile, BoundsToRect(column * TileSize, row * TileSize, TileSize, TileSize), drawArea)) continue;
      // A tile that meets the area lies in the grid built for it.
      const std::size_t index = std::size_t(row - firstRow) * tileColumns + (column - firstColumn);
      if (tileSaved[index]) continue;
      tileSaved[index] = true;
      SubList->Add(std::make_unique<TUndoHdrItem>(Image, tile));
    }
}

template <class F>
void TUndoDrawItem::ForEachTile(F f) const {
  // SaveArea adds only TUndoHdrItem entries to this SubList, which is what the cast relies on.
  for (int i = 0; SubList && i < SubList->Count(); ++i) f(*static_cast<TUndoHdrItem*>(SubList->Items(i)));
}

TRect TUndoDrawItem::Bounds() const {
  TRect bounds;
  ForEachTile([&](TUndoHdrItem& tile) { UnionRect(bounds, bounds, tile.Bounds()); });
  return bounds;
}

void TUndoDrawItem::Restore() {
  ForEachTile([](TUndoHdrItem& tile) { tile.Restore(); });
}

void TUndoDrawItem::Fade(float opacity) {
  ForEachTile([=](TUndoHdrItem& tile) { tile.Fade(opacity); });
}

void TUndoDrawItem::RestoreMasked(int x, int y, const THdrAlpha& mask) {
  ForEachTile([&](TUndoHdrItem& tile) { tile.RestoreMasked(x, y, mask); });
}

TUndoList::TUndoList(int capacity) : Capacity(capacity) {}

TUndoList::~TUndoList() { Clear(); }

void TUndoList::Clear() {
  while (!items.empty()) items.pop_back();
  dropped.clear();
  position = -1;
}

void TUndoList::DropRedoItems() {
  while (int(items.size()) > position + 1) items.pop_back();
}

void TUndoList::Add(std::unique_ptr<TUndoItem> item) {
  DropRedoItems();
  // With a capacity of 0 or less, the list still keeps the newest entry.
  if (!items.empty() && int(items.size()) >= Capacity) {
    const TUndoItem& oldest = *items.front();
    // Only the entry's script fields outlive it in dropped; its pixels are freed with it.
    dropped.push_back({oldest.Caption, oldest.Command, oldest.CommandArea, oldest.Tags});
    items.erase(items.begin());
  }
  items.push_back(std::move(item));
  position = int(items.size()) - 1;
  // level rises on Add and Redo and falls on Undo and RemoveLast. Neither Clear nor dropping the
  // oldest entry resets it.
  ++level;
}

void TUndoList::Undo() {
  if (position < 0) return;
  items[position]->Undo();
  --position;
  --level;
}

void TUndoList::Redo() {
  if (position >= int(items.size()) - 1) return;
  ++position;
  ++level;
  // The position moves before the entry's Redo runs, whereas Undo runs the entry first and then
  // moves back.
  items[position]->Redo();
}

void TUndoList::UndoAll() {
  if (items.empty()) return;
  // Starts from the last entry whatever the position, and undoes down to the first.
  position = int(items.size()) - 1;
  while (position >= 0) Undo();
}

void TUndoList::RedoAll() {
  position = -1;
  while (position < int(items.size()) - 1) Redo();
}

void TUndoList::RemoveLast() {
  // DropRedoItems makes the current entry the last one, so pop_back removes it.
  if (position == -1) return;
  DropRedoItems();
  items.pop_back();
  position = int(items.size()) - 1;
  --level;
}

TUndoItem* TUndoList::Items(int index) const {
  return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
}

std::int64_t TUndoList::MemorySize() const {
  std::int64_t size = 0;
  for (const auto& item : items) size += item->MemorySize();
  return size;
}

std::string TUndoList::Captions() const {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? "\r" : "") + items[i]->Caption;
  return text;
}

int UndoCapacityFor(int width, int height) {
  // Each pixel takes four 4-byte floats. For 4000 x 3000 this gives 183.1 MiB, and 1024 / 183.1
  // rounds to 6; an empty size gives 24.
  const double mebibytes = double(width) * height * 16 / 1048576;
  if (mebibytes <= 0) return 24;
  return std::clamp(int(std::nearbyint(1024 / mebibytes)), 3, 24);
}
