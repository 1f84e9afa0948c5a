#pragma once
// The adjustment and filter windows: the effect is previewed on the real image of the active
// page (restored from the command's history step before each new preview), "Ok" keeps it and
// registers the window for "Repeat", "Cancel" restores the image and removes the step. When the
// view shows a small part of the work rectangle, that part is previewed and painted first; when
// it shows the picture below one half, the preview is first made and painted on the view's
// reduced copy. A change of the values while a preview works stops it and starts the next.
// TFrmCustomCurves adds a square graphic of the transfer function.

#include <QCheckBox>
#include <algorithm>
#include <memory>

#include "dialogs/DlgPicker.h"
#include "image/HdrImg.h"
#include "io/PageData.h"

class QPushButton;
class TRawGraphic;

class TFrmCustomFilter : public TFrmColorPicker {
  Q_OBJECT

 public:
  // caption: the command's name, which is also the name of its history step.
  TFrmCustomFilter(const QString& name, const QString& caption, QWidget* parent = nullptr);

  // The history kind of the window's steps (skWorkRect by default).
  TStepKind HistoryKind() const { return historyKind; }
  void SetHistoryKind(TStepKind kind) { historyKind = kind; }
  // Records a step named name on the active page and shows the window over it. The window owns
  // that step: "Ok" keeps it, anything else takes it off again.
  void OpenOverStep(const std::string& name) { OpenOverStep(historyKind, name); }
  // The same over a step of another kind than the window's own ("Fade", "Tone mapping").
  void OpenOverStep(TStepKind kind, const std::string& name);
  // "Repeat": the filter once more with the current values, as a new step.
  void RepeatFilter();
  // The batch lines that repeat the window's work with its current values ("\n" between
  // them); empty when no command does it exactly.
  virtual std::string BatchLine() const { return {}; }
  bool DirectPreview() const;

 protected:
  // Adds the optional "Reset" button.
  void AddResetButton();
  QPushButton* PreviewButton() const { return previewButton; }
  QCheckBox* DirectPreviewBox() const { return directPreview; }
  QPushButton* ResetButton() const { return resetButton; }

  void InitDialog() override;
  void AfterShowDialog() override;
  void FinishDialog() override;
  bool ValidateParams() override { return true; }
  void ApplyParams() override;
  bool PersistControl(const QWidget& control) const override;
  void ParamChanged(QWidget* control) override;
  int LeftMargin() const override;
  int TopMargin() const override;
  void LayoutButtons() override;
  void SetButtonsTabOrder(QWidget* after) override;

  virtual void AfterPreview() {}
  virtual void ResetParams() {}
  virtual void ApplyFilter();
  virtual void FilterImage(THdrImage&, TRect) {}
  virtual void RefreshAfterApply();

  // Whether the effect stays inside the selection's shape (on by default).
  bool LimitToSelection = true;
  // Whether FilterImage on a part of the work rectangle shows that part as the whole would:
  // off for windows that apply their effect their own way (ApplyFilter).
  bool PreviewsVisibleFirst = true;
  // Whether FilterImage on the view's reduced copy of the picture, its distances multiplied by
  // PreviewScale(), shows what the whole would show at that size: off for windows that read
  // other pixels than those they are given, or that PreviewsVisibleFirst leaves out.
  bool PreviewsReduced = true;
  // Whether FilterImage's result at a pixel depends on that pixel alone, so that the whole is
  // previewed band by band, the window's events let through between bands.
  bool PreviewsInBands = false;
  // 1, or the reduced copy's scale while a preview is made on it.
  float PreviewScale() const { return previewScale; }
  // A radius slider's value in tenths of a pixel, at the preview's scale; never below the
  // slider's least radius, a tenth.
  float ScaledRadius(int tenths) const { return std::max(0.1f, tenths / 10.0f * previewScale); }
  // The curve graphic of curve windows, and whether it stands above the controls.
  TRawGraphic* CurveGraphic = nullptr;
  bool CurveAbove = false;

  void MakePreview();
  void RemovePreview();
  bool Live() const;

 private:
  void PreviewOnce();
  TRect VisibleFirst(const TRect& work) const;
  void PreviewReduced(const TRect& work);
  bool TakeReducedSource(int level);
  // The step's saved picture when it saved the whole of it.
  const THdrImage* WholeStepCopy() const;
  void PreviewArea(TPageData& page, const TRect& area, const TRect& work);
  void FilterInBands(THdrImage& image, const TRect& work);
  void DirectPreviewClicked();
  void RestoreFromStep();
  void RecordCommand();
  // Whether a selection of another shape than its box limits the work.
  bool LimitedByShape(const TRect& work) const;

  TStepKind historyKind = skWorkRect;
  QString caption;
  QPushButton* previewButton;
  QCheckBox* directPreview;
  QPushButton* resetButton = nullptr;
  bool previewWaiting = false;
  THdrImage reducedSource;  // the view's reduced copy of the picture before the preview
  int reducedLevel = 0;
  float previewScale = 1;
};

class TFrmCustomCurves : public TFrmCustomFilter {
  Q_OBJECT

 public:
  TFrmCustomCurves(const QString& name, const QString& caption, QWidget* parent = nullptr);

 protected:
  // Channels drawn: bit 0 blue, 1 green, 2 red, 3 alpha, 4 luminance.
  int CurveChannels = 0x17;

  void InitDialog() override;
  void CleanupDialog() override;
  void ControlValueChanged(QWidget* control) override;
  void ResetParams() override;
  // Redraws the transfer function of the current values.
  void DrawCurve();
  // Whether FilterImage works on the curve's ramp rather than a picture.
  bool IsRamp(const THdrImage& image) const { return &image == &ramp; }

 private:
  THdrImage ramp;
  bool drawing = false;
};

// A filter dialog of class T made from args, built whole.
template <class T, class... TArgs>
std::unique_ptr<TFrmCustomFilter> MadeFilterDialog(const TArgs&... args) {
  auto dialog = std::make_unique<T>(args...);
  dialog->FinishConstruction();
  return dialog;
}
