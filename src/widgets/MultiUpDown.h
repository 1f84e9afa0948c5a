#pragma once
// A row of round toggles, each as wide and high as the control. A set toggle is filled with the
// "on" colour, a clear one with a darker shade of the background. A click flips the toggle and
// then calls the click handler with its index.

#include <cstdint>

#include "widgets/VirtualRegions.h"

class TMultiUpDown : public TVirtualRegions {
 public:
  explicit TMultiUpDown(QWidget* parent = nullptr);

  // 1 to 100 toggles; sizeHint() gives the width they need.
  void SetCount(int count);
  int Count() const { return RegionCount(); }
  void SetGap(int pixels);
  void SetOnColor(const QColor& colour);

  // Bit i for toggle i (the first 64 toggles).
  void SetBits(std::uint64_t bits);
  std::uint64_t Bits() const;

  QSize sizeHint() const override;

 protected:
  void PaintRegion(QPainter& painter, int index, TDrawState state) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutToggles();

  int gap;
  QColor onColor;
};
