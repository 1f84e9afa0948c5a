#pragma once
// The main window's busy hook: every modal window calls it with its code when it opens and
// again when it closes, so the window can lock its controls meanwhile. Message boxes use code
// 5 and the colour dialog code 6; the dialogs pass their show mode. Without a hook nothing
// happens.

#include <functional>

enum TBusyCode : int { bcMessageBox = 5, bcColorDialog = 6 };

using TBusyHook = std::function<void(int code, bool opening)>;

void SetBusyHook(TBusyHook hook);
void CallBusyHook(int code, bool opening);

// Calls the hook with opening when made and with closing when gone, also when an exception
// passes.
class TBusyScope {
 public:
  explicit TBusyScope(int code) : code(code) { CallBusyHook(code, true); }
  ~TBusyScope() { CallBusyHook(code, false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  int code;
};
