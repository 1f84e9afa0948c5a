/*
 * While the dialog is shown with dfPickFromImage set, image clicks are reported as a point and,
 * inside the active page's image, as that pixel's colour masked to its low 24 bits.
 */
#include "dialogs/DlgPicker.h"

#include "dialogs/DialogHost.h"

void TFrmColorPicker::BeforeShowDialog() {
  TFrmCustomDlg::BeforeShowDialog();
  if (!HasFlag(dfPickFromImage) || !DialogHost()) return;
  DialogHost()->SetImagePicker([this](TPoint p) {
    ImagePointPicked(p.x, p.y);
    const TPageData* page = DialogHost()->ActivePageData();
    if (page && PtInRect(page->Image.BoundsRect(), p)) ImageColorPicked(HdrToColor(page->Image.Row(p.y)[p.x]) & 0xFFFFFFu);
  });
}

void TFrmColorPicker::AfterHideDialog() {
  // Cleared before the base class hides, the reverse of the order in BeforeShowDialog.
  if (HasFlag(dfPickFromImage) && DialogHost()) DialogHost()->SetImagePicker(nullptr);
  TFrmCustomDlg::AfterHideDialog();
}
