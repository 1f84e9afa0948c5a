/*
 * Rewrites the size and date fields of an XMP packet by plain text search instead of XML parsing.
 * For each field name, SetAttributes replaces the quoted attribute values and SetElements replaces
 * the contents of elements that hold only text, while the rest of the packet is copied unchanged.
 */
#include "io/XmpPacket.h"

#include <ctime>
#include <utility>

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_' ||
         c == '-' || c == '.';
}

std::size_t SkipBlanks(const std::string& text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

// name="value" or name='value', with blanks around the equals sign; name must stand alone.
void SetAttributes(std::string& packet, const std::string& name, const std::string& value) {
  for (std::size_t at = packet.find(name); at != std::string::npos; at = packet.find(name, at + 1)) {
    // A name that follows a name character is part of a longer name; a name followed by anything
    // but blanks and '=' fails the next test, so both ends are checked.
    if (at > 0 && IsNameCharacter(packet[at - 1])) continue;
    std::size_t next = SkipBlanks(packet, at + name.size());
    if (next >= packet.size() || packet[next] != '=') continue;
    next = SkipBlanks(packet, next + 1);
    if (next >= packet.size() || (packet[next] != '"' && packet[next] != '\'')) continue;
    const std::size_t close = packet.find(packet[next], next + 1);
    // An unclosed quote ends the whole search for this name.
    if (close == std::string::npos) return;
    packet.replace(next + 1, close - next - 1, value);
  }
}

// <name>value</name>, the value plain text.
void SetElements(std::string& packet, const std::string& name, const std::string& value) {
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (std::size_t at = packet.find(open); at != std::string::npos; at = packet.find(open, at + 1)) {
    const std::size_t start = at + open.size(), end = packet.find(close, start);
    if (end == std::string::npos) return;
    // An element with markup inside, such as a nested list, is left alone.
    if (packet.find('<', start) < end) continue;
    packet.replace(start, end - start, value);
  }
}

}  // namespace

std::string UpdatedXmpPacket(const std::string& packet, int width, int height, const std::string& time) {
  std::string updated = packet;
  const std::pair<const char*, std::string> fields[] = {
      {"tiff:ImageWidth", std::to_string(width)},      {"tiff:ImageLength", std::to_string(height)},
      {"exif:PixelXDimension", std::to_string(width)}, {"exif:PixelYDimension", std::to_string(height)},
      {"xmp:ModifyDate", time},                        {"xmp:MetadataDate", time}};
  for (const auto& [name, value] : fields) {
    SetAttributes(updated, name, value);
    SetElements(updated, name, value);
  }
  return updated;
}

std::string XmpTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string result = text;
  // "yyyy-mm-ddThh:mm:ss+hhmm" is 24 characters with the sign at 19, so the colon goes in at 22,
  // after the zone's hours; any other length, as when strftime gives no zone, stays as it is.
  if (result.size() == 24) result.insert(22, ":");  // +hhmm to +hh:mm
  return result;
}
