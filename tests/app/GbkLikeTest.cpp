// LIKE over GBK text: character stepping, wildcards, case, and the installed SQL function.
#include "app/GbkLike.h"

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "app/Database.h"

namespace vocabrix {
namespace {

TEST(GbkLike, Matches) {
  struct Case {
    const char* name;
    std::string pattern;
    std::string text;
    bool match;
  };
  const Case cases[] = {
      {"inner_piece", "%字母%", "n.\\n字母表", true},
      {"next_lead_byte_below_0xc0", "%字母%", "字母表", true},
      {"no_false_match", "%能力%", "vt.\\n放弃, 抛弃\\nn.\\n放任", false},
      // The trail byte of one character and the lead byte of the next must not pair up into
      // a character that is not there.
      {"no_match_across_characters", "%\xA1\xB0%", "\xC3\xA1\xB0\xA1", false},
      {"underscore_is_one_character", "_母", "字母", true},
      {"underscore_not_two", "__母", "字母", false},
      {"percent_between", "字%表", "字母表", true},
      {"ascii_case_folds", "%BOOK%", "a book", true},
      {"anchored_end", "%母", "字母表", false},
      {"empty_pattern", "", "", true},
      {"only_percent", "%%", "", true},
      {"backtracking", "%ab%abc", "xabyabababc", true},
      {"lone_lead_byte_at_end", "%\xD7", "a\xD7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkLikeMatch(c.pattern, c.text), c.match);
  }
}

TEST(GbkLike, InstalledOnTheDictionaryConnection) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteDictionary(dir.File("d.dll"), {{1, "alphabet", "", 0, "n.\\n字母表", 1}}));
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir.File("d.dll")));
  EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM dict WHERE d_comment LIKE '%字母%'"), 1);
  EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM dict WHERE d_comment LIKE '%N.%'"), 1);
  EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM dict WHERE NULL LIKE '%'"), 0);
  CloseDictionary(db);
}

}  // namespace
}  // namespace vocabrix
