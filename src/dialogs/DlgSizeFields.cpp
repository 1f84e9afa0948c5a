/*
 * Builds a size dialog whose true values are the pixel width and height plus the resolution in
 * thousandths of pixels per inch. The spin boxes only show these values in the chosen unit.
 * ShowSize converts to the shown form through ShownSize, and ParamChanged converts typed values
 * back through SizePixels. A derived dialog adds the parts it needs, in the order size line, size
 * fields, resolution fields, fits the width, and then calls StartFrom. Every Show method returns
 * early for a part that was not added. Values set by code go through Updating, and ParamChanged
 * ignores changes while dfUpdating is set.
 */
#include "dialogs/DlgSizeFields.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "widgets/BevelEx.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"

namespace {

constexpr int FieldWidth = 75, UnitWidth = 107, FieldGap = 8, DialogButtonGap = 32;
// Limits of the resolution field, in whichever unit it shows.
constexpr double MinResolution = 10, MaxResolution = 2000, DefaultResolution = 96;

QString UnitName(TSizeUnit unit) {
  switch (unit) {
    case suPercent: return Text(txPercent);
    case suCm: return Text(txCm);
    case suInches: return Text(txInches);
    // Any unit not listed is named as pixels.
    default: return Text(txPixels);
  }
}

void PlaceRightOf(QWidget& control, const QWidget& left, int width) {
  // Same top as the left control, a scaled gap to its right; only the width changes, the height is
  // kept.
  control.move(left.geometry().right() + 1 + Scaled(FieldGap), left.y());
  control.resize(width, control.height());
}

}  // namespace

TFrmSizeDlg::TFrmSizeDlg(const QString& name, const QString& caption) : TFrmCustomDlg(name) {
  setWindowTitle(caption);
}

int TFrmSizeDlg::ButtonGap() const { return Scaled(DialogButtonGap); }

void TFrmSizeDlg::AddSizeLine() {
  sizeLabel = AddLabel(FieldLabel(txSizeInPixelsMemory), 0);
  // The size line is made bold; FitWidthToFields later stretches it and its separator across the
  // content.
  sizeLine = AddLabel(QString(), 2);
  QFont bold = sizeLine->font();
  bold.setBold(true);
  sizeLine->setFont(bold);
  separator = AddSeparator(8);
}

void TFrmSizeDlg::AddSizeFields(const std::vector<TSizeUnit>& list) {
  units = list;
  QLabel* widthLabel = AddLabel(FieldLabel(txWidth), 8);
  widthLabel->resize(Scaled(FieldWidth), widthLabel->height());
  QLabel* heightLabel = AddLabel(FieldLabel(txHeight), 0);
  widthEdit = AddFloatSpinEdit(MinSizeField, MaxSizeField, pixelWidth, 0, 2);
  heightEdit = AddFloatSpinEdit(MinSizeField, MaxSizeField, pixelHeight, 0, 0);
  // The height field takes the width field's width and sits beside it.
  PlaceRightOf(*heightEdit, *widthEdit, widthEdit->width());
  heightLabel->move(heightEdit->x(), widthLabel->y());
  // The height label spans the height field, the gap and the unit list.
  heightLabel->resize(Scaled(FieldWidth) + Scaled(FieldGap) + Scaled(UnitWidth), heightLabel->height());
  std::vector<QString> names;
  for (TSizeUnit unit : units) names.push_back(UnitName(unit));
  // List indices follow the order of units, which Unit() relies on to map an index back.
  unitList = AddComboBox(names, 0, 0);
  PlaceRightOf(*unitList, *heightEdit, Scaled(UnitWidth));
}

void TFrmSizeDlg::FitWidthToFields() {
  // Needs AddSizeFields first, since unitList is dereferenced here.
  SetClientWidth(unitList->geometry().right() + 1 + LeftMargin());
  for (QWidget* spanning : std::initializer_list<QWidget*>{sizeLabel, sizeLine, separator})
    if (spanning) spanning->resize(ContentWidth(), spanning->height());
}

void TFrmSizeDlg::AddResolutionFields() {
  AddLabel(FieldLabel(txResolution), 16);
  resolutionEdit = AddFloatSpinEdit(MinResolution, MaxResolution, DefaultResolution, 2, 2);
  resolutionUnitList = AddComboBox({Text(txPixelsInchPpi), Text(txPixelsCmPpcm)}, 0, 0);
  // The resolution row ends where the unit list ends; without size fields it ends at the content's
  // right edge.
  const int right = unitList ? unitList->geometry().right() + 1 : LeftMargin() + ContentWidth();
  PlaceRightOf(*resolutionUnitList, *resolutionEdit, 0);
  // Width 0 at first, then stretched from its new x to the right edge.
  resolutionUnitList->resize(right - resolutionUnitList->x(), resolutionUnitList->height());
}

TSizeUnit TFrmSizeDlg::Unit() const {
  const int index = unitList ? unitList->currentIndex() : 0;
  // No selection (-1) or an index outside units falls back to pixels.
  return index >= 0 && index < int(units.size()) ? units[index] : suPixels;
}

// Index 1 of the resolution unit list is pixels per centimetre.
bool TFrmSizeDlg::PpcmShown() const { return resolutionUnitList && resolutionUnitList->currentIndex() == 1; }

