/*
 * Gives two RecordWriter forms. The JSON form builds one document with JsonWriter; the text form
 * builds a tab-separated line per record, with explanation lines indented below it. Both gather
 * their text in a string and send it to the stream only in Finish. Stored fields are GBK: Gbk
 * converts them and passes them to Utf8. JSON keeps each stored field and adds "ipa" or "senses"
 * after it. VisibleText escapes terminal controls and non-UTF-8 bytes in text shown to a person.
 */
#include "RecordWriter.h"

#include <cstdio>
#include <string>

#include "JsonWriter.h"
#include "app/Phonetic.h"
#include "app/WordText.h"
#include "platform/text/Gbk.h"
#include "platform/text/Utf8.h"
#include "platform/text/Utf8.h"

namespace vocabrix::cli {
namespace {

// The text without a lead byte whose second byte a field's cut has taken away.
std::string_view WholeCharacters(std::string_view gbk) {
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    std::size_t step = CharLengthAt(gbk, pos);
    // A step of 1 at a lead byte means its trail byte is missing. Only a lead byte at the very end
    // is cut: a 5-byte text ending in one gives its first 4 bytes.
    if (step == 1 && IsLeadByte(gbk[pos]) && pos + 1 == gbk.size()) return gbk.substr(0, pos);
    pos += step;
  }
  return gbk;
}

// Calls `line` with every non-blank line of a GBK text, in UTF-8 and without trailing blanks.
template <typename Line>
void ForEachLine(std::string_view gbk, Line line) {
  const std::string utf8 = GbkToUtf8(gbk);
  std::string_view rest = utf8;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Only trailing spaces are trimmed; a line of spaces or an empty line is skipped.
    std::size_t last = piece.find_last_not_of(' ');
    if (last != std::string_view::npos) line(piece.substr(0, last + 1));
  }
}

class JsonRecordWriter final : public RecordWriter {
 public:
  explicit JsonRecordWriter(std::ostream& out) : out_(out), json_(text_) {}

  // An empty key puts the value in the enclosing array or at the top level; otherwise it becomes a
  // keyed member.
  void BeginList(std::string_view key) override { KeyIfAny(key).BeginArray(); }
  void EndList() override { json_.EndArray(); }
  void BeginRecord(std::string_view key) override { KeyIfAny(key).BeginObject(); }
  void EndRecord() override { json_.EndObject(); }
  void Int(std::string_view key, long long value) override { json_.Key(key).Int(value); }
  void Real(std::string_view key, double value) override { json_.Key(key).Real(value); }
  void Utf8(std::string_view key, std::string_view utf8) override { json_.Key(key).String(utf8); }
  void Phonetic(std::string_view key, std::string_view stored) override {
    Gbk(key, stored);
    json_.Key("ipa").String(PhoneticToIpa(stored));
  }
  void Explanation(std::string_view key, std::string_view stored) override {
    Gbk(key, stored);
    json_.Key("senses").BeginArray();
    // The lines go into the array unwrapped; only the text form wraps them.
    ForEachLine(ExplanationLines(WholeCharacters(stored)),
                [&](std::string_view line) { json_.String(line); });
    json_.EndArray();
  }
  // JSON keeps markup and script text as converted fields; the text form drops them.
  void Markup(std::string_view key, std::string_view gbk) override { Gbk(key, gbk); }
  void ScriptGbk(std::string_view key, std::string_view gbk) override { Gbk(key, gbk); }
  void Finish() override {
    json_.Finish();
    out_ << text_;
  }

 private:
  JsonWriter& KeyIfAny(std::string_view key) { return key.empty() ? json_ : json_.Key(key); }

  std::ostream& out_;
  std::string text_;
  JsonWriter json_;
};

class TextRecordWriter final : public RecordWriter {
 public:
  explicit TextRecordWriter(std::ostream& out) : out_(out) {}

  // Every list or record boundary flushes the open line. With no fields and no lines below,
  // nothing is written, so an empty list prints nothing.
  void BeginList(std::string_view) override { EndLine(); }
  void EndList() override { EndLine(); }
  void BeginRecord(std::string_view) override { EndLine(); }
  void EndRecord() override { EndLine(); }
  void Int(std::string_view, long long value) override { Field(std::to_string(value)); }
  void Real(std::string_view, double value) override { Field(RealText(value)); }
  void Utf8(std::string_view, std::string_view utf8) override { Field(utf8); }
  void Phonetic(std::string_view, std::string_view stored) override {
    // An empty phonetic still takes a tab-separated slot, keeping later fields in their columns.
    Field(stored.empty() ? std::string() : "[" + PhoneticToIpa(stored) + "]");
  }
  void Explanation(std::string_view, std::string_view stored) override {
    // A line break ends a line here, as in the panel, and a tab is blank space inside a line.
    ForEachLine(WrapExplanation(ExplanationLines(WholeCharacters(stored))),
                [&](std::string_view line) {
                  below_ += "    ";
                  // keep_tabs leaves a tab as blank space inside an explanation line.
                  below_ += VisibleText(line, true);
                  below_ += '\n';
                });
  }
  void Markup(std::string_view, std::string_view) override {}
  void ScriptGbk(std::string_view, std::string_view) override {}
  void Finish() override {
    EndLine();
    out_ << text_;
  }

 private:
  void Field(std::string_view field) {
    // VisibleText writes a tab inside a field as \t, so only separators are real tabs.
    if (fields_ > 0) line_ += '\t';
    ++fields_;
    line_ += VisibleText(field);
  }
  // Writes the open record's line and the lines below it.
  void EndLine() {
    if (fields_ > 0) {
      text_ += line_;
      text_ += '\n';
    }
    // The explanation lines come after the record's line.
    text_ += below_;
    line_.clear();
    below_.clear();
    fields_ = 0;
  }

  std::ostream& out_;
  std::string text_;   // finished lines
  std::string line_;   // the open record's fields
  std::string below_;  // the open record's explanation lines
  int fields_ = 0;
};

}  // namespace

std::string VisibleText(std::string_view text, bool keep_tabs) {
  std::string shown;
  shown.reserve(text.size());
  char escaped[8];
  auto escape = [&](const char* format, unsigned value) {
    std::snprintf(escaped, sizeof escaped, format, value);
    shown += escaped;
  };
  ForEachUtf8(
      text,
      [&](char32_t c, std::string_view bytes) {
        // The tab is tested before IsControlChar, since it is a C0 character. With keep_tabs, a
        // tab skips every escape and is copied.
        if (c == '\t' && !keep_tabs) {
          shown += "\\t";
        } else if (c == '\n') {
          shown += "\\n";
        } else if (c == '\r') {
          shown += "\\r";
        } else if (c != '\t' && IsControlChar(c)) {
          escape(c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
        } else {
          shown += bytes;
        }
      },
      [&](unsigned char byte) { escape("\\x%02x", byte); });
  return shown;
}

void RecordWriter::Gbk(std::string_view key, std::string_view gbk) {
  Utf8(key, GbkToUtf8(gbk));
}

std::unique_ptr<RecordWriter> MakeRecordWriter(bool json, std::ostream& out) {
  if (json) return std::make_unique<JsonRecordWriter>(out);
  return std::make_unique<TextRecordWriter>(out);
}

}  // namespace vocabrix::cli
