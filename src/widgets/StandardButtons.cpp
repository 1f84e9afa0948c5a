/*
 * Replaces the captions of the Ok, Cancel, Yes and No buttons of a button box with the program's
 * own texts.
 */
#include "widgets/StandardButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "widgets/MenuTxt.h"

void CaptionStandardButtons(QDialogButtonBox& buttons) {
  static const struct {
    QDialogButtonBox::StandardButton button;
    TTextId text;
  } captions[] = {{QDialogButtonBox::Ok, txOk}, {QDialogButtonBox::Cancel, txCancel},
                  {QDialogButtonBox::Yes, txYes}, {QDialogButtonBox::No, txNo}};
  // A button the box does not hold comes back null and is skipped.
  for (const auto& caption : captions)
    if (QPushButton* button = buttons.button(caption.button)) button->setText(Text(caption.text));
}
