/*
 * Keeps the chosen colour as a packed 24-bit value and paints it as a framed swatch. The main part
 * asks the colour dialog for a colour, and the arrow asks a pop-up that is made on its first use.
 * Both ways end in Choose, which stores the value and runs the change handler.
 */
#include "widgets/ColorDropDown.h"

#include <QPainter>

#include "widgets/ColorDialog.h"
#include "widgets/ColorPair.h"
#include "widgets/ColorPopup.h"
#include "widgets/DarkLook.h"

TColorDropDown::TColorDropDown(QWidget* parent) : TSimpleDropDown(parent) {}

void TColorDropDown::SetSelectedColor(std::uint32_t value) {
  // The top byte is dropped, so the value read back is always below 0x1000000.
  selected = value & 0xFFFFFF;
  Invalidate();
}

void TColorDropDown::MainClicked() {
  if (const std::optional<QColor> chosen = ChooseColor(ColorFromValue(selected), this)) Choose(ValueFromColor(*chosen));
}

void TColorDropDown::ArrowClicked() {
  if (!popup) {
    popup = new TColorPopup(this);
    popup->SetOnChoose([this](std::uint32_t value) { Choose(value); });
  }
  // The pop-up offers the pair's current background again at each opening, or no background row
  // when there is no pair.
  popup->SetBackgroundColor(colours ? std::optional<std::uint32_t>(colours->Background()) : std::nullopt);
  popup->PopupBelow(*this);
}

void TColorDropDown::PaintMain(QPainter& painter, const QRect& area, TDrawState state) {
  const QRect swatch = area.adjusted(Scaled(4), Scaled(4), -Scaled(4), -Scaled(4));
  const QColor colour = ColorFromValue(selected);
  painter.fillRect(swatch, state == dsDisabled ? Mix(colour, BaseColor, 0.5) : colour);
  DrawFrame(painter, swatch, state == dsHover ? TextColor : Shade(BaseColor, -0.65));
}

void TColorDropDown::Choose(std::uint32_t value) {
  SetSelectedColor(value);
  if (onChange) onChange(*this);
}
