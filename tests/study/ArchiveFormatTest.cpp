// The archive records on disk: byte positions, little-endian numbers, the sticky error flag.
#include "study/ArchiveFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text/Gbk.h"
#include "study/ByteStream.h"

namespace vocabrix {
namespace {

// Wraps raw bytes in a std::string with an explicit length, so that embedded zero bytes take part
// in the comparisons.
std::string Bytes(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

TEST(ByteStream, LittleEndianAndStickyError) {
  unsigned char buffer[6] = {};
  ByteWriter out(buffer, sizeof buffer);
  // -2 in two's complement, low byte first, is FE FF FF FF.
  out.I32(-2);
  out.U8(0xAB);
  out.I32(7);  // does not fit: nothing is written and the error sticks
  out.U8(1);
  EXPECT_FALSE(out.ok());
  // The sixth byte stays zero: I32(7) needed four bytes with one left and wrote none, and U8(1)
  // after the failure wrote nothing either.
  EXPECT_EQ(Bytes(buffer, 6), std::string("\xFE\xFF\xFF\xFF\xAB\x00", 6));

  ByteReader in(buffer, sizeof buffer);
  EXPECT_EQ(in.I32(), -2);
  EXPECT_EQ(in.U8(), 0xAB);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.I32(), 0);  // short: zero, and every later read fails too
  EXPECT_EQ(in.U8(), 0);
  EXPECT_FALSE(in.ok());
}

// The checked offsets fix the layout: counts at 0 and 4, one byte each for category and order at
// 12 and 13, last_learned at 14, then name at 18, created at 274 and data_file at 304, so name
// spans 256 bytes and created 30.
TEST(ArchiveFormat, HeaderBytes) {
  ArchiveHeader header;
  header.total_words = 0x01020304;
  header.unlearned_count = 300;
  header.hard_count = 2;
  header.category = 10;
  header.order = 1;
  header.last_learned = 0x0A0B0C0D;  // unaligned at 14
  CopyToField(header.name, "四级词汇");
  CopyToField(header.created, "2026-12-16");
  CopyToField(header.data_file, "dat_20261216093000_000123");
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  std::string file = Bytes(bytes, sizeof bytes);
  EXPECT_EQ(file.substr(0, 4), "\x04\x03\x02\x01");
  // 300 is 0x12C, stored as 2C 01 00 00.
  EXPECT_EQ(file.substr(4, 4), std::string("\x2C\x01\x00\x00", 4));
  EXPECT_EQ(file.substr(12, 2), "\x0A\x01");
  EXPECT_EQ(file.substr(14, 4), "\x0D\x0C\x0B\x0A");
  EXPECT_EQ(file.substr(18, 9), std::string("四级词汇\0", 9));
  EXPECT_EQ(file.substr(274, 11), std::string("2026-12-16\0", 11));
  EXPECT_EQ(file.substr(304, 26), std::string("dat_20261216093000_000123\0", 26));
  EXPECT_EQ(file[559], '\0');

  ArchiveHeader back;
  DecodeHeader(bytes, back);
  EXPECT_EQ(back.total_words, header.total_words);
  EXPECT_EQ(back.last_learned, header.last_learned);
  EXPECT_EQ(back.category, 10);
  EXPECT_EQ(back.order, 1);
  // memcmp covers the whole name field, bytes after the terminator included.
  EXPECT_EQ(std::memcmp(&back.name, &header.name, sizeof header.name), 0);
  EXPECT_EQ(FieldText(back.data_file), "dat_20261216093000_000123");
}

TEST(ArchiveFormat, RecordBytes) {
  WordRecord record;
  // 417 is 0x1A1, so the record opens with A1 01 00 00; 4242 is 0x1092, giving 92 10 00 00.
  record.offset = 139 * 3;
  record.word_id = 4242;
  record.learned = 1;
  record.voice = 2;
  record.hard = 1;
  CopyToField(record.word, "abandon");
  CopyToField(record.phonetic, "XPbCndXn");
  // The "\\n" is a backslash and an n, two characters, not a line feed.
  CopyToField(record.explanation, "vt.\\n放弃");
  unsigned char bytes[kWordRecordSize];
  EncodeRecord(record, bytes);
  std::string file = Bytes(bytes, sizeof bytes);
  EXPECT_EQ(file.substr(0, 4), std::string("\xA1\x01\x00\x00", 4));
  EXPECT_EQ(file.substr(4, 4), std::string("\x92\x10\x00\x00", 4));
  // learned, voice and hard take one byte each at 8, 9 and 10; the text fields start 32 bytes
  // apart, at 11, 43 and 75.
  EXPECT_EQ(file.substr(8, 3), "\x01\x02\x01");
  EXPECT_EQ(file.substr(11, 8), std::string("abandon\0", 8));
  EXPECT_EQ(file.substr(43, 9), std::string("XPbCndXn\0", 9));
  EXPECT_EQ(file.substr(75, 10), std::string("vt.\\n放弃\0", 10));

  WordRecord back;
  DecodeRecord(bytes, back);
  EXPECT_EQ(back.offset, record.offset);
  EXPECT_EQ(back.word_id, 4242);
  EXPECT_EQ(back.voice, 2);
  EXPECT_EQ(FieldText(back.explanation), "vt.\\n放弃");
}

}  // namespace
}  // namespace vocabrix
