#pragma once
// A row of six colour cells, each twice as wide as high, one of them selected: red, green,
// blue, yellow, magenta and cyan.

#include <QWidget>
#include <cstdint>
#include <functional>

class TGraphicColors : public QWidget {
 public:
  explicit TGraphicColors(QWidget* parent = nullptr);

  int Selected() const { return selected; }
  void SetSelected(int index);
  // Packed, red in the low byte.
  std::uint32_t SelectedColour() const;
  static constexpr int Count = 6;

  std::function<void()> OnSelect;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect Cell(int index) const;
  int selected = 0;
};
