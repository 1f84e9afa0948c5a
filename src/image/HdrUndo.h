#pragma once
// The undo history of a page. Entries save the pixels a command is about to change (the whole
// image, a rectangle, or painting tiles saved on demand); undo and redo exchange the saved
// pixels with the image's, so one entry serves both directions and nothing is recomputed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/HdrAlpha.h"
#include "image/HdrImg.h"

class TUndoList;

class TUndoItem {
 public:
  TUndoItem();
  virtual ~TUndoItem();
  TUndoItem(const TUndoItem&) = delete;
  TUndoItem& operator=(const TUndoItem&) = delete;

  virtual void Undo();
  virtual void Redo();
  virtual std::int64_t MemorySize() const;

  std::string Caption;
  // The batch lines ("\n" between them) that repeat the step; empty when none does. They
  // work on the rectangle CommandArea, or the whole picture when it is empty.
  std::string Command;
  TRect CommandArea;
  std::array<std::int32_t, 10> Tags{};  // the owner's values for the step
  std::unique_ptr<TUndoList> SubList;   // nested steps undone and redone together
};

class TUndoHdrItem : public TUndoItem {
 public:
  // Saves the whole image.
  explicit TUndoHdrItem(THdrImage& image);
  // Saves rect clipped to the image (possibly nothing).
  TUndoHdrItem(THdrImage& image, TRect rect);
  // A whole-image step for an operation that made a new picture: image takes result's pixels
  // and the step keeps the old ones themselves, so nothing is copied. result is left empty.
  static std::unique_ptr<TUndoHdrItem> TakeOver(THdrImage& image, THdrImage& result);

  void Undo() override;
  void Redo() override;
  std::int64_t MemorySize() const override;

  virtual TRect Bounds() const { return Area; }
  virtual bool IsSameSize() const;
  // Puts the saved pixels back and keeps them.
  virtual void Restore();
  // Moves every pixel towards its saved value by opacity (partial entries).
  virtual void Fade(float opacity);
  // Moves every pixel towards its saved value by the mask placed at (x, y) (partial entries
  // lying inside the mask).
  virtual void RestoreMasked(int x, int y, const THdrAlpha& mask);

  void Capture();
  // Keeps only the part of the saved area inside rect.
  void Shrink(TRect rect);

  bool IsPartial() const { return Partial; }
  const THdrImage* SavedImage() const { return Saved.get(); }

 protected:
  struct TNothingSaved {};
  TUndoHdrItem(THdrImage& image, TNothingSaved);

  THdrImage& Image;
  std::unique_ptr<THdrImage> Saved;
  TRect Area;
  bool Partial;

 private:
  void Exchange();
};

// Painting: 100 x 100 tiles of the drawing area, each saved the first time a stroke reaches it.
class TUndoDrawItem : public TUndoHdrItem {
 public:
  static constexpr int TileSize = 100;

  TUndoDrawItem(THdrImage& image, TRect drawRect);

  // Saves the tiles rect touches that are not saved yet.
  void SaveArea(TRect rect);

  TRect Bounds() const override;
  void Restore() override;
  void Fade(float opacity) override;
  void RestoreMasked(int x, int y, const THdrAlpha& mask) override;

  TRect DrawArea() const { return drawArea; }

 private:
  template <class F>
  void ForEachTile(F f) const;

  TRect drawArea;
  int tileColumns = 0;
  std::vector<bool> tileSaved;  // by tile, relative to the first tile of the area
};

class TUndoList {
 public:
  explicit TUndoList(int capacity);
  ~TUndoList();
  TUndoList(const TUndoList&) = delete;
  TUndoList& operator=(const TUndoList&) = delete;

  int Capacity = 0;
  int Position() const { return position; }
  int Level() const { return level; }

  void Clear();
  // Drops the redo entries and, when full, the oldest entry; the new entry becomes current.
  void Add(std::unique_ptr<TUndoItem> item);
  void Undo();
  void Redo();
  void UndoAll();
  void RedoAll();
  // Drops the current entry of a command that changed nothing.
  void RemoveLast();

  int Count() const { return int(items.size()); }
  TUndoItem* Items(int index) const;
  TUndoItem* Current() const { return Items(position); }
  TUndoItem* NextItem() const { return Items(position + 1); }
  TUndoItem* PreviousItem() const { return position > 0 ? Items(position - 1) : nullptr; }
  std::int64_t MemorySize() const;
  // Captions oldest first, separated by "\r".
  std::string Captions() const;

  // The entries dropped as the oldest when the list was full, oldest first, as far as a script
  // of the history needs them; Clear forgets them too.
  struct TDroppedStep {
    std::string Caption, Command;
    TRect CommandArea;
    std::array<std::int32_t, 10> Tags{};
  };
  const std::vector<TDroppedStep>& Dropped() const { return dropped; }

 private:
  void DropRedoItems();

  std::vector<std::unique_ptr<TUndoItem>> items;
  std::vector<TDroppedStep> dropped;
  int position = -1;
  int level = 0;
};

// How many whole copies of a picture of this size fit in 1024 MiB, limited to 3..24.
int UndoCapacityFor(int width, int height);
