#pragma once
// Scripts from the command line, for servers and cron jobs: no window, no display, and of
// the settings file only the load limits.
//   -batch SCRIPT [--shard K/N] [--resume] [--all] [--report FILE]
//                                  runs a batch script; a source run only on every Nth file
//                                  from the Kth, skipping files already done, over more than
//                                  1001 files, writing a JSON line per file to FILE
//   -vector SCRIPT INPUT OUTPUT    draws a vector script on INPUT and saves OUTPUT
// Exit status: 0 the run completed, 1 it stopped on a failure, 2 wrong arguments.

#include <string>
#include <vector>

// args are the arguments after the program name.
// The lines of a script file; false when it cannot be read.
bool ReadLines(const std::string& fileName, std::vector<std::string>& lines);

bool IsScriptMode(const std::vector<std::string>& args);
int RunScriptMode(const std::vector<std::string>& args);
