/*
 * Holds the editor window as an unowned global pointer, nullptr until set.
 */
#include "dialogs/DialogHost.h"

namespace {

TDialogHost* current = nullptr;

}  // namespace

void SetDialogHost(TDialogHost* host) { current = host; }

TDialogHost* DialogHost() { return current; }
