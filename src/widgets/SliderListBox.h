#pragma once
// A column of text sliders that grows with its rows. The box passes on each slider's changing
// and changed events with the slider's index.

#include <QString>
#include <functional>
#include <vector>

#include "widgets/MultiPanels.h"

class TTextSlider;

class TSliderListBox : public TCustomMultiPanels {
 public:
  using TEvent = std::function<void(TSliderListBox& sender, int index)>;

  // 150 x 50 (scaled); rows of text 18, thumb 9 and spacing 2 (scaled).
  explicit TSliderListBox(QWidget* parent = nullptr);

  // Sizes of the next rows, in pixels.
  void SetRowMetrics(int textHeight, int thumbSize, int spacing);
  int AddSlider(int minimum, int maximum, int value, const QString& caption, int displayMode);
  int Count() const { return int(sliders.size()); }
  TTextSlider* Slider(int index) const { return sliders[index]; }

  // The slider's value as its display mode reads it.
  double Value(int index) const;
  // Sets the slider's value without events.
  void SetValue(int index, int value);

  void SetOnChanging(TEvent handler) { onChanging = std::move(handler); }
  void SetOnChanged(TEvent handler) { onChanged = std::move(handler); }

 private:
  void FitHeight();

  std::vector<TTextSlider*> sliders;
  int textHeight;
  int thumbSize;
  TEvent onChanging;
  TEvent onChanged;
};
