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

// A host's BeginBusy for one scope and its EndBusy at the end, also when an exception passes:
// a failed command never leaves the window locked.
template <class THost>
class TBusySection {
 public:
  explicit TBusySection(THost& host) : host(host) { host.BeginBusy(); }
  ~TBusySection() { host.EndBusy(); }
  TBusySection(const TBusySection&) = delete;
  TBusySection& operator=(const TBusySection&) = delete;

 private:
  THost& host;
};
