#pragma once
// Replacing a file only with a complete new one.

#include <functional>
#include <string>

// Calls writer with the name of a fresh, hidden temporary file in the target's folder
// (".name.XXXXXXXX~"); when the writer succeeds the file is flushed to disk and renamed over
// target, keeping the permissions of a file it replaces. On failure (or an exception, which
// passes on) the temporary file is removed and target is left as it was.
bool WriteThroughTempFile(const std::string& target, const std::function<bool(const std::string& tempName)>& writer);

// Every byte of bytes to the descriptor, going on after interruptions; false on the first failure.
bool WriteAll(int fd, const std::string& bytes);
