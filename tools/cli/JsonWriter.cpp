/*
 * Builds compact JSON in the caller's string. Each open container pushes a flag in first_.
 * BeforeValue uses that flag to put a comma before every element but the first. A key sets
 * after_key_ so that its value gets no comma. Key writes itself as a string, so the comma between
 * members comes before the key.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>

#include "platform/text/JsonText.h"

namespace vocabrix::cli {

std::string RealText(double value) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(value)) return "0";
  char text[32];
  // Without a format, to_chars gives the shortest text that reads back as the same double.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A value outside any container gets no comma.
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
  AppendJsonString(out_, utf8, JsonEscapes::kVisible);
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
