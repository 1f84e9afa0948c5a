#pragma once
// Message boxes as the core sees them: a hook that the editor fills with its dialogs. Without
// a hook nothing is shown and the callers take their quiet way.

#include <functional>
#include <string>

// Kinds: the symbol and the buttons of a box.
enum TMessageKind : int { mkWarning = 0, mkError = 1, mkInformation = 2, mkYesNo = 3, mkYesCancel = 4, mkYesNoCancel = 5 };
enum TModalResult : int { mrNone = 0, mrOk, mrCancel, mrYes, mrNo };

using TMessageBoxHook = std::function<TModalResult(const std::string& caption, const std::string& text, int kind)>;

void SetMessageBoxHook(TMessageBoxHook hook);
bool HasMessageBoxHook();

// The button pressed; mrNone when no hook is installed.
TModalResult MessageBox(const std::string& caption, const std::string& text, int kind);
// A box captioned with the program's title.
TModalResult Message(const std::string& text, int kind);
// Said when a command ran out of memory and left the image as it was.
void NoMemoryMessage();
// Runs the work of a command that input started; a failure is said, lack of memory as such
// and any other error with its own text, and the answer is false. Nothing escapes into the
// toolkit's event loop.
bool RunSayingFailure(const std::function<void()>& work);
