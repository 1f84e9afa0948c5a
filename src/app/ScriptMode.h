#pragma once
// Scripts from the command line, for servers and cron jobs: no window, no display, and of
// the settings file only the load limits.
//   -batch SCRIPT                  runs a batch script
//   -vector SCRIPT INPUT OUTPUT    draws a vector script on INPUT and saves OUTPUT
// Exit status: 0 the run completed, 1 it stopped on a failure, 2 wrong arguments.

#include <string>
#include <vector>

// args are the arguments after the program name.
bool IsScriptMode(const std::vector<std::string>& args);
int RunScriptMode(const std::vector<std::string>& args);
