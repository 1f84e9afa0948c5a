/*
 * Points standard error at /dev/null for the object's lifetime while keeping a copy of the real
 * one, which Write and IsTerminal use; the destructor restores it.
 */
#include "app/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

TQuietStandardError::TQuietStandardError() : saved(dup(STDERR_FILENO)) {
  const int null = open("/dev/null", O_WRONLY);
  // When /dev/null cannot be opened, standard error stays as it was.
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

TQuietStandardError::~TQuietStandardError() {
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  close(saved);
}

void TQuietStandardError::Write(const std::string& line) const {
  const std::string text = line + "\n";
  const int target = saved >= 0 ? saved : STDERR_FILENO;
  // Loops over partial writes and gives up on an error.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(target, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

bool TQuietStandardError::IsTerminal() const { return saved >= 0 && isatty(saved); }
