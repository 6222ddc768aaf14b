/*
 * Checks ReplaceAll, which rewrites a string in place, against a table of cases. Each ReplaceCase
 * goes through the same test body, and the suite names each generated test after the case's name
 * field, so a failure points straight at its row.
 */
#include "platform/text/Replace.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabrix {
namespace {

struct ReplaceCase {
  const char* name;
  std::string text;
  std::string_view from;
  std::string_view to;
  std::string expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

// Works on a copy because GetParam gives a const case and ReplaceAll changes its argument.
TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
  std::string text = GetParam().text;
  ReplaceAll(text, GetParam().from, GetParam().to);
  EXPECT_EQ(text, GetParam().expected);
}

// The rows pin down a left-to-right scan that resumes after each inserted replacement: "aaa" with
// "aa" gives "ba", "&amp;lt;" gives "&lt;" and not a second pass to "<", and "ab" with "a" to "aa"
// ends at "aab".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"NoOccurrence", "abandon", "\\n", "\n", "abandon"},
                      ReplaceCase{"EmptyText", "", "x", "y", ""},
                      ReplaceCase{"AtBothEnds", "\\nvt.\\n", "\\n", "\n", "\nvt.\n"},
                      ReplaceCase{"Adjacent", "aaaa", "aa", "b", "bb"},
                      ReplaceCase{"NoOverlapLeftToRight", "aaa", "aa", "b", "ba"},
                      ReplaceCase{"ReplacementNotSearchedAgain", "&amp;lt;", "&amp;", "&", "&lt;"},
                      ReplaceCase{"ReplacementContainsThePattern", "ab", "a", "aa", "aab"},
                      ReplaceCase{"ToEmpty", "a\\nb\\n", "\\n", "", "ab"},
                      ReplaceCase{"LongerReplacement", "n.", "n.", "<i>n.</i>", "<i>n.</i>"},
                      // Bytes of a GBK text around an ASCII pattern stay as they are.
                      ReplaceCase{"GbkAround", "\xB7\xC5\\n\xC6\xFA", "\\n", " ",
                                  "\xB7\xC5 \xC6\xFA"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vocabrix
