/*
 * Checks that FormatText fills printf-style fields in GBK text, returns an empty string when the
 * result is empty, and keeps all 5002 bytes of a long result.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(FormatText, FormatsGbkTextsOfAnyLength) {
  EXPECT_EQ(FormatText("【%d】单词 【%d/%d】页", 25, 1, 3), "【25】单词 【1/3】页");
  EXPECT_EQ(FormatText("%s", ""), "");
  const std::string long_text(5000, 'x');
  EXPECT_EQ(FormatText("<%s>", long_text.c_str()), "<" + long_text + ">");
}

}  // namespace
}  // namespace vocabrix
