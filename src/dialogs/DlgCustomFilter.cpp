#include "dialogs/DlgCustomFilter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "dialogs/DialogHost.h"
#include "process/Progress.h"
#include "process/ViewPyramid.h"
#include "widgets/BusyHook.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"
#include "widgets/RawGraphic.h"

namespace {

constexpr int Margin = 16;
constexpr int CurvesWidth = 450;
constexpr int CurveSide = 150;
constexpr int BandPixels = 1 << 20;

TPageData* Page() { return DialogHost() ? DialogHost()->ActivePageData() : nullptr; }

// 150 gives 151: odd, with an odd half.
int CurveSideScaled() {
  int side = Scaled(CurveSide);
  if (side % 2 == 0) ++side;
  if ((side / 2) % 2 == 0) side += 2;
  return side;
}

// The progress lets the window's events through often while a preview works, however it ends.
class TResponsiveProgress {
 public:
  TResponsiveProgress() { Progress().SetResponsive(true); }
  ~TResponsiveProgress() { Progress().SetResponsive(false); }
  TResponsiveProgress(const TResponsiveProgress&) = delete;
  TResponsiveProgress& operator=(const TResponsiveProgress&) = delete;
};

// The filter's distances shrink with the picture for as long as a preview on the reduced copy
// works, however it ends.
class TScaleForReduced {
 public:
  TScaleForReduced(float& scale, float value) : scale(scale) { scale = value; }
  ~TScaleForReduced() { scale = 1; }
  TScaleForReduced(const TScaleForReduced&) = delete;
  TScaleForReduced& operator=(const TScaleForReduced&) = delete;

 private:
  float& scale;
};

}  // namespace

TFrmCustomFilter::TFrmCustomFilter(const QString& name, const QString& caption, QWidget* parent)
    : TFrmColorPicker(name, parent), caption(caption) {
  SetFlag(dfRepeatable, true);
  SetRememberFlags(rmControls);
  setWindowTitle(caption);
  AddStandardButtons(true, true);
  previewButton = new QPushButton(Text(txPreview), this);
  previewButton->setObjectName("PreviewButton");
  previewButton->resize(CancelButton()->size());
  MarkAsButton(previewButton);
  connect(previewButton, &QPushButton::clicked, this, [this] {
    if (HasFlag(dfChanged)) MakePreview();
  });
  directPreview = new QCheckBox(Text(txDirectPreview), this);
  directPreview->setObjectName("ChkRealTime");
  directPreview->setChecked(true);
  directPreview->resize(directPreview->sizeHint());
  MarkAsButton(directPreview);
  connect(directPreview, &QCheckBox::clicked, this, [this] { DirectPreviewClicked(); });
}

void TFrmCustomFilter::AddResetButton() {
  resetButton = new QPushButton(Text(txReset), this);
  resetButton->setObjectName("ResetButton");
  resetButton->resize(previewButton->size());
  MarkAsButton(resetButton);
  connect(resetButton, &QPushButton::clicked, this, [this] {
    Updating([this] { ResetParams(); });
    SetFlag(dfChanged, true);
    if (Live()) MakePreview();
  });
}

bool TFrmCustomFilter::DirectPreview() const { return directPreview->isChecked(); }

bool TFrmCustomFilter::Live() const { return directPreview->isChecked() || HasFlag(dfAlwaysPreview); }

void TFrmCustomFilter::InitDialog() {
  SetFlag(dfPreviewApplied, false);
  if (HasFlag(dfResetOnShow))
    Updating([this] { ResetParams(); });
  else if (HasFlag(dfStartWithoutDirectPreview))
    Updating([this] { directPreview->setChecked(false); });
  SetFlag(dfChanged, ValidateParams());
  previewButton->setEnabled(!directPreview->isChecked());
}

void TFrmCustomFilter::AfterShowDialog() {
  if (Live() && HasFlag(dfChanged)) MakePreview();
}

void TFrmCustomFilter::RestoreFromStep() {
  TPageData* page = Page();
  if (page && page->CurrentStep()) page->CurrentStep()->Restore();
}

void TFrmCustomFilter::ApplyFilter() {
  TPageData* page = Page();
  if (page) FilterImage(page->Image, DialogHost()->WorkRect());
}

// Previews never queue: a change that arrives while one runs (its progress lets events
// through) makes one more preview afterwards, with the controls as they are then.
void TFrmCustomFilter::MakePreview() {
  if (IsWorking()) {
    previewWaiting = true;
    return;
  }
  BeginWork();
  const TResponsiveProgress responsive;
  do {
    previewWaiting = false;
    RequestWorkCancel(false);
    try {
      PreviewOnce();
    } catch (const TWorkCancelled&) {
      previewWaiting = true;  // the next round starts from the step again
    }
  } while (previewWaiting);
  EndWork();
}

