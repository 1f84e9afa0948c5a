#pragma once
// What the program says about itself on the command line: the help text, the version, the
// usage lines of its modes, and its exit statuses.

#include <string>
#include <vector>

enum TExitStatus : int { esDone = 0, esFailed = 1, esWrongArguments = 2 };

inline constexpr const char* ProgramFileName = "quintavelio-mini";

// "-h" or "--help", or "--version", as the first argument after the program name.
bool IsHelpRequest(const std::vector<std::string>& args);
bool IsVersionRequest(const std::vector<std::string>& args);

std::string HelpText();
// The program's name and version, the image library's version when the library loads, and
// which walls the load helper raises.
std::string VersionText();

std::string ConvertUsage();
std::string ScriptUsage();
