// JSON strings in both escape forms: what JSON requires is escaped in each, and each keeps the
// bytes its users have always written (the Anki collection's configuration, vocabrix-cli's
// documents), so that the rows where they differ matter as much as those where they agree.
#include "platform/text/JsonText.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(JsonText, EachFormWritesItsOwnEscapes) {
  const struct {
    const char* name;
    std::string text;
    std::string required;
    std::string visible;
  } cases[] = {
      {"plain", "abandon", "\"abandon\"", "\"abandon\""},
      {"quote and backslash", "say \"hi\"\\", "\"say \\\"hi\\\"\\\\\"", "\"say \\\"hi\\\"\\\\\""},
      {"line break, return, tab", "a\nb\rc\td", "\"a\\u000ab\\u000dc\\u0009d\"",
       "\"a\\nb\\rc\\td\""},
      {"other C0 controls", std::string("\x01\x1b\x1f\0", 4), "\"\\u0001\\u001b\\u001f\\u0000\"",
       "\"\\u0001\\u001b\\u001f\\u0000\""},
      {"DEL", "\x7f", "\"\x7f\"", "\"\\u007f\""},
      {"C1 controls", "\xc2\x80\xc2\x9b\xc2\x9f", "\"\xc2\x80\xc2\x9b\xc2\x9f\"",
       "\"\\u0080\\u009b\\u009f\""},
      {"the first character past C1", "\xc2\xa0", "\"\xc2\xa0\"", "\"\xc2\xa0\""},
      {"Chinese and IPA", "\xe4\xb8\xad\xc9\x99", "\"\xe4\xb8\xad\xc9\x99\"",
       "\"\xe4\xb8\xad\xc9\x99\""},
      {"a real replacement character", "\xef\xbf\xbd", "\"\xef\xbf\xbd\"", "\"\xef\xbf\xbd\""},
      {"bytes of no UTF-8 sequence",
       "a\xff\xb5"
       "b",
       "\"a\xff\xb5"
       "b\"",
       "\"a\\udcff\\udcb5b\""},
      {"a sequence cut short before a quote", "\xe4\xb8\"", "\"\xe4\xb8\\\"\"",
       "\"\\udce4\\udcb8\\\"\""},
      {"an encoded surrogate", "\xed\xa0\x80", "\"\xed\xa0\x80\"", "\"\\udced\\udca0\\udc80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string required = "[";
    AppendJsonString(required, c.text, JsonEscapes::kRequired);
    EXPECT_EQ(required, "[" + c.required);
    std::string visible;
    AppendJsonString(visible, c.text, JsonEscapes::kVisible);
    EXPECT_EQ(visible, c.visible);
  }
}

}  // namespace
}  // namespace vocabrix