// On the real image, from the state before the window opened; outside a shaped selection the
// step puts the pixels back.
void TFrmCustomFilter::PreviewOnce() {
  TPageData* page = Page();
  if (!page) return;
  if (ValidateParams()) {
    const TRect work = DialogHost()->WorkRect();
    if (const TRect first = VisibleFirst(work); !IsRectEmpty(first)) {
      PreviewArea(*page, first, work);
      DialogHost()->PaintViewNow();
    } else {
      PreviewReduced(work);
    }
    PreviewArea(*page, work, work);
    DialogHost()->RefreshAfterApply();
  } else if (HasFlag(dfPreviewApplied)) {
    RemovePreview();
  }
  SetFlag(dfChanged, false);
}

// The part of the work rectangle the view shows, when it is less than half of it.
TRect TFrmCustomFilter::VisibleFirst(const TRect& work) const {
  TRect shown;
  if (!PreviewsVisibleFirst || !IntersectRect(shown, DialogHost()->VisibleImageRect(), work)) return {};
  const auto area = [](const TRect& r) { return std::int64_t(r.Width()) * r.Height(); };
  return 2 * area(shown) < area(work) ? shown : TRect{};
}

// On a copy of the picture before the window's work, reduced as the view reduces it; a shaped
// selection, which the reduced copy cannot follow, waits for the whole.
void TFrmCustomFilter::PreviewReduced(const TRect& work) {
  TDialogHost& host = *DialogHost();
  const int level = host.ReducedViewLevel();
  if (level == 0 || !PreviewsReduced || !PreviewsVisibleFirst || LimitedByShape(work)) return;
  if ((!HasFlag(dfPreviewApplied) || reducedSource.IsEmpty() || level != reducedLevel) && !TakeReducedSource(level))
    return;
  THdrImage preview;
  preview.Assign(&reducedSource);
  const int block = 1 << level;
  const TRect covered{work.left / block, work.top / block, (work.right + block - 1) / block,
                      (work.bottom + block - 1) / block};
  const TScaleForReduced scale(previewScale, 1.0f / float(block));
  if (RunSayingFailure([&] { FilterImage(preview, covered); })) host.ShowReducedPreview(preview);
}

// The view's own copy while no preview has changed the picture; else the step's copy reduced
// here, when the step saved the whole picture.
bool TFrmCustomFilter::TakeReducedSource(int level) {
  reducedSource.Clear();
  reducedLevel = level;
  if (!HasFlag(dfPreviewApplied)) {
    reducedSource.Assign(&DialogHost()->ReducedView());
  } else if (const THdrImage* whole = WholeStepCopy()) {
    TViewPyramid pyramid;
    reducedSource.Assign(&pyramid.Level(*whole, false, level));
  }
  return !reducedSource.IsEmpty();
}

const THdrImage* TFrmCustomFilter::WholeStepCopy() const {
  const TPageData* page = Page();
  const TUndoHdrItem* step = page ? page->CurrentStep() : nullptr;
  const THdrImage* saved = step ? step->SavedImage() : nullptr;
  return saved && step->Bounds() == page->Image.BoundsRect() && saved->BoundsRect() == step->Bounds() ? saved : nullptr;
}

void TFrmCustomFilter::PreviewArea(TPageData& page, const TRect& area, const TRect& work) {
  const TBusySection busy(*DialogHost());
  if (HasFlag(dfPreviewApplied)) RestoreFromStep();
  SetFlag(dfPreviewApplied, true);
  // A filter that fails half way is said; the step still holds the picture before it.
  const bool filtered = RunSayingFailure([&] {
    if (area != work)
      FilterImage(page.Image, area);
    else if (PreviewsInBands)
      FilterInBands(page.Image, work);
    else
      ApplyFilter();
  });
  if (filtered && LimitToSelection && page.CurrentStep()) {
    TRect masked = area;
    const THdrAlpha outside = DialogHost()->SelectionMask(masked, true);
    if (!outside.IsEmpty()) page.CurrentStep()->RestoreMasked(masked.left, masked.top, outside);
  }
  AfterPreview();
}

// Bands of about a million pixels take a few tens of milliseconds on a camera-size picture, so a
// change of the values while the rest works stops it at once.
void TFrmCustomFilter::FilterInBands(THdrImage& image, const TRect& work) {
  const int rows = std::max(1, BandPixels / std::max(work.Width(), 1));
  for (int top = work.top; top < work.bottom; top += rows) {
    if (top > work.top) {
      QCoreApplication::processEvents();
      StopIfCancelRequested();
    }
    FilterImage(image, {work.left, top, work.right, std::min(top + rows, work.bottom)});
  }
}

