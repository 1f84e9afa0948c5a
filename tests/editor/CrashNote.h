#pragma once
// The last lines of a long random run, written to standard error when the process dies of a
// signal (a stack overflow included), so that a crash still tells its seed and what led to it.
// The signal then takes its usual course (a sanitizer's report, a core dump).

#include <string>

// Installs the handlers; the note starts with header.
void BeginCrashNote(const std::string& header);
void AddCrashNoteLine(const std::string& line);
// Puts the previous handlers back.
void EndCrashNote();
