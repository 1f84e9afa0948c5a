#pragma once
// The load helper's walls, raised once it has opened the one file it reads and before any
// decoder sees a byte of it: every other descriptor closed, no new privileges, a system-call
// filter (seccomp) that allows what decoding needs and nothing else, and where the kernel has
// Landlock, no file system at all. A decoder that is made to open a file is refused (EACCES);
// one that tries to reach the network, run a program, start a process, trace or signal
// another, or write anywhere but the helper's two outputs is killed (SIGSYS).

#include <string>
#include <vector>

struct TSandboxWalls {
  bool seccomp = false;
  bool landlock = false;
};

// Raises the walls in this process; keep: the descriptors that stay open, writes: those of them
// that may be written (the others are read). Returns which walls stand; a helper on a kernel
// without them goes on under its limits alone.
TSandboxWalls EnterDecoderSandbox(const std::vector<int>& keep, const std::vector<int>& writes);

// "decoder sandbox: seccomp, landlock", or "decoder sandbox: none", as a helper would find it
// (tried in a short-lived child).
std::string SandboxDescription();
