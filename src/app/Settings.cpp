/*
 * Keeps one settings path, set by InitSettings, and reopens the INI file at that path on every
 * read or write. While the path is empty, reads give defaults and writes do nothing. Byte values
 * such as the window position, tool state and dialog values pass through a TArrayStream and are
 * stored as the zero-shortened hexadecimal text made by EncodeBytes and read by DecodeBytes.
 * LoadSettings and SaveSettings handle the window's state, and ReadHandSetSettings turns
 * hand-edited numbers into checked options. WriteToolState and ReadToolState must keep the same
 * field order, because the stream carries no field names.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/IniFile.h"

namespace fs = std::filesystem;

namespace {

// Empty until InitSettings; every reader and writer tests it first.
std::string settingsPath;

constexpr const char* MainSection = "Main";
constexpr const char* DialogsSection = "Dialogs";

std::string ProgramFolder() {
  std::error_code error;
  // The running program's path comes from the Linux /proc link. When that cannot be read the
  // working folder is used, and an empty string if even that fails.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path(error).string() : program.parent_path().string();
}

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && fs::is_directory(folder, error);
}

std::string ReadFrom(const TIniFile& ini, const char* section, const char* key) {
  return ini.ReadString(section, key, MissingSetting);
}

// A stored value equal to the marker also counts as missing.
bool Present(const std::string& value) { return value != MissingSetting; }

int ParseInt(const std::string& text, int fallback) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole non-empty text must be the number. "12" gives 12, while "12x", "", the missing
  // marker or a value outside int give fallback.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

float ParseFloat(const std::string& text, float fallback) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

// Beyond this a window coordinate is damage, and the placement's sums could leave the int range.
constexpr int MaxWindowCoordinate = 1 << 24;

std::optional<TRect> DecodePosition(const std::string& text) {
  TArrayStream stream;
  DecodeBytes(text, stream);
  stream.Seek(0);
  const int left = stream.ReadInt(0), top = stream.ReadInt(0), width = stream.ReadInt(0), height = stream.ReadInt(0);
  // A read failure on any of the four values, as reported by the stream status, drops the whole
  // position.
  if (stream.Status() != TArrayStream::stOk) return std::nullopt;
  // Each value must lie within ±16777216 (2^24); a single value outside drops the position.
  for (const int v : {left, top, width, height})
    if (v < -MaxWindowCoordinate || v > MaxWindowCoordinate) return std::nullopt;
  return BoundsToRect(left, top, width, height);
}

std::string EncodePosition(const TRect& r) {
  TArrayStream stream;
  for (int v : {r.left, r.top, r.Width(), r.Height()}) stream.WriteInt(v);
  return EncodeBytes(stream);
}

template <class T>
T Limited(T value, T limit) {
  // Only an upper bound is applied; the unsigned fields it is used on cannot go below 0.
  return std::min(value, limit);
}

}  // namespace

namespace {

// An installed program's folder is not the user's to write: the settings then live in the
// user's configuration folder.
std::string WritableSettingsFolder(const std::string& programFolder) {
  if (access(programFolder.c_str(), W_OK) == 0) return programFolder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Uses XDG_CONFIG_HOME when it is set and non-empty, else $HOME/.config. Without HOME the base
  // becomes the relative path ".config".
  const fs::path base = config && *config ? fs::path(config) : fs::path(home ? home : "") / ".config";
  const fs::path folder = base / "quintavelio-mini";
  std::error_code error;
  fs::create_directories(folder, error);
  // An existing folder is not an error. If the folder cannot be made, the program folder is
  // returned even though it is not writable.
  return error ? programFolder : folder.string();
}

}  // namespace

void InitSettings(const std::string& fileName, const std::string& folder) {
  const std::string name = fileName.empty() ? "tzmini.ini" : fileName;
  // A folder argument counts only when it names an existing directory.
  const std::string base = FolderExists(folder) ? folder : WritableSettingsFolder(ProgramFolder());
  settingsPath = (fs::path(base) / name).string();
}

const std::string& SettingsPath() { return settingsPath; }

std::string ReadSetting(const std::string& section, const std::string& key) {
  if (settingsPath.empty()) return MissingSetting;
  return TIniFile(settingsPath).ReadString(section, key, MissingSetting);
}

void WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  if (settingsPath.empty()) return;
  TIniFile ini(settingsPath);
  ini.WriteString(section, key, value);
  // Each call saves at once, so several writes rewrite the file once each.
  ini.Save();
}

std::string EncodeBytes(const TArrayStream& stream) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : stream.Data()) {
    hex += Digits[b >> 4];
    hex += Digits[b & 15];
  }
  std::string text;
  // Every run of '0' digits becomes '0' plus its length, in chunks of at most 9. For example,
  // bytes 00 00 0A give "00000A" and then "05A", and twelve zeros give "0903". Every '0' in the
  // output is therefore followed by a count digit, which DecodeBytes relies on.
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] != '0') {
      text += hex[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < hex.size() && hex[i] == '0') ++run, ++i;
    for (; run > 0; run -= std::min<std::size_t>(run, 9)) text += "0" + std::to_string(std::min<std::size_t>(run, 9));
  }
  return text;
}

void DecodeBytes(const std::string& text, TArrayStream& stream) {
  std::string hex;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '0' followed by a digit expands to that many zeros, so "05A" gives "00000A" and "011"
    // gives "01". A '0' at the very end stays a plain digit.
    if (text[i] == '0' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      hex.append(std::size_t(text[i + 1] - '0'), '0');
      ++i;
    } else {
      hex += text[i];
    }
  }
  // Empty or odd-length hex writes no bytes and leaves the stream unchanged. Characters that are
  // not hex digits decode as 0.
  if (hex.empty() || hex.size() % 2 != 0) return;
  auto nibble = [](char c) -> std::uint8_t {
    if (c >= '0' && c <= '9') return std::uint8_t(c - '0');
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? std::uint8_t(c - 'A' + 10) : 0;
  };
  for (std::size_t i = 0; i < hex.size(); i += 2) stream.WriteByte(std::uint8_t(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
}

// This order is the format, since ReadToolState reads fields back in the same sequence. Inserting
// a field anywhere but at the end of both functions shifts every later field.
void WriteToolState(TArrayStream& stream, const TToolState& t) {
  stream.WriteBool(t.autoToneMapping);
  stream.WriteInt(std::int32_t(t.foreground));
  stream.WriteInt(std::int32_t(t.background));
  stream.WriteByte(t.selectionShape);
  stream.WriteByte(t.scrollSpeed);
  stream.WriteWord(t.lineWidth);
  stream.WriteByte(t.lineStyle);
  stream.WriteWord(t.brushSize);
  stream.WriteByte(t.brushTip);
  stream.WriteByte(t.brushPressure);
  stream.WriteWord(t.cloneSize);
  stream.WriteByte(t.cloneMode);
  stream.WriteByte(t.cloneTip);
  stream.WriteByte(t.clonePressure);
}

TToolState ReadToolState(TArrayStream& stream) {
  // d is a default-constructed state. Each read falls back to its field when the stream runs out,
  // so an empty stream gives all defaults.
  const TToolState d;
  TToolState t;
  t.autoToneMapping = stream.ReadBool(d.autoToneMapping);
  t.foreground = std::uint32_t(stream.ReadInt(std::int32_t(d.foreground)));
  t.background = std::uint32_t(stream.ReadInt(std::int32_t(d.background)));
  // Values above a limit are cut to it; for example, a stored selectionShape of 9 reads as 5.
  t.selectionShape = Limited<std::uint8_t>(stream.ReadByte(d.selectionShape), 5);
  t.scrollSpeed = Limited<std::uint8_t>(stream.ReadByte(d.scrollSpeed), 2);
  t.lineWidth = Limited<std::uint16_t>(stream.ReadWord(d.lineWidth), 400);
  t.lineStyle = Limited<std::uint8_t>(stream.ReadByte(d.lineStyle), 5);
  t.brushSize = Limited<std::uint16_t>(stream.ReadWord(d.brushSize), 400);
  t.brushTip = Limited<std::uint8_t>(stream.ReadByte(d.brushTip), 1);
  t.brushPressure = Limited<std::uint8_t>(stream.ReadByte(d.brushPressure), 9);
  t.cloneSize = Limited<std::uint16_t>(stream.ReadWord(d.cloneSize), 400);
  t.cloneMode = Limited<std::uint8_t>(stream.ReadByte(d.cloneMode), 2);
  t.cloneTip = Limited<std::uint8_t>(stream.ReadByte(d.cloneTip), 1);
  t.clonePressure = Limited<std::uint8_t>(stream.ReadByte(d.clonePressure), 9);
  return t;
}

TSettings LoadSettings() {
  TSettings settings;
  if (settingsPath.empty()) return settings;
  const TIniFile ini(settingsPath);
  if (const std::string position = ReadFrom(ini, MainSection, "Position"); Present(position))
    settings.position = DecodePosition(position);
  settings.maximized = ReadFrom(ini, MainSection, "Maximized") == "1";
  for (auto [key, folder] : {std::pair{"FolderOpen", &settings.folderOpen}, {"FolderSave", &settings.folderSave}})
    if (const std::string value = ReadFrom(ini, MainSection, key); Present(value) && FolderExists(value)) *folder = value;
  TArrayStream tools;
  // Without a "Tools" entry the stream stays empty and ReadToolState returns the defaults.
  if (const std::string value = ReadFrom(ini, MainSection, "Tools"); Present(value)) DecodeBytes(value, tools);
  tools.Seek(0);
  settings.tools = ReadToolState(tools);
  if (const std::string value = ReadFrom(ini, MainSection, "ToolWindows"); Present(value))
    settings.toolWindows = ParseInt(value, DefaultToolWindows);
  return settings;
}

THandSetSettings ReadHandSetSettings() {
  THandSetSettings settings;
  if (settingsPath.empty()) return settings;
  const TIniFile ini(settingsPath);
  auto number = [&ini](const char* key, int fallback) { return ParseInt(ReadFrom(ini, MainSection, key), fallback); };
  // Megabytes become bytes. Negative counts are cut to 0 and widened to 64 bits before the shift,
  // so 4096 gives 4294967296 without overflowing int. The time limit is taken as written.
  settings.loadLimits = {std::int64_t(std::max(number("LoadMemoryLimit", 0), 0)) << 20, number("LoadTimeLimit", 0)};
  settings.threads = std::max(number("Threads", 0), 0);
  settings.keepXmp = number("KeepXmp", 1) != 0;
  settings.dotForDot = number("DotForDot", 1) != 0;
  settings.saveAsSrgb = number("SaveAsSrgb", 0) != 0;
  settings.batchMemoryLimit = std::int64_t(std::max(number("BatchMemoryLimit", 0), 0)) << 20;
  // The fallback is the struct's own default, so a missing or unreadable value keeps 90; the range
  // is not checked here.
  settings.avifQuality = number("AvifQuality", settings.avifQuality);
  settings.jxlDistance = ParseFloat(ReadFrom(ini, MainSection, "JxlDistance"), settings.jxlDistance);
  if (const std::string name = ReadFrom(ini, MainSection, "DisplayProfile"); Present(name)) settings.displayProfile = name;
  return settings;
}

void SaveSettings(const TSettings& settings) {
  if (settingsPath.empty()) return;
  TIniFile ini(settingsPath);
  // Position is left unwritten for a maximized window and when there is no position.
  if (!settings.maximized && settings.position) ini.WriteString(MainSection, "Position", EncodePosition(*settings.position));
  ini.WriteString(MainSection, "Maximized", settings.maximized ? "1" : "0");
  ini.WriteString(MainSection, "FolderOpen", settings.folderOpen);
  ini.WriteString(MainSection, "FolderSave", settings.folderSave);
  TArrayStream tools;
  WriteToolState(tools, settings.tools);
  ini.WriteString(MainSection, "Tools", EncodeBytes(tools));
  ini.WriteString(MainSection, "ToolWindows", std::to_string(settings.toolWindows));
  // All entries are written in a single save.
  ini.Save();
}

void LoadDialogParams(std::unique_ptr<TArrayStream>& stream, const std::string& name) {
  const std::string value = ReadSetting(DialogsSection, name);
  // Without an entry the stream is left untouched, possibly nullptr. With one, it is replaced by a
  // new stream holding the decoded bytes.
  if (!Present(value)) return;
  stream = std::make_unique<TArrayStream>();
  DecodeBytes(value, *stream);
}

void SaveDialogParams(const TArrayStream* stream, const std::string& name) {
  // A null or empty stream writes nothing.
  if (stream && stream->Size() > 0) WriteSetting(DialogsSection, name, EncodeBytes(*stream));
}
