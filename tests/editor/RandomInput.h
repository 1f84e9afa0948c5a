#pragma once
// A person at the editor's window, played by a seeded generator: keys with the focus on the
// view or elsewhere, wheel turns, clicks and drags with every tool and button, menu entries,
// page tabs, the window's own controls, and the controls of every window that opens. Modal
// windows, file dialogs and pop-up menus are worked from a watchdog timer that runs inside
// their own event loops; message boxes get random answers. One seed gives one sequence.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "editor/MainForm.h"
#include "widgets/MessageHook.h"

class QFileDialog;
class QMenu;

class TRandomInput {
 public:
  TRandomInput(TFrmMain& form, std::string folder, std::uint64_t seed);
  ~TRandomInput();

  // One input, and the window given time to settle; whatever modal window it opens is worked
  // and closed before it returns.
  void Step();
  // A message box's answer: one of the buttons its kind offers.
  TModalResult Answer(const std::string& text, int kind);
  // Another window of the program is shown: a dialog (modal or not) or a pop-up menu.
  static bool DialogShown();
  // The latest inputs, oldest first, one a line.
  std::string Recent() const;

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
  template <class T>
  T* OneOf(const std::vector<T*>& items) { return items.empty() ? nullptr : items[std::size_t(Pick(int(items.size())))]; }
  void Note(const std::string& action);

  // The inputs.
  void Key();
  void Wheel();
  void MouseOnView();
  void LetGo(QWidget* view, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at);
  void MenuEntry();
  void PageBar();
  void WindowControl();

  // What a person does in a window, one action a call.
  void WorkDialog(QWidget& dialog);
  void FinishDialog(QWidget& dialog);
  void AnswerFileDialog(QFileDialog& dialog);
  void ChooseFromPopup(QMenu& menu);
  // Changes one of the controls of root's window (not those of windows it owns).
  void ChangeControl(QWidget& root);
  void ChangeValue(QWidget& control);
  void TypeInDialog(QWidget& dialog);

  // The watchdog: works the newest modal window or pop-up, every few milliseconds.
  void Watch();
  void Settle();
  // Pages too large or too many for a quick run are closed, and an empty window gets a picture.
  void KeepSmall();
  std::string RandomFile();
  Qt::KeyboardModifiers RandomModifiers();
  QPoint RandomPointOnView();

  TFrmMain& form;
  std::string folder;
  std::mt19937_64 random;
  std::deque<std::string> recent;
  int step = 0;
  bool trace = false;
  QObject timers;                          // owns the watchdog's pending shots
  std::vector<QPointer<QWidget>> worked;   // windows the watchdog is inside of
  QPointer<QWidget> lastWorked;
  int timesWorked = 0;
  int forcedAnswer = mrNone;
};
