// How vocabrix-cli writes its results: every command describes its records once, field by
// field, to a RecordWriter, and the writer that --json chooses gives them their form.
//
// JSON, for scripts: a record is an object, a list an array. Every field keeps its stored value
// (GBK texts converted to UTF-8, a file path's bytes that are not UTF-8 written as \udcXX as
// JsonWriter.h says); a phonetic brings "ipa" after it (the transcription in IPA) and an
// explanation "senses" (its lines: each part of speech with its meanings, the marker padded to
// five characters as ExplanationLines pads it). Markup and script fields appear in JSON only.
//
// Text, for a person: a record is one line of tab-separated fields, the phonetic in IPA between
// brackets; an explanation's lines follow the record's line, indented by four spaces and laid
// out as the word details panel lays them out (each part of speech on its own line, long lines
// wrapped, a stored line break starting a line). A list is its records one after another.
// Nothing a field holds can break a line or steer the terminal: VisibleText shows its control
// characters and its bytes that are not UTF-8 as escapes (an explanation line keeps its tabs).
//
// In both forms an explanation cut short by a list's field loses the half character at its
// end (the stored field keeps its bytes). Nothing reaches the stream before Finish, so a
// command that fails half-way prints no partial result.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace vocabrix::cli {

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;

  // A list of records: the whole result, or the value of `key` in the open record.
  virtual void BeginList(std::string_view key = {}) = 0;
  virtual void EndList() = 0;
  // A record: the whole result, an element of the open list, or the value of `key` in the open
  // record.
  virtual void BeginRecord(std::string_view key = {}) = 0;
  virtual void EndRecord() = 0;

  virtual void Int(std::string_view key, long long value) = 0;
  // A number with a fraction, written as the shortest text that reads back as the same double.
  virtual void Real(std::string_view key, double value) = 0;
  // A text in UTF-8, or a file path: the file system's bytes, which need not be UTF-8 (JSON
  // writes each byte outside a UTF-8 sequence as \udcXX, the text form as \xNN).
  virtual void Utf8(std::string_view key, std::string_view utf8) = 0;
  // A text of the program (GBK).
  void Gbk(std::string_view key, std::string_view gbk);
  // A stored transcription (d_symbol, an archive record's phonetic).
  virtual void Phonetic(std::string_view key, std::string_view stored) = 0;
  // A stored explanation (d_comment, an archive record's explanation).
  virtual void Explanation(std::string_view key, std::string_view stored) = 0;
  // A GBK text with the details panel's markup.
  virtual void Markup(std::string_view key, std::string_view gbk) = 0;
  // A GBK text for scripts alone, which a record shows a person in another field (a form's
  // text and kind, which the relation shows): JSON writes it, the text form leaves it out.
  virtual void ScriptGbk(std::string_view key, std::string_view gbk) = 0;

  // Writes the result to the stream.
  virtual void Finish() = 0;
};

std::unique_ptr<RecordWriter> MakeRecordWriter(bool json, std::ostream& out);

// A text (UTF-8, or bytes that need not be) as the text form and the tool's messages show it:
// a tab, line break and carriage return as \t, \n and \r (a tab kept as it is with
// `keep_tabs`), other control characters as \xNN below U+0080 (\x1b for ESC, \x7f for DEL)
// and \u0080 to \u009f for the C1 controls, and each byte that is not part of a well-formed
// UTF-8 sequence as \xNN (80 to ff). A backslash is shown as it is: the text form is for
// reading, and --json gives every text exactly.
std::string VisibleText(std::string_view text, bool keep_tabs = false);

}  // namespace vocabrix::cli
