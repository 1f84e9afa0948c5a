#pragma once
// The settings file "tzmini.ini" beside the program (or, when the program's folder cannot be
// written, in the user's configuration folder): window placement, last folders, tool
// settings and the remembered dialog values. Values made of bytes are stored as hexadecimal
// text whose runs of the digit 0 are shortened.

#include <memory>
#include <optional>
#include <string>

#include "editor/ToolState.h"
#include "editor/WindowPlacement.h"
#include "image/Geometry.h"
#include "io/GuardedLoad.h"
#include "widgets/DStream.h"

inline constexpr const char* MissingSetting = "E!";

// An empty fileName means "tzmini.ini"; an empty or missing folder the program's folder, or
// $XDG_CONFIG_HOME/quintavelio-mini (~/.config/quintavelio-mini) when that is not writable.
void InitSettings(const std::string& fileName = "", const std::string& folder = "");
// The settings path, empty while none is set.
const std::string& SettingsPath();

std::string ReadSetting(const std::string& section, const std::string& key);
void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

TSettings LoadSettings();
void SaveSettings(const TSettings& settings);

// What is set by hand under "Main", read in one go; missing or invalid values take the defaults.
struct THandSetSettings {
  // "LoadMemoryLimit" in megabytes and "LoadTimeLimit" in seconds; 0 stands for the default.
  TLoadLimits loadLimits;
  // "Threads": the worker threads of the image operations; 0 is one per core (capped by
  // QUINTAVELIO_THREADS).
  int threads = 0;
  bool keepXmp = true;      // "KeepXmp": XMP packets travel from open to save
  bool saveAsSrgb = false;  // "SaveAsSrgb": 8-bit saves in sRGB values without a profile
  std::int64_t batchMemoryLimit = 0;  // "BatchMemoryLimit" in megabytes; 0: half the memory
  int avifQuality = 90;     // "AvifQuality": 0..100
  float jxlDistance = 1;    // "JxlDistance": 0 (lossless) to 25, for 8-bit pictures
  std::string displayProfile;  // "DisplayProfile": a profile file for a screen that publishes none
  bool dotForDot = true;    // "DotForDot": 100 % is one image pixel per device pixel (0: per logical pixel)
};
THandSetSettings ReadHandSetSettings();

std::string EncodeBytes(const TArrayStream& stream);
void DecodeBytes(const std::string& text, TArrayStream& stream);

void WriteToolState(TArrayStream& stream, const TToolState& tools);
// Fields missing at the end take their defaults; values above their limits are cut.
TToolState ReadToolState(TArrayStream& stream);

// Dialog values under "Dialogs"/name: the stream is created when an entry exists.
void LoadDialogParams(std::unique_ptr<TArrayStream>& stream, const std::string& name);
void SaveDialogParams(const TArrayStream* stream, const std::string& name);
