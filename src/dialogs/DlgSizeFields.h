#pragma once
// The windows that edit an image size ("New", "Image size", "Canvas size"): the size line with
// the memory such an image takes, width and height fields in a chosen unit with the pixels
// kept behind them, and (optionally) the resolution with its unit.

#include <vector>

#include "dialogs/DlgCustom.h"
#include "dialogs/SizeUnits.h"

class TFrmSizeDlg : public TFrmCustomDlg {
  Q_OBJECT

 public:
  int NewWidth() const { return pixelWidth; }
  int NewHeight() const { return pixelHeight; }
  // Pixels per inch.
  double Resolution() const { return resolution / 1000.0; }

 protected:
  TFrmSizeDlg(const QString& name, const QString& caption);

  void AddSizeLine();
  // The width and height fields with a list of the units.
  void AddSizeFields(const std::vector<TSizeUnit>& units);
  void AddResolutionFields();

  // The size the fields start from (100 % in "%") and the resolution, shown.
  void StartFrom(int width, int height, double ppi);
  void SetPixels(int width, int height);
  // One size (the width or the height) set and shown.
  void SetSize(bool width, int pixels);
  // The client width made to end at the unit list's right margin; the size line and its
  // separator span it.
  void FitWidthToFields();
  int BaseWidth() const { return baseWidth; }
  int BaseHeight() const { return baseHeight; }
  TSizeUnit Unit() const;

  // The fields re-shown from the values behind them.
  void ShowSizes();
  void ShowResolution();
  void ShowSizeLine();
  void ShowAll();

  // A width or height was typed; the pixels behind it are already taken.
  virtual void SizeTyped(bool width);
  void ParamChanged(QWidget* control) override;
  void ParamsLoaded() override { ShowAll(); }
  int ButtonGap() const override;

  QDoubleSpinBox* WidthEdit() const { return widthEdit; }
  QDoubleSpinBox* HeightEdit() const { return heightEdit; }
  QComboBox* UnitList() const { return unitList; }
  bool IsSizeField(const QWidget& control) const;

  void SaveCustomParams(TArrayStream& stream) override;
  void LoadCustomParams(TArrayStream& stream) override;

 private:
  bool PpcmShown() const;

  void ShowSize(bool width);

  QLabel* sizeLabel = nullptr;
  QLabel* sizeLine = nullptr;
  TBevelEx* separator = nullptr;
  QDoubleSpinBox* widthEdit = nullptr;
  QDoubleSpinBox* heightEdit = nullptr;
  QComboBox* unitList = nullptr;
  QDoubleSpinBox* resolutionEdit = nullptr;
  QComboBox* resolutionUnitList = nullptr;
  std::vector<TSizeUnit> units;

  int pixelWidth = 800, pixelHeight = 600;
  int baseWidth = 800, baseHeight = 600;
  int resolution = 96000;  // pixels per inch times 1000
};
