/*
 * Writes listed words through a RecordWriter, each row one record inside a single list, with the
 * fields WriteWordFields chooses. AppendCsvLine builds CSV text in the caller's string.
 */
#include "CliOutput.h"

#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

void WriteWordRows(RecordWriter& out, std::span<const WordRow> rows) {
  out.BeginList();
  for (const WordRow& row : rows) {
    out.BeginRecord();
    WriteWordFields(out, row);
    out.EndRecord();
  }
  out.EndList();
}

void WriteWordFields(RecordWriter& out, const WordRow& row) {
  out.Int("d_id", row.d_id);
  out.Gbk("d_word", FieldText(row.d_word));
  out.Phonetic("d_symbol", FieldText(row.d_symbol));
  out.Int("d_voice", row.d_voice);
  out.Explanation("d_comment", FieldText(row.d_comment));
}

void AppendCsvLine(std::string& csv, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) csv += ',';
    first = false;
    // A field without comma, quote, CR or LF goes in unchanged. Otherwise a"b is written as
    // "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
      csv += field;
      continue;
    }
    csv += '"';
    for (char c : field) {
      if (c == '"') csv += '"';
      csv += c;
    }
    csv += '"';
  }
  csv += "\r\n";
}

}  // namespace vocabrix::cli
