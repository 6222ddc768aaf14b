// The small texts of a collection against known values: SHA-1 test vectors, the checksum Anki
// computes for a field, escapes that keep a learner's text intact.
#include "anki/AnkiText.h"

#include <gtest/gtest.h>

namespace vocabrix::anki {
namespace {

TEST(AnkiTextTest, Sha1MatchesTheStandardVectorsAcrossBlockBoundaries) {
  struct Case {
    std::string input;
    const char* hex;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha1Hex(c.input), c.hex) << c.input.size();
}

TEST(AnkiTextTest, TheChecksumIsTheFirstEightHexDigitsOfTheSha1) {
  EXPECT_EQ(FieldChecksum("abc"), 0xa9993e36);
  EXPECT_GT(FieldChecksum("\xff\xff"), 0);  // unsigned, never negative
}

TEST(AnkiTextTest, EscapesKeepEveryCharacterOfTheText) {
  EXPECT_EQ(HtmlEscape("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;");
  EXPECT_EQ(JsonString("say \"hi\"\\\n\x01"), "\"say \\\"hi\\\"\\\\\\u000a\\u0001\"");
  EXPECT_EQ(JsonString("\xe4\xb8\xad"), "\"\xe4\xb8\xad\"");  // UTF-8 passes as it is
}

TEST(AnkiTextTest, GuidsAreStablePerKeyAndDifferBetweenKeys) {
  EXPECT_EQ(StableGuid("idx_1:5"), StableGuid("idx_1:5"));
  EXPECT_NE(StableGuid("idx_1:5"), StableGuid("idx_1:6"));
  EXPECT_LE(StableGuid("x").size(), 10u);
}

}  // namespace
}  // namespace vocabrix::anki
