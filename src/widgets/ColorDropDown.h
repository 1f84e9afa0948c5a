#pragma once
// The colour drop-down: shows the chosen colour; its main part opens the colour dialog, its
// arrow opens the colour pop-up under it. A colour chosen either way is stored and the change
// handler runs; setting the colour by program runs nothing.

#include <cstdint>
#include <functional>

#include "widgets/SimpleDropDown.h"

class TColorPair;
class TColorPopup;

class TColorDropDown : public TSimpleDropDown {
 public:
  using THandler = std::function<void(TColorDropDown& sender)>;

  // 93 x 22 (scaled), black.
  explicit TColorDropDown(QWidget* parent = nullptr);

  // A packed colour value (red in bits 0-7).
  std::uint32_t SelectedColor() const { return selected; }
  void SetSelectedColor(std::uint32_t value);
  void SetOnChange(THandler handler) { onChange = std::move(handler); }
  // The pair whose background the pop-up offers; without one it offers none.
  void SetColorPair(const TColorPair* value) { colours = value; }

  // The pop-up, made at its first opening.
  TColorPopup* Popup() const { return popup; }

 protected:
  void MainClicked() override;
  void ArrowClicked() override;
  void PaintMain(QPainter& painter, const QRect& area, TDrawState state) override;

 private:
  void Choose(std::uint32_t value);

  std::uint32_t selected = 0;
  THandler onChange;
  const TColorPair* colours = nullptr;
  TColorPopup* popup = nullptr;
};
