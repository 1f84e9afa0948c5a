/*
 * Keeps a ring of the last sixteen input lines and a header in fixed arrays. While installed, it
 * writes them to standard error when one of five fatal signals arrives. BeginCrashNote clears the
 * ring, sets up a 64 KiB alternate signal stack and installs Died, keeping each previous action.
 * AddCrashNoteLine overwrites the oldest slot, and EndCrashNote puts back the previous actions and
 * stack. Died puts back its signal's previous action before returning.
 */
#include "CrashNote.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

constexpr int Lines = 16, LineLength = 200;
constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Fixed storage: the handler may only copy bytes out with write().
char header[LineLength];
char lines[Lines][LineLength];
// The slot the next line goes to; once the ring is full it also holds the oldest line.
int next = 0;
struct sigaction previous[std::size(Signals)];
std::vector<char> alternateStack;
stack_t previousStack;

void Put(char (&target)[LineLength], const std::string& text) {
  // Two bytes are kept for the newline and terminator, so text longer than 198 characters is cut.
  const std::size_t length = std::min(text.size(), std::size_t(LineLength - 2));
  std::memcpy(target, text.data(), length);
  target[length] = '\n';
  target[length + 1] = '\0';
}

void Write(const char* text) {
  if (write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

void Died(int signal) {
  Write("\n*** crashed: ");
  Write(header);
  Write("*** last inputs, oldest first:\n");
  // Starting at next prints oldest first; slots never written are empty strings and print nothing.
  for (int i = 0; i < Lines; ++i) Write(lines[(next + i) % Lines]);
  for (std::size_t i = 0; i < std::size(Signals); ++i)
    if (Signals[i] == signal) sigaction(signal, &previous[i], nullptr);
  // Returning repeats the fault (or abort raises again) under the previous handler.
}

}  // namespace

void BeginCrashNote(const std::string& text) {
  Put(header, text);
  for (auto& line : lines) line[0] = '\0';
  next = 0;
  // A stack overflow leaves no stack to run the handler on.
  alternateStack.resize(1 << 16);
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, &previousStack);
  struct sigaction action {};
  action.sa_handler = Died;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &previous[i]);
}

void AddCrashNoteLine(const std::string& line) {
  Put(lines[next], line);
  next = (next + 1) % Lines;
}

void EndCrashNote() {
  for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &previous[i], nullptr);
  sigaltstack(&previousStack, nullptr);
}
