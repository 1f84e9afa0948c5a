#pragma once
// A plain window around the page container and its tab bar: open pictures into pages and look
// at them. The editor's main window takes its place once it has menus and commands.

#include <QWidget>
#include <string>

class TFrameControl;
class TFramePageBar;
class QLabel;

class TPageWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TPageWindow(QWidget* parent = nullptr);
  TFrameControl& Pages() const { return *pages; }

  // Loads fileName into a new page; false (and a message) when it cannot be loaded.
  bool OpenFile(const std::string& fileName);

 private:
  void OpenWithDialog();
  void ShowStatus();

  TFrameControl* pages;
  TFramePageBar* bar;
  QLabel* status;
};
