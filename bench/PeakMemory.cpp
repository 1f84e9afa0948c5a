/*
 * Measures a program's peak resident size from a separate small measuring process. MeasuredPeak
 * spawns that measurer with its standard output on a pipe. The measurer runs the real command and
 * prints the child's ru_maxrss. MeasuredPeak then reads that number back. Both sides use Run,
 * which spawns with posix_spawn and waits with wait4 to collect the exit status and resource use.
 */
#include "PeakMemory.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// The exit status and resident peak of a run of argv, whose output goes to outputFd (-1 keeps it).
bool Run(char* const argv[], int outputFd, int& status, long& peakKilobytes) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  pid_t pid;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peakKilobytes = usage.ru_maxrss;
  return true;
}

}  // namespace

long MeasuredPeak(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 0;
  int status = 0;
  long measurerPeak = 0;  // small by design; the figure is what it prints
  const bool ran = Run(argv.data(), pipeFds[1], status, measurerPeak);
  // Closing the parent's write end makes read return 0 if the measurer printed nothing, instead of
  // blocking forever.
  close(pipeFds[1]);
  char text[32] = {};
  const ssize_t n = read(pipeFds[0], text, sizeof text - 1);
  close(pipeFds[0]);
  // Any failure gives 0: the spawn failed, the measurer printed nothing, or it ended by a signal
  // or with a nonzero status.
  if (!ran || n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return std::atol(text);
}

bool IsPeakMeasureMode(int argc, char* argv[]) { return argc >= 3 && std::strcmp(argv[1], MeasurePeakSwitch) == 0; }

int RunPeakMeasure(int, char* argv[]) {
  int status = 0;
  long peak = 0;
  // argv + 2 skips the program name and the switch, leaving the command. IsPeakMeasureMode
  // requires argc >= 3, so that command is never empty.
  if (!Run(argv + 2, -1, status, peak) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("%ld\n", peak);
  return 0;
}
