// The load helper's walls, tried in a child that raises them and then attempts one act: what a
// decoder needs works, files are refused, and reaching out, other programs and processes kill.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "io/DecoderSandbox.h"

namespace {

// The address sanitizer's runtime makes system calls of its own around threads and large
// allocations, which the filter refuses; its builds try the rest.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerRuntime = true;
#else
constexpr bool SanitizerRuntime = false;
#endif

struct TOutcome {
  int exitStatus = -1, signal = 0;
  char said = 0;  // what the act wrote to its output, 0 for nothing
};

// Forks, raises the walls in the child with one output, runs act there; act returns the byte
// it says (or never returns).
TOutcome InSandbox(const std::function<char()>& act) {
  int output[2];
  if (pipe(output) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(output[0]);
    EnterDecoderSandbox({output[1]}, {output[1]});
    const char said = act();
    (void)!write(output[1], &said, 1);
    _exit(0);
  }
  close(output[1]);
  TOutcome outcome;
  if (read(output[0], &outcome.said, 1) != 1) outcome.said = 0;
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

char Refused(int result, int expected) { return result < 0 && errno == expected ? 'R' : 'X'; }

TEST(DecoderSandbox, DecodingWorksAndFilesAreRefused) {
  const std::string created = "/tmp/qm-sandbox-" + std::to_string(getpid());
  const struct {
    const char* what;
    std::function<char()> act;
  } acts[] = {
      {"threads and memory", [] {
         std::vector<char> block(64 << 20, 1);
         char seen = 0;
         std::thread worker([&] { seen = block[12345]; });
         worker.join();
         return seen == 1 ? 'R' : 'X';
       }},
      {"reading a private file", [] { return Refused(open("/etc/hostname", O_RDONLY), EACCES); }},
      {"writing a new file", [&] { return Refused(open(created.c_str(), O_CREAT | O_WRONLY, 0600), EACCES); }},
      {"a warning on standard error", [] { return Refused(int(write(STDERR_FILENO, "x", 1)), EBADF); }},
  };
  for (const auto& act : acts) {
    if (SanitizerRuntime && std::string(act.what) == "threads and memory") continue;
    const TOutcome outcome = InSandbox(act.act);
    EXPECT_EQ(outcome.signal, 0) << act.what;
    EXPECT_EQ(outcome.said, 'R') << act.what;
  }
  EXPECT_FALSE(std::filesystem::exists(created));
}

TEST(DecoderSandbox, ReachingOutOrRunningAnythingKills) {
  const struct {
    const char* what;
    std::function<char()> act;
  } acts[] = {
      {"connecting to a local port", [] {
         const int s = socket(AF_INET, SOCK_STREAM, 0);
         sockaddr_in to{};
         to.sin_family = AF_INET;
         to.sin_port = htons(22);
         to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         (void)connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
         return 'X';
       }},
      {"running a shell", [] {
         char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>("true"), nullptr};
         execv("/bin/sh", argv);
         return 'X';
       }},
      {"starting a process", [] {
         if (fork() == 0) _exit(0);
         return 'X';
       }},
      {"signalling the parent", [] {
         kill(getppid(), SIGCONT);
         return 'X';
       }},
      {"writing to another descriptor", [] {
         (void)!write(9, "x", 1);
         return 'X';
       }},
  };
  for (const auto& act : acts) {
    const TOutcome outcome = InSandbox(act.act);
    EXPECT_EQ(outcome.signal, SIGSYS) << act.what;
    EXPECT_EQ(outcome.said, 0) << act.what;
  }
}

TEST(DecoderSandbox, TheVersionSaysWhichWallsStand) {
  EXPECT_EQ(SandboxDescription().rfind("decoder sandbox: seccomp", 0), 0u) << SandboxDescription();
}

}  // namespace
