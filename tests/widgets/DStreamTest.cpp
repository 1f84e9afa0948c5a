/*
 * Exercises TArrayStream, a growable byte buffer with a position and a status code. Typed values
 * are written and read back little-endian, and each read takes a default that it returns when too
 * few bytes remain. A failed read, write or seek sets a status and leaves the position (and for a
 * write, the data) as it was, while a later successful call sets stOk again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "widgets/DStream.h"

namespace {

TEST(DStream, TypedValuesRoundTripLittleEndian) {
  TArrayStream stream;
  stream.WriteByte(7);
  stream.WriteBool(true);
  stream.WriteWord(0x1234);
  stream.WriteInt(-2);
  stream.WriteDouble(2.5);
  EXPECT_EQ(stream.Size(), 1 + 1 + 2 + 4 + 8);
  // The word 0x1234 starts at offset 2, after the byte and the bool, with its low byte first.
  EXPECT_EQ(stream.Data()[2], 0x34);
  EXPECT_EQ(stream.Data()[3], 0x12);
  stream.Seek(0);
  EXPECT_EQ(stream.ReadByte(0), 7);
  EXPECT_TRUE(stream.ReadBool(false));
  EXPECT_EQ(stream.ReadWord(0), 0x1234);
  EXPECT_EQ(stream.ReadInt(0), -2);
  EXPECT_EQ(stream.ReadDouble(), 2.5);
  EXPECT_EQ(stream.Status(), TArrayStream::stOk);
}

TEST(DStream, ReadPastTheEndGivesTheDefaultAndCopiesNothing) {
  TArrayStream stream;
  stream.WriteByte(1);
  stream.Seek(0);
  EXPECT_EQ(stream.ReadInt(42), 42);
  EXPECT_EQ(stream.Status(), TArrayStream::stReadPastEnd);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.ReadByte(9), 1);
  EXPECT_EQ(stream.Status(), TArrayStream::stOk);
  // A count so large that position plus count passes the int range fails just the same.
  std::uint8_t byte = 0;
  stream.Read(&byte, INT_MAX);
  EXPECT_EQ(stream.Status(), TArrayStream::stReadPastEnd);
  EXPECT_EQ(stream.Position(), 1);
}

TEST(DStream, WriteBeyondTheIntRangeFailsAndKeepsTheData) {
  TArrayStream stream;
  stream.WriteInt(5);
  const std::uint8_t byte = 1;
  stream.Write(&byte, INT_MAX);
  EXPECT_EQ(stream.Status(), TArrayStream::stWriteFailed);
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_EQ(stream.Position(), 4);
}

TEST(DStream, SeekOutsideTheDataIsRefused) {
  TArrayStream stream(4);
  EXPECT_EQ(stream.Size(), 4);
  stream.Seek(4);
  EXPECT_EQ(stream.Status(), TArrayStream::stOk);
  stream.Seek(5);
  EXPECT_EQ(stream.Status(), TArrayStream::stBadSeek);
  EXPECT_EQ(stream.Position(), 4);
  stream.Seek(-1);
  EXPECT_EQ(stream.Status(), TArrayStream::stBadSeek);
  stream.Seek(2);
  // Four bytes written from position 2 end at 6, so the size grows from 4 to 6.
  stream.WriteInt(0x01020304);  // grows past the old end
  EXPECT_EQ(stream.Size(), 6);
  // A negative size gives an empty stream.
  EXPECT_EQ(TArrayStream(-3).Size(), 0);
}

}  // namespace
