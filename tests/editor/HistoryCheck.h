#pragma once
// Whether every page's history still leads back to where it started: undoing every step must
// give the page's first pixels again, bit for bit, and redoing them all the newest ones. The
// first pixels are followed as the window is used: taken again whenever a history is emptied,
// replaced (another file loaded into the page) or loses its oldest step to the depth limit.

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "editor/MainForm.h"

class THistoryCheck {
 public:
  explicit THistoryCheck(TFrmMain& form) : form(form) {}

  // After every input. Only while no window works on an image (quiet) may the first pixels be
  // taken by undoing; otherwise that waits. "" or what went wrong.
  std::string Follow(bool quiet);
  // Undoes and redoes every page's whole history (quiet only) and leaves each page at the step
  // it was on. "" or what went wrong.
  std::string Verify();

 private:
  struct TPage {
    QPointer<TImageFrameChild> page;
    std::string name;
    const TUndoItem* oldest = nullptr;
    int count = 0;
    bool startKnown = false;
    THdrImage start;
  };

  TPage& Tracked(TImageFrameChild& page);
  std::string TakeStartByUndoing(TPage& tracked);
  std::string VerifyPage(TPage& tracked);
  // Moves the page through its history: the active page with the window's commands, the
  // others in their data alone.
  void Move(TImageFrameChild& page, int steps);

  TFrmMain& form;
  std::vector<std::unique_ptr<TPage>> pages;
};
