#pragma once
// The main window's busy hook: every modal window calls it with its code when it opens and
// again when it closes, so the window can lock its controls meanwhile. Without a hook nothing
// happens.

#include <functional>

// One scale for whatever locks the main window: its own commands, the dialogs by their show
// mode, message boxes and the colour dialog. Up to lcModal the window takes its lock; below
// lcModal it also disables its controls; above it the lock is left alone.
enum TLockCode : int {
  lcCommand = 0,
  smNonBlocking = 2,
  smBlocking = 3,
  smModal = 4,
  lcModal = smModal,
  bcMessageBox = 5,
  bcColorDialog = 6,
};
static_assert(bcMessageBox > lcModal && bcColorDialog > lcModal,
              "message boxes and the colour dialog leave the lock alone");

using TBusyHook = std::function<void(TLockCode code, bool opening)>;

void SetBusyHook(TBusyHook hook);
void CallBusyHook(TLockCode code, bool opening);

// Calls the hook with opening when made and with closing when gone, also when an exception
// passes.
class TBusyScope {
 public:
  explicit TBusyScope(TLockCode code) : code(code) { CallBusyHook(code, true); }
  ~TBusyScope() { CallBusyHook(code, false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TLockCode code;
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
