/*
 * Holds the single hook in a function-local static built on first use, so any call may come before
 * or after the hook is set. Message, NoMemoryMessage and RunSayingFailure all end up in
 * MessageBox.
 */
#include "widgets/MessageHook.h"

#include <exception>
#include <new>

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

// std::bad_alloc is caught before std::exception, which it derives from, so running out of memory
// gets its own message.
bool RunSayingFailure(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
  } catch (const std::exception& error) {
    Message(std::string("The command stopped: ") + error.what(), mkError);
  }
  return false;
}
