#pragma once
// TArrayStream: a growable little-endian byte stream with typed reads that fall back to a
// default. It carries the tool settings and the remembered dialog values.

#include <cstdint>
#include <vector>

class TArrayStream {
 public:
  enum TStatus : int { stOk = 0, stBadSeek = -1, stWriteFailed = -2, stReadPastEnd = -3 };

  explicit TArrayStream(int initialSize = 0);

  int Size() const { return int(data.size()); }
  int Position() const { return position; }
  int Status() const { return status; }
  const std::vector<std::uint8_t>& Data() const { return data; }

  void Seek(int newPosition);
  void Write(const void* bytes, int n);
  void Read(void* bytes, int n);

  void WriteByte(std::uint8_t value) { Write(&value, 1); }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteWord(std::uint16_t value) { WriteNumber(value); }
  void WriteInt(std::int32_t value) { WriteNumber(value); }
  void WriteDouble(double value) { WriteNumber(value); }

  std::uint8_t ReadByte(std::uint8_t fallback) { return ReadNumber(fallback); }
  bool ReadBool(bool fallback) { return ReadByte(fallback ? 1 : 0) != 0; }
  std::uint16_t ReadWord(std::uint16_t fallback) { return ReadNumber(fallback); }
  std::int32_t ReadInt(std::int32_t fallback) { return ReadNumber(fallback); }
  double ReadDouble() { return ReadNumber(0.0); }

 private:
  // Numbers travel little-endian, as the machine holds them.
  template <class T>
  void WriteNumber(T value) {
    Write(&value, sizeof(T));
  }
  template <class T>
  T ReadNumber(T fallback) {
    T value = fallback;
    Read(&value, sizeof(T));
    return status == stReadPastEnd ? fallback : value;
  }

  std::vector<std::uint8_t> data;
  int position = 0;
  int status = stOk;
};
