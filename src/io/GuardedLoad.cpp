/*
 * Loads an image file in a separate run of this same program and returns its pixels and file
 * information. LoadInHelper creates the pixel file and the record pipe and moves both above the
 * helper's descriptor numbers. SpawnHelper starts the helper. AwaitHelper gathers its record until
 * the helper ends or is killed, and the record and pixel file are then decoded. The limits, the
 * wait hook, the sandbox switch and the last failure reason live in function-local statics that
 * every load shares. Set the limits, hook and switch before a load starts.
 */
#include "io/GuardedLoad.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "io/FreeHdr.h"
#include "io/LoadHelper.h"
#include "io/LoadRecord.h"
#include "io/SharedRows.h"

extern char** environ;

namespace {

// Read by SpawnHelper for the memory limit, and by AwaitHelper and ReasonOf for the seconds; it
// holds the defaults until SetLoadLimits replaces them.
TLoadLimits& Limits() {
  static TLoadLimits limits = DefaultLoadLimits();
  return limits;
}

// LoadInHelper clears this at the start of each load, so it only ever describes the latest one.
std::string& Reason() {
  static std::string reason;
  return reason;
}

TLoadWaitHook& WaitHook() {
  static TLoadWaitHook hook;
  return hook;
}

bool& SandboxOn() {
  static bool on = true;
  return on;
}

// More than any metadata a picture carries; a helper that writes more is misbehaving.
constexpr std::size_t MaxRecordBytes = std::size_t(64) << 20;

// Owns one descriptor and closes it on destruction or on Reset, so early returns in LoadInHelper
// leak nothing.
class TUniqueFd {
 public:
  explicit TUniqueFd(int fd = -1) : fd(fd) {}
  ~TUniqueFd() { Reset(); }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;
  int Get() const { return fd; }
  bool Valid() const { return fd >= 0; }
  void Reset(int newFd = -1) {
    if (fd >= 0) close(fd);
    fd = newFd;
  }

 private:
  int fd;
};

// Above the descriptors the helper receives, so that placing them cannot overwrite one another.
int MovedAboveHelperFds(int fd) {
  if (fd < 0) return -1;
  // Takes the lowest free number from 10 up and marks it close-on-exec. Only the dup2 copies made
  // in the child, which carry no such mark, reach the helper. The original is closed even when the
  // dup fails, and then -1 comes back.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

class TSpawnActions {
 public:
  TSpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~TSpawnActions() { posix_spawn_file_actions_destroy(&actions); }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions; }

 private:
  posix_spawn_file_actions_t actions;
};

// The helper's standard streams lead nowhere: the decoders' warnings are not the program's output.
bool SpawnHelper(const std::string& fileName, int pixelFd, int recordFd, pid_t& pid) {
  TSpawnActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.Get(), pixelFd, HelperPixelFd);
  posix_spawn_file_actions_adddup2(actions.Get(), recordFd, HelperRecordFd);
  // Closes every descriptor above HelperRecordFd in the child, so the program's other open files
  // never reach the helper.
  posix_spawn_file_actions_addclosefrom_np(actions.Get(), HelperRecordFd + 1);
  const std::string program = "/proc/self/exe";
  const std::string memory = std::to_string(Limits().MemoryBytes);
  // The helper gets the library name, the file, the memory limit in bytes and the walls switch.
  // The switch is an empty argument when the sandbox is off.
  const char* argv[] = {program.c_str(),  LoadHelperSwitch, ImageLibraryName().c_str(),
                        fileName.c_str(), memory.c_str(),   SandboxOn() ? HelperWallsOn : "",
                        nullptr};
  return posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, const_cast<char* const*>(argv), environ) == 0;
}

enum class THelperEnd { Exited, TimedOut, Flooded, Stopped };

constexpr int WaitHookInterval = 50;  // milliseconds

// False once the record exceeds MaxRecordBytes. EOF and hard errors mark the pipe closed, while
// EINTR and EAGAIN leave it open.
bool ReadAvailable(int fd, std::string& record, bool& closed) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) record.append(buffer, std::size_t(n));
  closed = n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
  return record.size() <= MaxRecordBytes;
}

