#include "CliOutput.h"

#include <cstdio>

#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ << ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ << '{';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ << '}';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ << '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ << ']';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  String(key);
  out_ << ':';
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_ << '"';
  for (char c : utf8) {
    switch (c) {
      case '"':
        out_ << "\\\"";
        break;
      case '\\':
        out_ << "\\\\";
        break;
      case '\n':
        out_ << "\\n";
        break;
      case '\r':
        out_ << "\\r";
        break;
      case '\t':
        out_ << "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out_ << escaped;
        } else {
          out_ << c;
        }
    }
  }
  out_ << '"';
  return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
  BeforeValue();
  out_ << value;
  return *this;
}

JsonWriter& JsonWriter::Gbk(std::string_view gbk) {
  return String(GbkToUtf8(gbk));
}

void JsonWriter::Finish() {
  out_ << '\n';
}

void WriteTsvLine(std::ostream& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out << '\t';
    first = false;
    for (char c : field) {
      if (c == '\t') {
        out << "\\t";
      } else if (c == '\n') {
        out << "\\n";
      } else if (c == '\r') {
        out << "\\r";
      } else {
        out << c;
      }
    }
  }
  out << '\n';
}

void AppendCsvLine(std::string& csv, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) csv += ',';
    first = false;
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

void WriteWordRows(std::ostream& out, bool json, std::span<const WordRow> rows) {
  if (!json) {
    for (const WordRow& row : rows) {
      WriteTsvLine(out, {std::to_string(row.d_id), GbkToUtf8(FieldText(row.d_word)),
                         GbkToUtf8(FieldText(row.d_symbol)), std::to_string(row.d_voice),
                         GbkToUtf8(FieldText(row.d_comment))});
    }
    return;
  }
  JsonWriter json_out(out);
  json_out.BeginArray();
  for (const WordRow& row : rows) {
    json_out.BeginObject()
        .Field("d_id", row.d_id)
        .GbkField("d_word", FieldText(row.d_word))
        .GbkField("d_symbol", FieldText(row.d_symbol))
        .Field("d_voice", row.d_voice)
        .GbkField("d_comment", FieldText(row.d_comment))
        .EndObject();
  }
  json_out.EndArray().Finish();
}

}  // namespace vocabrix::cli
