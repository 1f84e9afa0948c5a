/*
 * Holds the one busy hook in a function-local static and calls it only when one has been set.
 */
#include "widgets/BusyHook.h"

namespace {

TBusyHook& Hook() {
  static TBusyHook hook;
  return hook;
}

}  // namespace

void SetBusyHook(TBusyHook hook) { Hook() = std::move(hook); }

void CallBusyHook(TLockCode code, bool opening) {
  if (Hook()) Hook()(code, opening);
}
