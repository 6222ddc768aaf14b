// The two records of a study archive and their exact bytes on disk.
//
// An index file holds one 560-byte ArchiveHeader; a data file holds WordRecords of 139 bytes
// back to back (record n at byte n * 139). Both are little-endian with unaligned fields and
// have no magic number. Text fields are GBK, NUL-terminated and NUL-filled to their width; a
// reader takes at most the width (FieldText). The structs below are the in-memory form only:
// Encode/Decode convert field by field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vocabrix {

// The order of an archive's words, by the number its header's order byte holds. A header read
// from a file may hold any byte there; archives are only ever created in these two orders.
enum class ArchiveOrder : std::uint8_t { Alphabetical = 0, Shuffled = 1 };

struct ArchiveHeader {
  std::int32_t total_words = 0;      // records written at creation
  std::int32_t unlearned_count = 0;  // records not marked learned
  std::int32_t hard_count = 0;       // records marked hard
  std::uint8_t category = 0;         // 0 to 10
  std::uint8_t order = 0;            // an ArchiveOrder as its file holds it
  std::int32_t last_learned = 0;     // record most recently marked learned (0-based)
  char name[256] = {};               // the theme
  char created[30] = {};             // "YYYY-MM-DD"
  char data_file[256] = {};          // the data file's name, without directory
};

struct WordRecord {
  std::int32_t offset = 0;  // byte position of the record in the data file
  std::int32_t word_id = 0;
  std::uint8_t learned = 0;
  std::uint8_t voice = 0;  // low 8 bits of d_voice
  std::uint8_t hard = 0;
  char word[32] = {};
  char phonetic[32] = {};
  char explanation[64] = {};  // backslash-n stands for a line break
};

inline constexpr std::size_t kArchiveHeaderSize = 560;
inline constexpr std::size_t kWordRecordSize = 139;
// Byte positions of the two marks inside a record.
inline constexpr std::size_t kLearnedByte = 8;
inline constexpr std::size_t kHardByte = 10;

// The field widths written by Encode add up to the sizes of the file format.
static_assert(4 + 4 + 4 + 1 + 1 + 4 + sizeof(ArchiveHeader::name) + sizeof(ArchiveHeader::created) +
                      sizeof(ArchiveHeader::data_file) ==
                  kArchiveHeaderSize,
              "ArchiveHeader is 560 bytes on disk");
static_assert(4 + 4 + 1 + 1 + 1 + sizeof(WordRecord::word) + sizeof(WordRecord::phonetic) +
                      sizeof(WordRecord::explanation) ==
                  kWordRecordSize,
              "WordRecord is 139 bytes on disk");
static_assert(4 + 4 == kLearnedByte && kLearnedByte + 2 == kHardByte);

void EncodeHeader(const ArchiveHeader& header, unsigned char (&bytes)[kArchiveHeaderSize]);
void DecodeHeader(const unsigned char (&bytes)[kArchiveHeaderSize], ArchiveHeader& header);
void EncodeRecord(const WordRecord& record, unsigned char* bytes);  // kWordRecordSize bytes
void DecodeRecord(const unsigned char* bytes, WordRecord& record);  // kWordRecordSize bytes

}  // namespace vocabrix
