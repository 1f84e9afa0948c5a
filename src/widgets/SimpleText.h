#pragma once
// A line of text that fires a click; with a click handler it lights up under the mouse.

#include <QString>
#include <functional>

#include "widgets/BufferdGraphic.h"

class TSimpleText : public THighlightedGraphic {
 public:
  using THandler = std::function<void(TSimpleText& sender)>;

  explicit TSimpleText(const QString& text = QString(), QWidget* parent = nullptr);

  QString Text() const { return text; }
  void SetText(const QString& value);
  void SetAlignment(Qt::Alignment value);
  void SetOnClick(THandler handler);

  QSize sizeHint() const override;

 protected:
  void Paint(QPainter& painter) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString text;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  THandler onClick;
};
