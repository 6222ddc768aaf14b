// Output shared by several commands of vocabrix-cli: the record of a listed word (page and
// search) and CSV records (archive export).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "RecordWriter.h"

namespace vocabrix {
struct WordRow;
}

namespace vocabrix::cli {

// Words of a list, each a record of d_id, d_word, d_symbol (with its IPA), d_voice and
// d_comment (with its lines).
void WriteWordRows(RecordWriter& out, std::span<const WordRow> rows);
// The fields of one such record, into the open record.
void WriteWordFields(RecordWriter& out, const WordRow& row);

// Appends one CSV record (RFC 4180): a field holding a comma, a quote or a line break is
// quoted, with its quotes doubled; the record ends with CR LF.
void AppendCsvLine(std::string& csv, std::initializer_list<std::string_view> fields);

}  // namespace vocabrix::cli
