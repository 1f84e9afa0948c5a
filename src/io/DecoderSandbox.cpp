#include "io/DecoderSandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

using TFilter = std::unique_ptr<void, decltype(&seccomp_release)>;

// Every descriptor above 2 that keep does not name.
void CloseAllBut(std::vector<int> keep) {
  std::sort(keep.begin(), keep.end());
  unsigned from = 3;
  for (const int fd : keep) {
    if (fd < int(from)) continue;
    if (unsigned(fd) > from) syscall(SYS_close_range, from, unsigned(fd) - 1, 0);
    from = unsigned(fd) + 1;
  }
  syscall(SYS_close_range, from, ~0U, 0);
}

// What memory, threads, time and the helper's own outputs need.
constexpr int AllowedCalls[] = {
    SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(readv), SCMP_SYS(lseek), SCMP_SYS(fstat), SCMP_SYS(close),
    SCMP_SYS(fcntl), SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise),
    SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(get_robust_list), SCMP_SYS(rseq),
    SCMP_SYS(set_tid_address), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
    SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid),
    SCMP_SYS(getegid), SCMP_SYS(getrandom), SCMP_SYS(uname), SCMP_SYS(membarrier), SCMP_SYS(exit),
    SCMP_SYS(exit_group)};

// Reaching out, other programs and other processes end the helper.
constexpr int KillingCalls[] = {
    SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
    SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(sendto), SCMP_SYS(sendmsg), SCMP_SYS(execve),
    SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(ptrace), SCMP_SYS(process_vm_writev),
    SCMP_SYS(process_vm_readv), SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(mount), SCMP_SYS(chroot)};

bool Act(scmp_filter_ctx filter, std::uint32_t action, int call, std::initializer_list<scmp_arg_cmp> conditions = {}) {
  return seccomp_rule_add_array(filter, action, call, unsigned(conditions.size()), conditions.begin()) == 0;
}

bool Allow(scmp_filter_ctx filter, int call, std::initializer_list<scmp_arg_cmp> conditions = {}) {
  return Act(filter, SCMP_ACT_ALLOW, call, conditions);
}

// Writes reach the helper's outputs; standard input, output and error, closed, say so (the
// decoders' warnings go there); any other descriptor ends the helper.
bool AddWriteRules(scmp_filter_ctx filter, const std::vector<int>& writes) {
  const int highest = writes.empty() ? STDERR_FILENO : std::max(STDERR_FILENO, *std::max_element(writes.begin(), writes.end()));
  for (const int call : {SCMP_SYS(write), SCMP_SYS(pwrite64), SCMP_SYS(writev)}) {
    for (int fd = 0; fd <= highest; ++fd) {
      const bool output = std::find(writes.begin(), writes.end(), fd) != writes.end();
      const std::uint32_t action = output ? SCMP_ACT_ALLOW : fd <= STDERR_FILENO ? SCMP_ACT_ERRNO(EBADF) : SCMP_ACT_KILL_PROCESS;
      if (!Act(filter, action, call, {SCMP_A0(SCMP_CMP_EQ, unsigned(fd))})) return false;
    }
    if (!Act(filter, SCMP_ACT_KILL_PROCESS, call, {SCMP_A0(SCMP_CMP_GT, unsigned(highest))})) return false;
  }
  return true;
}

bool AddRules(scmp_filter_ctx filter, const std::vector<int>& writes) {
  for (const int call : AllowedCalls)
    if (!Allow(filter, call)) return false;
  for (const int call : KillingCalls)
    if (!Act(filter, SCMP_ACT_KILL_PROCESS, call)) return false;
  const pid_t self = getpid();
  return AddWriteRules(filter, writes) &&
         // Anonymous memory, or the pixel file the helper shares with its parent.
         Allow(filter, SCMP_SYS(mmap), {SCMP_A3(SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS)}) &&
         std::all_of(writes.begin(), writes.end(),
                     [&](int fd) { return Allow(filter, SCMP_SYS(mmap), {SCMP_A4(SCMP_CMP_EQ, unsigned(fd))}); }) &&
         // Threads, never processes; clone3 hides its flags, so the library falls back to clone.
         Allow(filter, SCMP_SYS(clone), {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)}) &&
         Act(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(clone), {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)}) &&
         Act(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3)) &&
         // Files are opened before the walls go up.
         Act(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(open)) && Act(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(openat)) &&
         Act(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(creat)) &&
         // The stat of an open descriptor, not of a path; the toolkit's files ask by statx.
         Allow(filter, SCMP_SYS(newfstatat), {SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)}) &&
         Allow(filter, SCMP_SYS(statx), {SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)}) &&
         // Limits may be read, not raised.
         Allow(filter, SCMP_SYS(prlimit64), {SCMP_A2(SCMP_CMP_EQ, 0)}) &&
         // A signal to itself (abort), never to another process.
         Allow(filter, SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_EQ, unsigned(self))}) &&
         Allow(filter, SCMP_SYS(kill), {SCMP_A0(SCMP_CMP_EQ, unsigned(self))}) &&
         Act(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(kill), {SCMP_A0(SCMP_CMP_NE, unsigned(self))}) &&
         Act(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_NE, unsigned(self))}) &&
         Act(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl));
}

bool InstallSeccomp(const std::vector<int>& writes) {
  const TFilter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
  if (!filter) return false;
  seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1);
  return AddRules(filter.get(), writes) && seccomp_load(filter.get()) == 0;
}

// A ruleset that handles every file system right and grants none.
bool InstallLandlock() {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  landlock_ruleset_attr attr{};
  attr.handled_access_fs = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
  if (abi >= 2) attr.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
  const long ruleset = syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0);
  if (ruleset < 0) return false;
  const bool restricted = syscall(SYS_landlock_restrict_self, int(ruleset), 0) == 0;
  close(int(ruleset));
  return restricted;
}

}  // namespace

TSandboxWalls EnterDecoderSandbox(const std::vector<int>& keep, const std::vector<int>& writes) {
  TSandboxWalls walls;
  CloseAllBut(keep);
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return walls;
  // Landlock first: its own calls are not on the filter's list.
  walls.landlock = InstallLandlock();
  walls.seccomp = InstallSeccomp(writes);
  return walls;
}

std::string SandboxDescription() {
  int report[2];
  if (pipe(report) != 0) return "decoder sandbox: none";
  const pid_t child = fork();
  if (child == 0) {
    const TSandboxWalls walls = EnterDecoderSandbox({report[1]}, {report[1]});
    const char found = char((walls.seccomp ? 1 : 0) | (walls.landlock ? 2 : 0));
    (void)!write(report[1], &found, 1);
    _exit(0);
  }
  close(report[1]);
  char found = 0;
  if (child < 0 || read(report[0], &found, 1) != 1) found = 0;
  close(report[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  if (!(found & 1)) return "decoder sandbox: none";
  return found & 2 ? "decoder sandbox: seccomp, landlock" : "decoder sandbox: seccomp";
}