void TFrmCustomFilter::RemovePreview() {
  if (!HasFlag(dfPreviewApplied)) return;
  {
    const TBusySection busy(*DialogHost());
    RestoreFromStep();
  }
  SetFlag(dfPreviewApplied, false);
  AfterPreview();
  DialogHost()->RefreshAfterApply();
}

void TFrmCustomFilter::ParamChanged(QWidget*) {
  SetFlag(dfChanged, true);
  if (HasFlag(dfUpdating) || !Live()) return;
  if (IsWorking()) RequestWorkCancel(true);
  MakePreview();
}

void TFrmCustomFilter::DirectPreviewClicked() {
  if (HasFlag(dfUpdating)) return;
  previewButton->setEnabled(!directPreview->isChecked());
  if (Live()) {
    if (HasFlag(dfChanged)) MakePreview();
  } else if (HasFlag(dfPreviewApplied)) {
    RemovePreview();
    SetFlag(dfChanged, ValidateParams());
  }
  FocusFirstControl();
}

void TFrmCustomFilter::ApplyParams() {
  if (HasFlag(dfChanged)) MakePreview();
  RecordCommand();
  if (HasFlag(dfRepeatable)) DialogHost()->RegisterRepeat(caption.toStdString(), [this] { RepeatFilter(); });
  RefreshAfterApply();
}

// A script selects rectangles only: work limited by another shape is not repeated.
void TFrmCustomFilter::RecordCommand() {
  TPageData* page = Page();
  if (!page) return;
  const TRect work = DialogHost()->WorkRect();
  page->RememberCommand(LimitedByShape(work) ? std::string() : BatchLine(), work);
}

bool TFrmCustomFilter::LimitedByShape(const TRect& work) const {
  TRect masked = work;
  return LimitToSelection && !DialogHost()->SelectionMask(masked, false).IsEmpty();
}

void TFrmCustomFilter::FinishDialog() {
  reducedSource.Clear();
  if (HasFlag(dfAccepted)) return ApplyParams();
  TPageData* page = Page();
  if (HasFlag(dfPreviewApplied)) RestoreFromStep();
  SetFlag(dfPreviewApplied, false);
  if (page) page->UndoList.RemoveLast();
  RefreshAfterApply();
}

void TFrmCustomFilter::OpenOverStep(TStepKind kind, const std::string& name) {
  TPageData* page = Page();
  if (!page) return;
  {
    const TBusySection busy(*DialogHost());
    page->PushUndoStep(kind, name, DialogHost()->WorkRect());
  }
  DialogHost()->StepRecorded();
  ShowDialog();
}

void TFrmCustomFilter::RefreshAfterApply() {
  if (DialogHost()) DialogHost()->RefreshAfterApply();
}

void TFrmCustomFilter::RepeatFilter() {
  TPageData* page = Page();
  if (!page) return;
  SetFlag(dfPreviewApplied, false);
  // The rectangle kept for the opening may belong to another picture by now.
  if (historyKind == skGivenRect) page->StepRect = page->Image.BoundsRect();
  page->PushUndoStep(historyKind, caption.toStdString(), DialogHost()->WorkRect());
  MakePreview();
  RecordCommand();
  reducedSource.Clear();
  RefreshAfterApply();
}

bool TFrmCustomFilter::PersistControl(const QWidget& control) const {
  if (HasFlag(dfResetOnShow)) return &control == directPreview;
  return !IsMarkedButton(&control) || &control == directPreview;
}

int TFrmCustomFilter::LeftMargin() const {
  if (CurveGraphic && !CurveAbove) return Scaled(Margin) + CurveGraphic->geometry().right() + 1;
  return Scaled(Margin);
}

int TFrmCustomFilter::TopMargin() const {
  if (CurveGraphic && CurveAbove) return Scaled(Margin) + CurveGraphic->geometry().bottom() + 1;
  return Scaled(Margin);
}

