#include "platform/text/JsonText.h"

#include <cstdio>

#include "platform/text/Utf8.h"

namespace vocabrix {

void AppendJsonString(std::string& out, std::string_view text, JsonEscapes escapes) {
  const bool visible = escapes == JsonEscapes::kVisible;
  char escaped[8];
  out += '"';
  ForEachUtf8(
      text,
      [&](char32_t c, std::string_view bytes) {
        if (c == '"' || c == '\\') {
          out += '\\';
          out += static_cast<char>(c);
        } else if (visible && c == '\n') {
          out += "\\n";
        } else if (visible && c == '\r') {
          out += "\\r";
        } else if (visible && c == '\t') {
          out += "\\t";
        } else if (c < 0x20 || (visible && IsControlChar(c))) {
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += bytes;
        }
      },
      [&](unsigned char byte) {
        if (visible) {
          std::snprintf(escaped, sizeof escaped, "\\udc%02x", byte);
          out += escaped;
        } else {
          out += static_cast<char>(byte);
        }
      });
  out += '"';
}

}  // namespace vocabrix
