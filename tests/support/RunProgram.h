#pragma once
// Runs a program with arguments (no shell) and collects its exit status and output.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The program under test, built beside the tests.
inline std::string ProgramPath() { return std::string(QM_BINARY_DIR) + "/quintavelio-mini"; }

// The environment entry under which the program opens libraryFile as its image library, through
// a link in folder (which must outlive the runs).
inline std::string ImageLibraryEntry(const std::string& libraryFile, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_symlink(libraryFile, folder / "libfreeimage.so.3", error);
  return "LD_LIBRARY_PATH=" + folder.string();
}

struct TProgramRun {
  int status = -1;              // exit status, -1 when it did not exit normally
  std::string out, err;         // what it printed
  long peakKilobytes = 0;       // its largest resident size
};

// What a run may not exceed.
struct TRunLimits {
  long long fileSizeBytes = 0;  // largest file it may write; 0 = no limit
  int killAfterMs = -1;         // killed with SIGKILL after this time; -1 = never
};

// Spawns with the soft file-size limit lowered in this process for the moment of the spawn,
// since posix_spawn has no way to set it in the child alone.
inline int SpawnLimited(pid_t& pid, const char* path, const posix_spawn_file_actions_t* actions, char* const argv[],
                        char* const envp[], long long fileSizeBytes) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  if (fileSizeBytes > 0) {
    const rlimit limited{rlim_t(fileSizeBytes), saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  const int result = posix_spawn(&pid, path, actions, nullptr, argv, envp);
  setrlimit(RLIMIT_FSIZE, &saved);
  return result;
}

// environment entries replace or extend the current environment ("NAME=value", or "NAME" to remove).
inline TProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                              const std::string& scratchFolder = "/tmp", const TRunLimits& limits = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : environment) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  const std::string outName = scratchFolder + "/run-" + std::to_string(getpid()) + ".out";
  const std::string errName = scratchFolder + "/run-" + std::to_string(getpid()) + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  TProgramRun run;
  pid_t pid;
  if (SpawnLimited(pid, argv[0], &actions, argv.data(), envp.data(), limits.fileSizeBytes) == 0) {
    if (limits.killAfterMs >= 0) {
      usleep(useconds_t(limits.killAfterMs) * 1000);
      kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& name) {
    std::stringstream text;
    text << std::ifstream(name).rdbuf();
    unlink(name.c_str());
    return text.str();
  };
  run.out = slurp(outName);
  run.err = slurp(errName);
  return run;
}
