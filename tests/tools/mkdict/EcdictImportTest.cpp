/*
 * Checks the ECDICT-to-dictionary import: case tables test the per-entry rules on their own, and
 * BuildDictionary is run end to end on small stardict tables written with SQLite. EcdictFixture
 * makes the source table in a temporary folder and names the output file. WordNetFixture puts
 * WordNet's exception lists in that same folder. Each end-to-end test follows the same order:
 * write the rows (and lists), build, then read the output back through test::QueryRows and compare
 * the ImportReport counts and the FormatReport text.
 */
#include "EcdictImport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/text/Gbk.h"

namespace vocabrix::mkdict {
namespace {

// ECDICT's texts are UTF-8 (u8 literals here); the program's narrow literals are GBK, so the
// expected dictionary texts are written plainly.
const char* U8(const char8_t* text) {
  // Only the pointer type changes; the UTF-8 bytes are passed on as they are, which is what the
  // importer reads from ECDICT.
  return reinterpret_cast<const char*>(text);
}

// A word must be a single token: no space and not empty. It must also have a non-blank tag, an
// oxford or collins mark, or a frq from 1 to 20000. The frq cases pin the bounds: 20000 is in,
// 20001 is out, and 0 counts as no frequency.
TEST(EcdictWordSet, TakesSingleWordsThatAreTaggedFrequentOrListed) {
  struct Case {
    const char* name;
    EcdictEntry entry;
    bool in;
  };
  const Case cases[] = {
      {"exam tag", {.word = "abandon", .tag = "cet4"}, true},
      {"oxford", {.word = "abbey", .oxford = 1}, true},
      {"collins", {.word = "abbot", .collins = 1}, true},
      {"frequent", {.word = "abide", .frq = 20000}, true},
      {"rare", {.word = "abidance", .frq = 20001}, false},
      {"frq zero means unknown", {.word = "abiding", .frq = 0}, false},
      {"nothing", {.word = "abject"}, false},
      {"blank tag", {.word = "abjure", .tag = " "}, false},
      {"phrase", {.word = "give up", .tag = "cet4"}, false},
      {"empty word", {.word = "", .tag = "cet4"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InWordSet(c.entry), c.in) << c.name;
}

// Bit 1 is always set. The exam tags give bits 2 to 128 in the order zk/gk, cet4, cet6, ky, toefl,
// gre, ielts. A [医] line gives 256 and [经], [贸] or [商] give 512. Collins of 3 or more, or an
// oxford mark, gives 1024, so collins 2 adds nothing.
TEST(EcdictCategories, TagsFieldMarksAndListsGiveTheBits) {
  struct Case {
    const char* name;
    EcdictEntry entry;
    int bits;
  };
  const Case cases[] = {
      {"every word has bit 1", {.word = "x"}, 1},
      {"zk and gk are high school", {.tag = "zk"}, 1 | 2},
      {"all exam tags",
       {.tag = "gk cet4 cet6 ky toefl gre ielts"},
       1 | 2 | 4 | 8 | 16 | 32 | 64 | 128},
      {"a tag is a whole token", {.tag = "cet45 xgre"}, 1},
      {"medicine", {.translation = U8(u8"n. 药\n[医] 疫")}, 1 | 256},
      {"economy mark", {.translation = U8(u8"[经] x")}, 1 | 512},
      {"trade mark", {.translation = U8(u8"[贸] x")}, 1 | 512},
      {"commerce mark", {.translation = U8(u8"[商] x")}, 1 | 512},
      {"collins 3", {.collins = 3}, 1 | 1024},
      {"collins 2", {.collins = 2}, 1},
      {"oxford", {.oxford = 1}, 1 | 1024},
  };
  for (const Case& c : cases) EXPECT_EQ(CategoryBits(c.entry), c.bits) << c.name;
}

// A line-start part-of-speech marker is moved onto its own line, and line breaks are stored as the
// two characters backslash and n. Some markers are renamed (a. to adj., the verb pairs to v.).
// Unlisted tokens such as num. and [医], markers inside a line, and the a. of a.m. stay as written.
TEST(EcdictComment, MarkersStandOnLinesOfTheirOwn) {
  struct Case {
    const char* name;
    std::string in;
    std::string stored;
  };
  const std::string give = U8(u8"放弃");
  const std::string let = U8(u8"放任");
  const Case cases[] = {
      {"two senses", "vt. " + give + "\nn. " + let, "vt.\\n" + give + "\\nn.\\n" + let},
      {"a. is adj.", "a. " + give, "adj.\\n" + give},
      {"ad. is adv.", "ad. " + give, "adv.\\n" + give},
      {"interj. is int.", "interj. " + give, "int.\\n" + give},
      {"vt.vi. is v.", "vt.vi. " + give, "v.\\n" + give},
      {"vi.vt. is v.", "vi.vt. " + give, "v.\\n" + give},
      {"vt.& vi. is v.", "vt.& vi. " + give, "v.\\n" + give},
      {"marker without a space", "vt." + give, "vt.\\n" + give},
      {"twelve markers kept", "pron. a\nart. b\naux. c\nprep. d\nabbr. e",
       "pron.\\na\\nart.\\nb\\naux.\\nc\\nprep.\\nd\\nabbr.\\ne"},
      {"other tokens stay", "num. " + give + U8(u8"\n[医] ") + let,
       "num. " + give + U8(u8"\\n[医] ") + let},
      {"a marker runs not into a word", "a.m. " + give, "a.m. " + give},
      {"only at the start of a line", give + " n. " + let, give + " n. " + let},
      {"empty lines and carriage returns go", "n. a\r\n\r\nv. b\n", "n.\\na\\nv.\\nb"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredComment(c.in), c.stored) << c.name;
}

// The private-use character becomes a real GBK character and is not counted. The emoji has no GBK
// form, so it is removed and chars_dropped goes up by one.
TEST(EcdictGbk, PrivateLuoIsReadAndWhatGbkLacksIsDroppedAndCounted) {
  ImportReport report;
  // 啰 written with ECDICT's private-use code, then an emoji.
  EXPECT_EQ(ToGbk(U8(u8"\uE7AB嗦x\U0001F600y"), report), std::string("啰嗦xy"));
  EXPECT_EQ(report.chars_dropped, 1u);
}

// A stardict table shaped like ECDICT's, with the rows the test needs.
class EcdictFixture : public ::testing::Test {
 protected:
  // One stardict row. Text fields may be null, which binds SQL NULL.
  struct Row {
    const char* word;
    const char* phonetic;
    const char* translation;
    const char* tag;
    // A negative collins or frq leaves that column NULL, as bnc's -1 does; oxford is always bound.
    int collins, oxford, frq;
    int bnc = -1;                    // -1: NULL
    const char* exchange = nullptr;  // null: NULL
  };

  // Creates ECDICT's full column set, even the columns the importer does not read. The word column
  // is NOCASE UNIQUE, so two rows differing only in case would make the insert fail the assertion.
  void WriteEcdict(const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ecdict_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE stardict (id INTEGER PRIMARY KEY, word VARCHAR(64) COLLATE"
                           " NOCASE NOT NULL UNIQUE, sw VARCHAR(64), phonetic VARCHAR(64),"
                           " definition TEXT, translation TEXT, pos VARCHAR(16), collins INTEGER"
                           " DEFAULT(0), oxford INTEGER DEFAULT(0), tag VARCHAR(64), bnc INTEGER,"
                           " frq INTEGER, exchange TEXT, detail TEXT, audio TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // ?1 fills both word and sw.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO stardict (word, sw, phonetic, translation, tag,"
                                 " collins, oxford, frq, bnc, exchange)"
                                 " VALUES (?1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    for (const Row& row : rows) {
      // Resetting and clearing before each row is needed: the parameters left unbound below must
      // be NULL, not the previous row's values.
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
      // SQLITE_STATIC is enough because every string outlives the step that copies it into the
      // table.
      sqlite3_bind_text(insert, 1, row.word, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, row.phonetic, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, row.translation, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, row.tag, -1, SQLITE_STATIC);
      if (row.collins >= 0) sqlite3_bind_int(insert, 5, row.collins);
      sqlite3_bind_int(insert, 6, row.oxford);
      if (row.frq >= 0) sqlite3_bind_int(insert, 7, row.frq);
      if (row.bnc >= 0) sqlite3_bind_int(insert, 8, row.bnc);
      sqlite3_bind_text(insert, 9, row.exchange, -1, SQLITE_STATIC);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << row.word;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  // Declared before ecdict_ and dict_, so it is built first; both paths are taken from it.
  test::TempDir dir_{"mkdict"};
  std::string ecdict_ = dir_.File("ecdict.sqlite");
  std::string dict_ = dir_.File("Vocabrix.dll");
};

// Of the 12 rows, three are left out: Abel has no tag, collins or frq; aby's frq of 30000 is too
// high; "give up" is a phrase. The remaining nine are numbered from 1 in alphabetical order
// regardless of case, so Abbey comes between abandon and abc.
TEST_F(EcdictFixture, BuildsTheWordSetInAlphabeticalOrderWithGbkTextAndPhoneticBytes) {
  WriteEcdict({
      {"zebra", U8(u8"'zi:brә"), U8(u8"n. 斑马"), "zk gk", 2, 0, 9000},
      {"Abel", "'eibl", U8(u8"n. 亚伯"), "", -1, 0, -1},  // in no list: left out
      {"abandon", U8(u8"ә'bændәn"), U8(u8"vt. 放弃\nn. 放任"), "gk cet4 cet6 ky toefl gre", 3, 1,
       2182},
      {"Abbey", U8(u8"'æbi"), U8(u8"n. 修道院"), "", 1, 0, 0},
      {"aby", nullptr, nullptr, nullptr, -1, 0, 30000},  // too rare
      {"give up", "", U8(u8"v. 放弃"), "cet4", 0, 0, 100},
      {"ache", "eik", U8(u8"[医] 疼痛\U0001F600"), "", -1, 0, 4000},
      {"abc", nullptr, nullptr, nullptr, 0, 1, 0},
      {"ABD", "", "abbr. x", "", 0, 0, 19000},
      {"invoice", U8(u8"'invɒis"), U8(u8"n. 发票\n[贸] y"), "ielts", 1, 0, 15708},
      {"that's", U8(u8"ðæts"), "", "", 0, 0, 5},
      {"cafe", U8(u8"kæ'fei\u00A0"), U8(u8"n. 咖啡馆"), "", 0, 0, 12000},
  });
  ImportReport report;
  std::string error;
  ASSERT_TRUE(BuildDictionary(ecdict_, dict_, report, error)) << error;

  // Each row reads id|word|phonetic|0|comment|bits. Phonetic letters outside ASCII appear as
  // single ASCII letters (ә as X, æ as C). Empty phonetic and comment fields stay empty, as for
  // abc.
  const std::vector<std::string> expected = {
      "1|abandon|X'bCndXn|0|" + std::string("vt.\\n放弃\\nn.\\n放任") + "|" +
          std::to_string(1 | 2 | 4 | 8 | 16 | 32 | 64 | 1024),
      "2|Abbey|'Cbi|0|" + std::string("n.\\n修道院") + "|1",
      "3|abc||0||1025",
      "4|ABD||0|abbr.\\nx|1",
      "5|ache|eik|0|" + std::string("[医] 疼痛") + "|257",
      "6|cafe|kC'fei|0|" + std::string("n.\\n咖啡馆") + "|1",
      "7|invoice|'invQis|0|" + std::string("n.\\n发票\\n[贸] y") + "|" +
          std::to_string(1 | 128 | 512),
      "8|that's|DCts|0||1",
      "9|zebra|'zi:brX|0|" + std::string("n.\\n斑马") + "|3",
  };
  EXPECT_EQ(test::QueryRows(dict_, "SELECT * FROM dict"), expected);

  // rows_read counts every source row, including the three excluded ones.
  EXPECT_EQ(report.rows_read, 12);
  EXPECT_EQ(report.words, 9);
  // per_category[k] counts the words with bit 1 << k. Index 0 is bit 1, so it equals the word
  // count.
  EXPECT_EQ(report.per_category[0], 9);
  EXPECT_EQ(report.per_category[1], 2);   // abandon, zebra
  EXPECT_EQ(report.per_category[8], 1);   // ache
  EXPECT_EQ(report.per_category[9], 1);   // invoice
  EXPECT_EQ(report.per_category[10], 2);  // abandon, abc
  EXPECT_EQ(report.chars_dropped, 1u);    // the emoji
  // Seven of the nine words have a phonetic; abc and ABD have none.
  EXPECT_EQ(report.transcriptions, 7);
  EXPECT_EQ(report.phonetic_dropped, 0u);  // the no-break space is no loss

  const std::string text = FormatReport(report);
  EXPECT_NE(text.find("words: 9 (of 12 ECDICT rows)"), std::string::npos) << text;
  // Category names are GBK, so the name is turned into UTF-8 before it is searched for in the
  // report text.
  EXPECT_NE(text.find("  1024 " + GbkToUtf8(Categories[10].name) + ": 2"), std::string::npos)
      << text;
}

// A single cet4 word is enough to create the whole schema.
TEST_F(EcdictFixture, TheDictionaryHasTheProgramsTablesAndIndexes) {
  WriteEcdict({{"abandon", "", "vt. x", "cet4", 0, 0, 0}});
  ImportReport report;
  std::string error;
  ASSERT_TRUE(BuildDictionary(ecdict_, dict_, report, error)) << error;
  // The prefix search is a range on d_word; it must use the index.
  const std::vector<std::string> plan = test::QueryRows(
      dict_, "EXPLAIN QUERY PLAN SELECT d_id FROM dict WHERE d_word >= 'ab' AND d_word < 'ab}'");
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_NE(plan[0].find("USING INDEX"), std::string::npos) << plan[0];
  // The system table starts with one row of zeros and an empty last column; voclib starts empty.
  EXPECT_EQ(test::QueryRows(dict_, "SELECT * FROM system"),
            std::vector<std::string>{"0|0|0|0|0|0|0|"});
  EXPECT_TRUE(test::QueryRows(dict_, "SELECT * FROM voclib").empty());
}

// Items are split at '/', and each is a kind letter, a colon and a form, trimmed. Items with an
// empty form, an unknown kind, no colon or no kind are skipped. A form equal to the word is
// skipped. The same kind and form pair is kept only once, but one form may appear under two kinds.
TEST(EcdictForms, TheExchangeFieldGivesTheFormsOfTheKindsKnown) {
  struct Case {
    const char* name;
    const char* word;
    const char* exchange;
    std::vector<std::pair<char, std::string>> forms;
  };
  const Case cases[] = {
      {"verb",
       "go",
       "p:went/d:gone/i:going/3:goes",
       {{'p', "went"}, {'d', "gone"}, {'i', "going"}, {'3', "goes"}}},
      {"plural and adjective", "good", "r:better/t:best", {{'r', "better"}, {'t', "best"}}},
      // 0 and 1 say what "went" is a form of; the lemma's own list gives the pair.
      {"a form's own lemma is left out", "went", "0:go/1:p", {}},
      {"the word itself is no form", "sheep", "s:sheep/p:x", {{'p', "x"}}},
      {"empty, unknown and malformed items",
       "w",
       "p:/z:zz/d/:x//i: going /3:w3",
       {{'i', "going"}, {'3', "w3"}}},
      {"the same pair once", "cut", "p:cut2/p:cut2/d:cut2", {{'p', "cut2"}, {'d', "cut2"}}},
      {"empty", "x", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<char, std::string>> forms;
    for (const ListedForm& listed : ListedForms(c.word, c.exchange)) {
      forms.emplace_back(listed.kind, listed.form);
    }
    EXPECT_EQ(forms, c.forms);
  }
}

// The d_id values are the new dictionary ids, not ECDICT's. The forms of "rare" are not stored
// because that word is not in the word set.
TEST_F(EcdictFixture, TheSearchTablesHoldTheWordsFormsAndFrequencies) {
  WriteEcdict({
      {"go", "", "v. x", "zk", 0, 1, 60, 50, "p:went/d:gone/i:going/3:goes"},
      {"went", "", "v. y", "", 0, 0, 300, 200, "0:go/1:p"},
      {"mouse", "", "n. z", "cet4", 0, 0, 3000, -1, U8(u8"s:mice/p:mous\U0001F600")},
      {"rare", "", "", "", 0, 0, 30000, 1, "r:rarer"},  // not in the word set
  });
  ImportReport report;
  std::string error;
  ASSERT_TRUE(BuildDictionary(ecdict_, dict_, report, error)) << error;
  EXPECT_EQ(test::QueryRows(dict_, "SELECT d_id, d_word FROM dict"),
            (std::vector<std::string>{"1|go", "2|mouse", "3|went"}));
  // "went" gives no forms of its own, so the only rows are go's four and mouse's one. "mous" plus
  // an emoji is not stored with the emoji removed; the whole form is counted in forms_dropped.
  EXPECT_EQ(
      test::QueryRows(dict_, "SELECT form, d_id, kind FROM word_forms ORDER BY rowid"),
      (std::vector<std::string>{"went|1|p", "gone|1|d", "going|1|i", "goes|1|3", "mice|2|s"}));
  // word_frequency rows are d_id|frq|bnc. Mouse's NULL bnc is stored as 0.
  EXPECT_EQ(test::QueryRows(dict_, "SELECT * FROM word_frequency"),
            (std::vector<std::string>{"1|60|50", "2|3000|0", "3|300|200"}));
  EXPECT_EQ(report.forms, 5);
  EXPECT_EQ(report.forms_dropped, 1) << "the emoji";
  EXPECT_NE(FormatReport(report).find("inflected forms stored: 5 (GBK cannot write: 1)"),
            std::string::npos);
  // A form is looked up by its text.
  const std::vector<std::string> plan =
      test::QueryRows(dict_, "EXPLAIN QUERY PLAN SELECT d_id FROM word_forms WHERE form = 'went'");
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_NE(plan[0].find("USING INDEX"), std::string::npos) << plan[0];
}

// Each line is a form followed by its bases. Every base other than the form itself makes one pair,
// in line order. Underscores become spaces. Tabs, carriage returns and blank lines are whitespace,
// and a line with no base gives nothing.
TEST(WordNetExceptions, EachBaseOfALineIsAPairOfAKindTheListTells) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> pairs;
  };
  const Case cases[] = {
      {"one pair a line", "went go\nmice mouse\n", {"went>go", "mice>mouse"}},
      {"every base of a line", "axes axis axe\n", {"axes>axis", "axes>axe"}},
      {"the form itself is no base", "after after\nis is be\n", {"is>be"}},
      {"underscores are spaces",
       "attorneys_general attorney_general\n",
       {"attorneys general>attorney general"}},
      {"a line without a base, blanks, no last line break", "lonely\n\n  \r\nwas\tbe ", {"was>be"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pairs;
    for (const ExceptionPair& pair : ExceptionPairs(c.text))
      pairs.push_back(pair.form + ">" + pair.base);
    EXPECT_EQ(pairs, c.pairs) << c.name;
  }

  struct KindCase {
    ExceptionPart part;
    const char* form;
    char kind;
  };
  // As the cases show, a noun form gets 's'. The other lists choose by the form: i for -ing, r for
  // -er, t for -est, and f for other verb forms such as "were" and "bitten".
  const KindCase kinds[] = {
      {ExceptionPart::kNoun, "mice", 's'},      {ExceptionPart::kNoun, "feet", 's'},
      {ExceptionPart::kVerb, "abetting", 'i'},  {ExceptionPart::kVerb, "were", 'f'},
      {ExceptionPart::kVerb, "bitten", 'f'},    {ExceptionPart::kAdjective, "better", 'r'},
      {ExceptionPart::kAdjective, "best", 't'}, {ExceptionPart::kAdjective, "halfways", 'f'},
      {ExceptionPart::kAdverb, "hardest", 't'}, {ExceptionPart::kAdverb, "farther", 'r'},
  };
  for (const KindCase& c : kinds) EXPECT_EQ(ExceptionKind(c.part, c.form), c.kind) << c.form;
}

// WordNet's four exception lists in a folder of the test's own.
class WordNetFixture : public EcdictFixture {
 protected:
  // A null text writes no file, so that list is missing from the folder. The array order must
  // match ExceptionPart, because the index is cast to it.
  void WriteLists(const char* noun, const char* verb, const char* adj, const char* adv) {
    const char* texts[] = {noun, verb, adj, adv};
    for (int i = 0; i < kExceptionParts; ++i) {
      if (texts[i] != nullptr) {
        test::WriteFileBytes(wordnet_ + "/" + ExceptionFileName(static_cast<ExceptionPart>(i)),
                             texts[i]);
      }
    }
  }
  std::string wordnet_ = dir_.path();
};

// The WordNet rows are added after all of ECDICT's, in list order: noun, verb, adj, adv. A pair
// counts as having a headword base only when the base matches a word exactly; "elf" does not match
// "ELF".
TEST_F(WordNetFixture, IrregularFormsEcdictLacksAreMergedWhereTheBaseIsAWord) {
  WriteEcdict({
      {"am", "", "abbr. x", "gk", 0, 0, 1192, -1, "s:ams"},
      {"be", "", "v. x", "zk", 0, 1, 2, 2, "p:was/3:is/d:been/i:being"},
      {"blue", "", "adj. x", "zk", 0, 0, 500, 500, "r:bluer/t:bluest"},
      {"ELF", "", "abbr. x", "", 1, 0, 0},
      {"go", "", "v. x", "zk", 0, 1, 35, 44, "p:went/d:gone/i:going/3:goes"},
      {"good", "", "adj. x", "zk", 0, 1, 110, 73, "r:better/t:best"},
      {"mouse", "", "n. x", "cet4", 0, 0, 3305, 2845, "s:mice"},
      {"well", "", "adv. x", "zk", 0, 1, 100, 84, ""},
  });
  WriteLists("mice mouse\nelves elf\nteeth tooth\n",
             "am be\nwas be\nwere be\nwent go\nabetting abet\n",
             "bluer blue\nbetter good well\nbest good well\nhalfways halfway\n",
             "better well\nbest well\n");
  ImportReport report;
  std::string error;
  ASSERT_TRUE(BuildDictionary(ecdict_, dict_, report, error, wordnet_)) << error;
  EXPECT_EQ(test::QueryRows(dict_, "SELECT d_id, d_word FROM dict"),
            (std::vector<std::string>{"1|am", "2|be", "3|blue", "4|ELF", "5|go", "6|good",
                                      "7|mouse", "8|well"}));
  EXPECT_EQ(
      test::QueryRows(dict_, "SELECT form, d_id, kind FROM word_forms ORDER BY rowid"),
      (std::vector<std::string>{
          // ECDICT's, as before
          "ams|1|s", "was|2|p", "is|2|3", "been|2|d", "being|2|i", "bluer|3|r", "bluest|3|t",
          "went|5|p", "gone|5|d", "going|5|i", "goes|5|3", "better|6|r", "best|6|t", "mice|7|s",
          // then WordNet's that ECDICT lacks; "am" is a word itself and keeps its own row
          "am|2|f", "were|2|f", "better|8|r", "best|8|t"}));

  // There are 3 noun pairs, and only mouse is a word. ECDICT already lists mice, so none are
  // added.
  const ExceptionFigures& noun = report.exceptions[0];
  EXPECT_EQ((std::vector<int>{noun.pairs, noun.headword_base, noun.ecdict_had, noun.added}),
            (std::vector<int>{3, 1, 1, 0}))
      << "elves is no form of ELF, tooth is no word";
  // Of 5 verb pairs, abet is not a word. was and went are already in ECDICT, which leaves am and
  // were to be added as kind f of be.
  const ExceptionFigures& verb = report.exceptions[1];
  EXPECT_EQ((std::vector<int>{verb.pairs, verb.headword_base, verb.ecdict_had, verb.added}),
            (std::vector<int>{5, 4, 2, 2}));
  // Of 6 pairs, halfway is not a word. bluer and good's better and best are already there, which
  // leaves better and best as forms of well.
  const ExceptionFigures& adj = report.exceptions[2];
  EXPECT_EQ((std::vector<int>{adj.pairs, adj.headword_base, adj.ecdict_had, adj.added}),
            (std::vector<int>{6, 5, 3, 2}));
  // The adverb pairs are the same as the adjective list's well pairs, already added there, so both
  // count as repeated and none are added.
  const ExceptionFigures& adv = report.exceptions[3];
  EXPECT_EQ(
      (std::vector<int>{adv.pairs, adv.headword_base, adv.ecdict_had, adv.repeated, adv.added}),
      (std::vector<int>{2, 2, 0, 2, 0}))
      << "the adjective list gave them already";
  const std::string text = FormatReport(report);
  EXPECT_NE(text.find("verb.exc: 5 pairs, 4 with a word of the dictionary as base: 2 ECDICT lists, "
                      "2 added\n"),
            std::string::npos)
      << text;
}

// The adverb list is missing. The run must fail with the missing file's name in the error, and the
// old output file must be left byte for byte unchanged.
TEST_F(WordNetFixture, AListThatCannotBeReadStopsTheRunBeforeAnythingIsWritten) {
  WriteEcdict({{"be", "", "v. x", "zk", 0, 1, 2, 2, "p:was"}});
  WriteLists("mice mouse\n", "were be\n", "better good\n", nullptr);
  test::WriteFileBytes(dict_, "the dictionary before");
  ImportReport report;
  std::string error;
  EXPECT_FALSE(BuildDictionary(ecdict_, dict_, report, error, wordnet_));
  EXPECT_NE(error.find("adv.exc"), std::string::npos) << error;
  EXPECT_EQ(test::ReadFileBytes(dict_), "the dictionary before");

  // Without the lists, ECDICT's forms alone, as before.
  ASSERT_TRUE(BuildDictionary(ecdict_, dict_, report, error)) << error;
  EXPECT_EQ(test::QueryRows(dict_, "SELECT form, d_id, kind FROM word_forms"),
            std::vector<std::string>{"was|1|p"});
  EXPECT_EQ(FormatReport(report).find("WordNet"), std::string::npos);
}

// No WriteEcdict call, so ecdict.sqlite does not exist.
TEST_F(EcdictFixture, AMissingSourceIsReported) {
  ImportReport report;
  std::string error;
  EXPECT_FALSE(BuildDictionary(ecdict_, dict_, report, error));
  EXPECT_NE(error.find("ecdict.sqlite"), std::string::npos) << error;
}

}  // namespace
}  // namespace vocabrix::mkdict
