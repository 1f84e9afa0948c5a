#pragma once
// What the editor keeps between runs: the tool settings, kept for the whole process, and the
// window's placement, folders and side-panel sections.

#include <cstdint>
#include <optional>
#include <string>

#include "image/Geometry.h"

struct TToolState {
  bool autoToneMapping = true;
  std::uint32_t foreground = 0x000000;  // packed colour, red in bits 0-7
  std::uint32_t background = 0xFFFFFF;
  std::uint8_t selectionShape = 0;
  std::uint8_t scrollSpeed = 0;  // 0 slow, 1 medium, 2 fast
  std::uint16_t lineWidth = 12;
  std::uint8_t lineStyle = 0;
  std::uint16_t brushSize = 12;
  std::uint8_t brushTip = 1;  // 0 square, 1 round
  std::uint8_t brushPressure = 9;
  std::uint16_t cloneSize = 12;
  std::uint8_t cloneMode = 1;  // 0 fixed, 1 restore, 2 linked
  std::uint8_t cloneTip = 1;
  std::uint8_t clonePressure = 9;
};

// The pressure levels 0 to 9 of the brush and clone tools, 3 to 100 percent.
inline float PressureOf(int level) {
  constexpr int Percent[] = {3, 5, 7, 10, 15, 22, 33, 50, 70, 100};
  return float(Percent[level < 0 ? 0 : level > 9 ? 9 : level]) / 100;
}

inline constexpr int MaxToolSize = 400;

inline constexpr int DefaultToolWindows = 503;

struct TSettings {
  std::optional<TRect> position;  // left, top, right, bottom of the window
  bool maximized = false;
  std::string folderOpen, folderSave;  // only folders that exist
  TToolState tools;
  int toolWindows = DefaultToolWindows;
};
