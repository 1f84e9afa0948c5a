#pragma once
// Loading an image file in a helper process (the program started again in its load-helper
// mode) under a memory and a time limit, so that no file, however damaged, can crash, freeze
// or exhaust the program itself. The pixels come back in shared memory, without a copy.

#include <cstdint>
#include <functional>
#include <string>

#include "io/ImageFile.h"

struct TLoadLimits {
  std::int64_t MemoryBytes = 0;  // address space of the helper
  int Seconds = 0;               // wall time the helper may take
};

// Half the physical memory and 60 seconds.
TLoadLimits DefaultLoadLimits();
// Values of 0 or below take their default.
void SetLoadLimits(const TLoadLimits& limits);
const TLoadLimits& LoadLimits();

// Called about every 50 ms while a helper works, with the file and the seconds it has taken so
// far, so that a window can repaint and offer to stop; false stops the helper.
using TLoadWaitHook = std::function<bool(const std::string& fileName, double seconds)>;
void SetLoadWaitHook(TLoadWaitHook hook);

// Whether helpers raise their walls (DecoderSandbox) before decoding: on unless switched off,
// which only a measurement of what the walls cost does.
void SetDecoderSandbox(bool on);

// Decodes fileName as DecodeImageFile does, in a helper process. On failure image and info
// are left as they were and LoadFailureReason may say why.
bool LoadInHelper(THdrImage& image, const std::string& fileName, TImageFileInfo& info);

// Why the last LoadInHelper failed when the decoder did not simply refuse the file: it ran
// out of memory, out of time, crashed, attempted what its walls forbid, could not be started
// or was stopped. Empty otherwise.
const std::string& LoadFailureReason();
