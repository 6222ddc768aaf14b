/*
 * Converts archive headers and word records between their in-memory structs and their fixed-size
 * byte images, field by field through ByteWriter and ByteReader. Each Encode and its Decode visit
 * the same fields in the same order, so a change to one must be made to the other and to the size
 * static_asserts. The asserts check that exactly the full size was used, and they vanish under
 * NDEBUG.
 */
#include "study/ArchiveFormat.h"

#include <cassert>

#include "study/ByteStream.h"

namespace vocabrix {

void EncodeHeader(const ArchiveHeader& header, unsigned char (&bytes)[kArchiveHeaderSize]) {
  ByteWriter out(bytes, kArchiveHeaderSize);
  out.I32(header.total_words);
  out.I32(header.unlearned_count);
  out.I32(header.hard_count);
  out.U8(header.category);
  out.U8(header.order);
  out.I32(header.last_learned);
  out.Bytes(header.name, sizeof header.name);
  out.Bytes(header.created, sizeof header.created);
  out.Bytes(header.data_file, sizeof header.data_file);
  assert(out.ok() && out.position() == kArchiveHeaderSize);
}

void DecodeHeader(const unsigned char (&bytes)[kArchiveHeaderSize], ArchiveHeader& header) {
  ByteReader in(bytes, kArchiveHeaderSize);
  header.total_words = in.I32();
  header.unlearned_count = in.I32();
  header.hard_count = in.I32();
  header.category = in.U8();
  header.order = in.U8();
  header.last_learned = in.I32();
  in.Bytes(header.name, sizeof header.name);
  in.Bytes(header.created, sizeof header.created);
  in.Bytes(header.data_file, sizeof header.data_file);
  assert(in.ok() && in.position() == kArchiveHeaderSize);
}

// The caller supplies kWordRecordSize writable bytes. The offset is written as the record holds it
// and is never checked against where these bytes land.
void EncodeRecord(const WordRecord& record, unsigned char* bytes) {
  ByteWriter out(bytes, kWordRecordSize);
  out.I32(record.offset);
  out.I32(record.word_id);
  out.U8(record.learned);
  out.U8(record.voice);
  out.U8(record.hard);
  out.Bytes(record.word, sizeof record.word);
  out.Bytes(record.phonetic, sizeof record.phonetic);
  out.Bytes(record.explanation, sizeof record.explanation);
  assert(out.ok() && out.position() == kWordRecordSize);
}

// The decoded offset is whatever the file held; a reader that knows the record's number overwrites
// it, as RecordAt does.
void DecodeRecord(const unsigned char* bytes, WordRecord& record) {
  ByteReader in(bytes, kWordRecordSize);
  record.offset = in.I32();
  record.word_id = in.I32();
  record.learned = in.U8();
  record.voice = in.U8();
  record.hard = in.U8();
  in.Bytes(record.word, sizeof record.word);
  in.Bytes(record.phonetic, sizeof record.phonetic);
  in.Bytes(record.explanation, sizeof record.explanation);
  assert(in.ok() && in.position() == kWordRecordSize);
}

}  // namespace vocabrix
