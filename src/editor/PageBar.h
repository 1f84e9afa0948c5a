#pragma once
// The strip of page tabs above the pages: a tab per page with its caption and a close button,
// then a round "add" button. The active page's caption is bold and the shown pages' tabs are
// lighter. A click on a tab with Ctrl adds the page to those shown, without Ctrl shows it
// alone (or, on the active tab, shows it alone).

#include <QWidget>
#include <functional>
#include <vector>

class TFrameControl;
class TImageFrameChild;

class TFramePageBar : public QWidget {
  Q_OBJECT

 public:
  explicit TFramePageBar(TFrameControl& pages, QWidget* parent = nullptr);
  QSize sizeHint() const override;

  // The "add" button: "New" with Ctrl, "Open" without.
  std::function<void(bool withCtrl)> OnAdd;

  // Where each page's tab and close button lie, and the add button.
  struct TTab {
    TImageFrameChild* page;
    QRect tab, close;
  };
  std::vector<TTab> Tabs() const;
  QRect AddButton() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PaintTab(class QPainter& painter, const TTab& tab) const;
  void PaintAddButton(class QPainter& painter) const;

  TFrameControl& pages;
  QPoint hover{-1, -1};
};
