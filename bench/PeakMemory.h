#pragma once
// The peak resident size of a whole program run, measured from a small process of its own.

#include <string>
#include <vector>

inline constexpr const char* MeasurePeakSwitch = "--measure-peak";

// Runs command (program and arguments) and gives its largest resident size in kilobytes,
// including its children; 0 when it did not end with status 0. command[0] is a program that
// handles MeasurePeakSwitch through RunPeakMeasure, followed by that switch.
long MeasuredPeak(const std::vector<std::string>& command);

// The measuring mode: argv[1] is the switch, the rest the command to run. Prints the peak.
bool IsPeakMeasureMode(int argc, char* argv[]);
int RunPeakMeasure(int argc, char* argv[]);