bool TFrmSizeDlg::IsSizeField(const QWidget& control) const { return &control == widthEdit || &control == heightEdit; }

void TFrmSizeDlg::StartFrom(int width, int height, double ppi) {
  baseWidth = width;
  baseHeight = height;
  // Stored in thousandths, for example 96 ppi becomes 96000 and 72.5 ppi becomes 72500.
  resolution = int(std::lround(ppi * 1000));
  SetPixels(width, height);
  ShowResolution();
}

void TFrmSizeDlg::SetPixels(int width, int height) {
  pixelWidth = width;
  pixelHeight = height;
  ShowSizes();
}

void TFrmSizeDlg::SetSize(bool width, int pixels) {
  (width ? pixelWidth : pixelHeight) = pixels;
  // Only the changed field is shown again; the other one stays as it is.
  ShowSize(width);
  ShowSizeLine();
}

void TFrmSizeDlg::ShowSize(bool width) {
  QDoubleSpinBox* edit = width ? widthEdit : heightEdit;
  // The base size is passed as well, so percent is measured against the size StartFrom set.
  const double shown = ShownSize(width ? pixelWidth : pixelHeight, Unit(), width ? baseWidth : baseHeight, Resolution());
  Updating([&] { edit->setValue(shown); });
}

// The smallest shown value is one step of the shown precision, so that a small physical size
// is shown as it is.
void TFrmSizeDlg::ShowSizes() {
  if (!widthEdit) return;
  const int decimals = SizeDecimals(Unit());
  Updating([&] {
    for (QDoubleSpinBox* edit : {widthEdit, heightEdit}) {
      edit->setDecimals(decimals);
      // With 2 decimals, for example, the smallest value is 0.01.
      edit->setRange(std::pow(10.0, -decimals), MaxSizeField);
    }
  });
  // Decimals and range are set first, so the values below are shown at the new precision.
  ShowSize(true);
  ShowSize(false);
  ShowSizeLine();
}

void TFrmSizeDlg::ShowResolution() {
  if (!resolutionEdit) return;
  // Shown as ppi divided by CmPerInch when the list is on pixels per centimetre.
  Updating([&] { resolutionEdit->setValue(PpcmShown() ? Resolution() / CmPerInch : Resolution()); });
}

void TFrmSizeDlg::ShowSizeLine() {
  if (!sizeLine) return;
  // 16 bytes per pixel, counted in 64 bits: 800 x 600 gives 7,680,000 bytes, and large sizes would
  // overflow an int.
  const std::int64_t bytes = std::int64_t(pixelWidth) * pixelHeight * 16;
  sizeLine->setText(QString("%1 x %2  [%3]").arg(pixelWidth).arg(pixelHeight).arg(QString::fromStdString(SizeText(bytes, false))));
}

void TFrmSizeDlg::ShowAll() {
  ShowResolution();
  ShowSizes();
}

// By default a typed size only updates the size line; derived dialogs override this.
void TFrmSizeDlg::SizeTyped(bool) { ShowSizeLine(); }

void TFrmSizeDlg::ParamChanged(QWidget* control) {
  if (HasFlag(dfUpdating)) return;
  if (control == widthEdit || control == heightEdit) {
    auto* edit = static_cast<QDoubleSpinBox*>(control);
    // A field being cleared has no text, so the pixels behind it stay unchanged until a value is
    // typed.
    if (edit->cleanText().isEmpty()) return;
    const bool width = control == widthEdit;
    (width ? pixelWidth : pixelHeight) =
        SizePixels(edit->value(), Unit(), width ? baseWidth : baseHeight, Resolution());
    SizeTyped(width);
  } else if (control == unitList) {
    ShowSizes();
  } else if (control == resolutionEdit) {
    const double ppi = resolutionEdit->value() * (PpcmShown() ? CmPerInch : 1);
    resolution = int(std::lround(ppi * 1000));
    // Only centimetres and inches depend on the resolution, so only they are shown again.
    if (Unit() == suCm || Unit() == suInches) ShowSizes();
  } else if (control == resolutionUnitList) {
    // Switching between ppi and ppcm changes only how the same resolution is shown.
    ShowResolution();
  }
}

void TFrmSizeDlg::SaveCustomParams(TArrayStream& stream) {
  // Three ints in this order, which LoadCustomParams reads back in the same order.
  stream.WriteInt(pixelWidth);
  stream.WriteInt(pixelHeight);
  stream.WriteInt(resolution);
}

void TFrmSizeDlg::LoadCustomParams(TArrayStream& stream) {
  pixelWidth = std::clamp<int>(stream.ReadInt(pixelWidth), MinSizeField, MaxSizeField);
  pixelHeight = std::clamp<int>(stream.ReadInt(pixelHeight), MinSizeField, MaxSizeField);
  // The upper bound is the resolution field's maximum of 2000 read as pixels per centimetre and
  // converted to ppi; the lower bound is 10 ppi. The loaded values are not shown here;
  // ParamsLoaded shows them.
  resolution = std::clamp<int>(stream.ReadInt(resolution), int(MinResolution * 1000), int(MaxResolution * CmPerInch * 1000));
}
