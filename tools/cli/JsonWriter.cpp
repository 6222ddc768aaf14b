#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ControlChars.h"

namespace vocabrix::cli {

std::string RealText(double value) {
  if (!std::isfinite(value)) return "0";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_ += '"';
  char escaped[8];
  ForEachUtf8(
      utf8,
      [&](char32_t c, std::string_view bytes) {
        if (c == '"') {
          out_ += "\\\"";
        } else if (c == '\\') {
          out_ += "\\\\";
        } else if (c == '\n') {
          out_ += "\\n";
        } else if (c == '\r') {
          out_ += "\\r";
        } else if (c == '\t') {
          out_ += "\\t";
        } else if (IsControlChar(c)) {
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out_ += escaped;
        } else {
          out_ += bytes;
        }
      },
      [&](unsigned char byte) {
        std::snprintf(escaped, sizeof escaped, "\\udc%02x", byte);
        out_ += escaped;
      });
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Real(double value) {
  BeforeValue();
  out_ += RealText(value);
  return *this;
}

void JsonWriter::Finish() {
  out_ += '\n';
}

}  // namespace vocabrix::cli
