#pragma once
// A parameter window that, while shown and asked to, takes clicks on the active page's image:
// the pixel and its colour (alpha byte 0) are reported to the dialog.

#include "dialogs/DlgCustom.h"

class TFrmColorPicker : public TFrmCustomDlg {
  Q_OBJECT

 public:
  using TFrmCustomDlg::TFrmCustomDlg;

 protected:
  void BeforeShowDialog() override;
  void AfterHideDialog() override;
  virtual void ImagePointPicked(int, int) {}
  virtual void ImageColorPicked(std::uint32_t) {}
};
