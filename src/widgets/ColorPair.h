#pragma once
// The foreground and background colours as the colour controls see them. The editor keeps the
// process-wide pair in its tool settings and hands the controls an adapter to it.
// Colour values are packed as everywhere in the program: red in bits 0-7, green 8-15, blue 16-23.

#include <QColor>
#include <cstdint>

class TColorPair {
 public:
  virtual ~TColorPair() = default;
  virtual std::uint32_t Foreground() const = 0;
  virtual std::uint32_t Background() const = 0;
  virtual void SetForeground(std::uint32_t value) = 0;
  virtual void SetBackground(std::uint32_t value) = 0;
};

// A pair that holds its own colours: black on white at first.
class TStoredColorPair : public TColorPair {
 public:
  std::uint32_t Foreground() const override { return foreground; }
  std::uint32_t Background() const override { return background; }
  void SetForeground(std::uint32_t value) override { foreground = value; }
  void SetBackground(std::uint32_t value) override { background = value; }

 private:
  std::uint32_t foreground = 0x000000;
  std::uint32_t background = 0xFFFFFF;
};

// An opaque colour from a value; the alpha byte is ignored.
inline QColor ColorFromValue(std::uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
// A value without alpha (alpha byte 0).
inline std::uint32_t ValueFromColor(const QColor& colour) {
  return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16;
}