// Collects the record until the pipe closes and the helper has ended, or kills the helper when
// its time is up, it writes too much or the wait hook stops it.
THelperEnd AwaitHelper(pid_t pid, int recordFd, const std::string& fileName, std::string& record, int& status) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now(), deadline = start + std::chrono::seconds(Limits().Seconds);
  bool closed = false;
  THelperEnd end = THelperEnd::Exited;
  while (true) {
    // The helper is reaped only after its record pipe has closed, so no record bytes are left
    // unread.
    if (closed && waitpid(pid, &status, WNOHANG) == pid) return end;
    const auto now = Clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Once the deadline passes the hook is no longer consulted, and TimedOut wins over Stopped.
    if (left <= 0) end = THelperEnd::TimedOut;
    if (end == THelperEnd::Exited && WaitHook() &&
        !WaitHook()(fileName, std::chrono::duration<double>(now - start).count()))
      end = THelperEnd::Stopped;
    if (end != THelperEnd::Exited) {
      kill(pid, SIGKILL);
      // The blocking wait fills status and leaves no zombie behind.
      waitpid(pid, &status, 0);
      return end;
    }
    pollfd wait{recordFd, POLLIN, 0};
    // After the pipe has closed the helper is on its way out: look again soon.
    const int timeout = int(std::min<long long>(left, closed ? 1 : WaitHookInterval));
    // Too much record sets Flooded, and the next pass kills the helper.
    if (poll(&wait, closed ? 0 : 1, timeout) > 0 && !ReadAvailable(recordFd, record, closed)) end = THelperEnd::Flooded;
  }
}

std::string Seconds(int seconds) { return std::to_string(seconds) + " s"; }

// The helper's end as a reason; empty for an ordinary refusal of the file.
std::string ReasonOf(THelperEnd end, int status) {
  if (end == THelperEnd::TimedOut) return "the decoder did not finish within " + Seconds(Limits().Seconds);
  if (end == THelperEnd::Stopped) return "the load was stopped";
  // A helper that writes too much is reported as a crash.
  if (end == THelperEnd::Flooded) return "the decoder crashed";
  // The walls end a helper with this signal, and nothing else sends it.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
    return "the file made the decoder attempt a forbidden operation";
  if (WIFSIGNALED(status)) return "the decoder crashed";
  if (WIFEXITED(status) && WEXITSTATUS(status) == heOutOfMemory)
    return "the file made the decoder exceed its memory limit";
  // An ordinary non-zero exit, a clean exit or an undecodable record gives no reason.
  return "";
}

}  // namespace

TLoadLimits DefaultLoadLimits() {
  const long long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  // With 4194304 pages of 4096 bytes (16 GiB) the limit is 8 GiB. When sysconf fails it is 4 GiB.
  return {pages > 0 && pageSize > 0 ? pages * pageSize / 2 : std::int64_t(4) << 30, 60};
}

void SetLoadLimits(const TLoadLimits& limits) {
  const TLoadLimits defaults = DefaultLoadLimits();
  Limits() = {limits.MemoryBytes > 0 ? limits.MemoryBytes : defaults.MemoryBytes,
              limits.Seconds > 0 ? limits.Seconds : defaults.Seconds};
}

const TLoadLimits& LoadLimits() { return Limits(); }

void SetLoadWaitHook(TLoadWaitHook hook) { WaitHook() = std::move(hook); }

void SetDecoderSandbox(bool on) { SandboxOn() = on; }

const std::string& LoadFailureReason() { return Reason(); }

bool LoadInHelper(THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  Reason().clear();
  TUniqueFd pixels(MovedAboveHelperFds(CreatePixelFile()));
  int pipeFds[2];
  if (!pixels.Valid() || pipe2(pipeFds, O_CLOEXEC) != 0) {
    Reason() = "the decoder could not be started";
    return false;
  }
  TUniqueFd recordRead(MovedAboveHelperFds(pipeFds[0])), recordWrite(MovedAboveHelperFds(pipeFds[1]));
  pid_t pid = 0;
  if (!recordRead.Valid() || !recordWrite.Valid() || !SpawnHelper(fileName, pixels.Get(), recordWrite.Get(), pid)) {
    Reason() = "the decoder could not be started";
    return false;
  }
  // The parent must drop its write end. Otherwise the pipe never reports EOF, and every load waits
  // until the deadline.
  recordWrite.Reset();
  std::string bytes;
  int status = 0;
  const THelperEnd end = AwaitHelper(pid, recordRead.Get(), fileName, bytes, status);
  TLoadRecord record;
  // Any end other than a clean exit 0 with a decodable record fails.
  if (end != THelperEnd::Exited || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !DecodeLoadRecord(bytes, record)) {
    Reason() = ReasonOf(end, status);
    return false;
  }
  // A failure here leaves the reason empty.
  if (!ReadWrittenRows(pixels.Get(), record.Kind, record.Width, record.Height, image)) return false;
  // Info is assigned only after the pixels are read, so a failure leaves it untouched.
  info = std::move(record.Info);
  return true;
}
