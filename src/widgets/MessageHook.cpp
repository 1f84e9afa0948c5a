#include "widgets/MessageHook.h"

#include "widgets/MenuTxt.h"

namespace {

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) { Hook() = std::move(hook); }

bool HasMessageBoxHook() { return bool(Hook()); }

TModalResult MessageBox(const std::string& caption, const std::string& text, int kind) {
  return Hook() ? Hook()(caption, text, kind) : mrNone;
}

TModalResult Message(const std::string& text, int kind) { return MessageBox(Text(txQuintavelioMini), text, kind); }

void NoMemoryMessage() { Message("There is not enough memory to finish the command.", mkError); }
