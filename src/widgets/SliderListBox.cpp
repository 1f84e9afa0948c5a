/*
 * Builds a column of text sliders, one per AddSlider call, each sized by the row metrics in force
 * when it is added and wired to pass on its changing and changed events with its own index. After
 * each addition the box sets its height to the sum of the sliders' heights plus gaps and lays the
 * rows out again.
 */
#include "widgets/SliderListBox.h"

#include "widgets/DarkLook.h"
#include "widgets/TextSlider.h"

TSliderListBox::TSliderListBox(QWidget* parent)
    : TCustomMultiPanels(parent), textHeight(Scaled(18)), thumbSize(Scaled(9)) {
  SetDirection(pdColumn);
  SetSpacing(Scaled(2));
  resize(Scaled(150), Scaled(50));
}

void TSliderListBox::SetRowMetrics(int text, int thumb, int spacing) {
  textHeight = text;
  thumbSize = thumb;
  SetSpacing(spacing);
}

int TSliderListBox::AddSlider(int minimum, int maximum, int value, const QString& caption, int displayMode) {
  const int index = Count();
  auto* slider = new TTextSlider(this);
  slider->SetTrackHeight(textHeight);
  slider->SetThumbSize(thumbSize);
  slider->SetRange(minimum, maximum);
  slider->AddThumb(value);
  slider->SetCaption(caption);
  slider->SetDisplayMode(displayMode);
  // Each handler keeps the index the slider got when it was added, which is Count() before the
  // push below.
  slider->SetOnChanging([this, index](TSlider&, int) {
    if (onChanging) onChanging(*this, index);
  });
  slider->SetOnChanged([this, index](TSlider&, int) {
    if (onChanged) onChanged(*this, index);
  });
  sliders.push_back(slider);
  slider->show();
  FitHeight();
  return index;
}

double TSliderListBox::Value(int index) const { return sliders[index]->DisplayValue(); }

// Thumb 0 is the only thumb, the one AddSlider created.
void TSliderListBox::SetValue(int index, int value) { sliders[index]->SetValueQuiet(0, value); }

void TSliderListBox::FitHeight() {
  int height = 0;
  // Each row adds its height plus one gap, the last row included; three rows of 20 with a gap of 2
  // give 66.
  for (const TTextSlider* slider : sliders) height += slider->height() + Gap();
  resize(width(), height);
  LayoutControls();
}
