// A small JSON writer for vocabrix-cli: one compact document, appended to a string.
//
// Keys and strings are given as UTF-8 and written with platform/text/JsonText.h's kVisible
// escapes: as JSON requires (quotes, backslashes, C0 control characters), and DEL and the C1
// controls as \u007f to \u009f, so that the document cannot steer a terminal it is shown on. A
// string need not be UTF-8 (a file path is the file system's bytes): each byte that is not part
// of a well-formed UTF-8 sequence is written as the lone surrogate \udcXX, XX the byte (the
// "surrogateescape" convention: Python's os.fsencode(json.loads(...)) gives the bytes back), so
// the document is always UTF-8.
// Containers are closed by the caller in order; Finish ends the document with a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vocabrix::cli {

// The shortest decimal text that reads back as `value` ("2.3065", "1e-06"); "0" for a value that
// is not finite, which JSON cannot write.
std::string RealText(double value);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& Int(long long value);
  // The shortest decimal that reads back as the same double.
  JsonWriter& Real(double value);
  void Finish();

 private:
  void BeforeValue();
  std::string& out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool after_key_ = false;
};

}  // namespace vocabrix::cli
