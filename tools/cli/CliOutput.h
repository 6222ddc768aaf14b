// Output helpers of vocabrix-cli: a small JSON writer and tab-separated lines, both UTF-8,
// plus the one place that prints word rows (used by the page and search commands).
//
// The writer emits one compact document; keys and strings are given as UTF-8 and escaped as
// JSON requires. Texts of the program are GBK and are converted with GbkToUtf8 by the callers
// (or by the *Gbk helpers here); undecodable bytes become U+FFFD.
#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocabrix {
struct WordRow;
}

namespace vocabrix::cli {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& Int(long long value);
  // A GBK text, converted to UTF-8.
  JsonWriter& Gbk(std::string_view gbk);
  // Key and value at once.
  JsonWriter& Field(std::string_view key, long long value) { return Key(key).Int(value); }
  JsonWriter& StringField(std::string_view key, std::string_view utf8) {
    return Key(key).String(utf8);
  }
  JsonWriter& GbkField(std::string_view key, std::string_view gbk) { return Key(key).Gbk(gbk); }
  // Ends the document with a line break.
  void Finish();

 private:
  void BeforeValue();
  std::ostream& out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool after_key_ = false;
};

// One tab-separated line of UTF-8 fields; tabs and line breaks inside a field are written as
// the two characters \t, \n or \r so that every record stays on one line.
void WriteTsvLine(std::ostream& out, std::initializer_list<std::string_view> fields);

// Appends one CSV record (RFC 4180): a field holding a comma, a quote or a line break is
// quoted, with its quotes doubled; the record ends with CR LF.
void AppendCsvLine(std::string& csv, std::initializer_list<std::string_view> fields);

// Word rows as [{"d_id","d_word","d_symbol","d_voice","d_comment"}] or as TSV lines.
void WriteWordRows(std::ostream& out, bool json, std::span<const WordRow> rows);

}  // namespace vocabrix::cli