// Below the content: "Reset" in the button row when it fits (else on a row of its own), then
// "Direct preview", then "Preview" at the left and "Ok" and "Cancel" at the right.
void TFrmCustomFilter::LayoutButtons() {
  const int margin = Scaled(Margin), width = ClientWidth();
  int y = ContentBottom();
  if (CurveGraphic && !CurveAbove) y = std::max(y, CurveGraphic->geometry().bottom() + 1);
  const bool previewShown = !previewButton->isHidden();
  const int rowRoom = width - 2 * margin - OkButton()->width() - CancelButton()->width();
  int resetLeft = margin + (previewShown ? previewButton->width() + margin / 2 : 0);
  bool resetInRow = false;
  if (resetButton) {
    resetInRow = rowRoom - (resetLeft - margin) >= resetButton->width();
    if (!resetInRow) {
      resetButton->move(margin, y + margin);
      y = resetButton->geometry().bottom() + 1;
    }
  }
  if (!directPreview->isHidden()) {
    directPreview->move(margin, y + ButtonGap());
    y = directPreview->geometry().bottom() + 1 + Scaled(8);
  } else {
    y += ButtonGap();
  }
  previewButton->move(margin, y);
  if (resetInRow) resetButton->move(resetLeft, y);
  CancelButton()->move(width - margin - CancelButton()->width(), y);
  OkButton()->move(CancelButton()->x() - margin / 2 - OkButton()->width(), y);
  setFixedSize(width, y + CancelButton()->height() + margin);
}

void TFrmCustomFilter::SetButtonsTabOrder(QWidget* after) {
  QWidget* previous = after;
  for (QWidget* control : std::initializer_list<QWidget*>{directPreview, previewButton, resetButton, OkButton(),
                                                           CancelButton()})
    if (control && previous) {
      setTabOrder(previous, control);
      previous = control;
    }
}

TFrmCustomCurves::TFrmCustomCurves(const QString& name, const QString& caption, QWidget* parent)
    : TFrmCustomFilter(name, caption, parent) {
  SetClientWidth(Scaled(CurvesWidth));
  SetFlag(dfResetOnShow, true);
  CurveGraphic = new TRawGraphic(this);
  CurveGraphic->setObjectName("CurveGraphic");
  const int side = CurveSideScaled();
  CurveGraphic->setGeometry(Scaled(Margin), Scaled(Margin), side, side);
  CurveGraphic->SetBorder(1, Shade(BaseColor, -0.45));
  MarkAsButton(CurveGraphic);
  CurveAbove = ClientWidth() < 2 * side;
}

void TFrmCustomCurves::InitDialog() {
  CurveGraphic->Prepare();
  ramp.SetSize(std::uint16_t(std::max(CurveGraphic->Bitmap().width(), 2)), 3);
  TFrmCustomFilter::InitDialog();
  if (!HasFlag(dfResetOnShow)) DrawCurve();
}

void TFrmCustomCurves::CleanupDialog() {
  ramp.Clear();
  CurveGraphic->Release();
}

void TFrmCustomCurves::ControlValueChanged(QWidget*) {
  if (!HasFlag(dfUpdating)) DrawCurve();
}

void TFrmCustomCurves::ResetParams() { DrawCurve(); }

// The filter on a ramp from 0 to 1, drawn channel by channel: luminance solid, colours dashed.
void TFrmCustomCurves::DrawCurve() {
  QImage& bitmap = CurveGraphic->Bitmap();
  if (drawing || ramp.IsEmpty() || bitmap.isNull()) return;
  drawing = true;
  const int w = ramp.Width();
  for (int y = 0; y < ramp.Height(); ++y)
    for (int x = 0; x < w; ++x) {
      const float v = float(x) / float(w - 1);
      ramp.Row(y)[x] = {v, v, v, 1};
    }
  FilterImage(ramp, ramp.BoundsRect());
  const int h = bitmap.height();
  QPainter painter(&bitmap);
  painter.fillRect(bitmap.rect(), Qt::white);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  for (int k = 1; k <= 3; ++k) {
    painter.drawLine(k * bitmap.width() / 4, 0, k * bitmap.width() / 4, h - 1);
    painter.drawLine(0, k * h / 4, bitmap.width() - 1, k * h / 4);
  }
  const THdrPixel* middle = ramp.Row(1);
  const std::pair<QColor, std::function<float(const THdrPixel&)>> channels[] = {
      {Qt::blue, [](const THdrPixel& p) { return p.b; }},
      {QColor(0, 128, 0), [](const THdrPixel& p) { return p.g; }},
      {Qt::red, [](const THdrPixel& p) { return p.r; }},
      {QColor(0x77, 0x77, 0x77), [](const THdrPixel& p) { return p.a; }},
      {Qt::black, [](const THdrPixel& p) { return 0.11f * p.b + 0.59f * p.g + 0.3f * p.r; }}};
  for (int c = 0; c < 5; ++c) {
    if (!(CurveChannels & (1 << c))) continue;
    QPolygonF line;
    for (int x = 0; x < w; ++x) line << QPointF(x, (h - 1) - (h - 1) * double(channels[c].second(middle[x])));
    painter.setPen(QPen(channels[c].first, 1, c == 4 ? Qt::SolidLine : Qt::DashLine));
    painter.drawPolyline(line);
  }
  painter.end();
  CurveGraphic->update();
  drawing = false;
}
