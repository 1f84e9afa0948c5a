#pragma once
// The hidden mode in which the program decodes one image file for another copy of itself
// (see GuardedLoad): a file that makes the decoder crash, loop or swallow memory ends only
// the helper, and one that takes the decoder over finds it without rights (DecoderSandbox).
// The helper writes the pixels into the pixel file it finds open and the encoded load record
// into the record pipe, then ends.

inline constexpr const char* LoadHelperSwitch = "--decode-image-for-parent";

// The descriptors a helper is started with.
inline constexpr int HelperPixelFd = 3;
inline constexpr int HelperRecordFd = 4;

// How a helper ends: 0 after writing its record, else one of these.
enum THelperExit : int { heDecodeFailed = 1, heWrongArguments = 2, heOutOfMemory = 3 };

// Whether an address-space limit can hold the helper: an address sanitizer reserves far
// more address space than any limit would allow.
bool HelperMemoryLimitWorks();
// Whether the helper raises its walls (DecoderSandbox) when asked to: not under an address
// sanitizer, whose runtime needs system calls the walls refuse.
bool HelperSandboxWorks();

// The last argument that asks for the walls; any other decodes without them.
inline constexpr const char* HelperWallsOn = "walls";

bool IsLoadHelperMode(int argc, char* argv[]);
// Arguments after the switch: the image library's name (empty for the toolkit's readers),
// the file name, the memory limit in bytes and whether to raise the walls. Never returns.
[[noreturn]] void RunLoadHelper(int argc, char* argv[]);
