// Damaged dictionaries, from a missing file to numbers out of every range: what start-up tells
// the learner, and what the word queries, the speaker and the word library's markup make of
// each. Every dictionary is made by the test (two frozen ones are in tests/fixtures/damaged).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "DictionaryFixture.h"
#include "SoundSupport.h"
#include "library/WordQueries.h"
#include "library/view/WordLibMarkup.h"
#include "program/DictApp.h"
#include "program/Speak.h"

namespace vocabrix {
namespace {

// The dictionary every damaged one starts from: three words in two categories, the first one
// spoken from byte 16 of the voice file.
constexpr std::int64_t kToneAt = 16;
const std::vector<DictWord> kWords = {
    {1, "abandon", "XPbCndXn", 1, "vt.\\n放弃, 抛弃", 1 | 2},
    {2, "ability", "XPbIlXtI", 0, "n.\\n能力, 才能", 1 | 2},
    {3, "able", "PeIbl", 0, "adj.\\n能够的", 1 | 4},
};

test::DictionaryContents Contents(std::string extra_sql = {}) {
  std::int64_t tone = static_cast<std::int64_t>(test::ToneBytes(test::kToneMpeg1).size());
  return {kWords, {{1, kToneAt, tone}}, std::move(extra_sql)};
}

// Runs `sql` on a finished dictionary, for damage that the writer's own indexes would refuse.
::testing::AssertionResult Alter(const std::string& path, const std::string& sql) {
  DictWriter writer;
  if (!writer.Open(path) || !writer.Execute(sql + ";COMMIT;")) {
    return ::testing::AssertionFailure() << writer.error();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WriteAltered(const std::string& path, const std::string& sql) {
  ::testing::AssertionResult written = test::WriteDictionary(path, Contents());
  return written ? Alter(path, sql) : written;
}

using Maker = std::function<::testing::AssertionResult(const std::string& path)>;

Maker Bytes(std::string bytes) {
  return [bytes](const std::string& path) {
    test::WriteFileBytes(path, bytes);
    return ::testing::AssertionSuccess();
  };
}
Maker Frozen(const char* name) {
  return Bytes(test::ReadFileBytes(test::FixturePath(std::string("damaged/") + name)));
}
Maker Written(std::string extra_sql) {
  return [extra_sql](const std::string& path) {
    return test::WriteDictionary(path, Contents(extra_sql));
  };
}
Maker Altered(std::string sql) {
  return [sql](const std::string& path) { return WriteAltered(path, sql); };
}

// What the queries give: nullopt for a failing query, else the number of rows (or the count).
struct Expected {
  bool opens = true;
  std::optional<int> count{};           // CountWordsChecked, all words
  std::optional<std::size_t> page{};    // FetchPage, all words, page 0
  std::optional<std::size_t> prefix{};  // FetchSearch "ab": by English prefix
  std::optional<std::size_t> piece{};   // FetchSearch "能": by a piece of the explanation
  bool details = false;                 // FetchDetails of word 1
  SpeakOutcome speak = SpeakOutcome::kNoRecording;  // speaking word 1
};

constexpr Expected kNothing = {.opens = false};
constexpr Expected kIntact = {.count = 3,
                              .page = 3,
                              .prefix = 3,
                              .piece = 2,
                              .details = true,
                              .speak = SpeakOutcome::kPlaying};

struct Case {
  const char* name;
  Maker make;  // null: no file at all
  Expected expected;
  // Checks of what this damage alone can break.
  std::function<void(const DictConnection& db)> also{};
};

WordRow PageRow(const DictConnection& db, std::size_t index) {
  std::vector<WordRow> rows;
  FetchPage(db, 0, 0, rows);
  return index < rows.size() ? rows[index] : WordRow{};
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"intact_for_comparison", Written(""), kIntact},
      {"missing_file", nullptr, kNothing},
      {"empty_file", Bytes(""), kNothing},
      {"folder_in_its_place",
       [](const std::string& path) {
         return ::testing::AssertionResult(std::filesystem::create_directory(path));
       },
       kNothing},
      {"random_bytes", Bytes(test::RandomBytes(8192, 936)), kNothing},
      {"database_magic_then_random_bytes",
       Bytes(std::string("SQLite format 3", 16) + test::RandomBytes(8176, 3)), kNothing},
      // The sample dictionary cut inside its word table's page: its schema names pages that
      // are not there.
      {"truncated_copy", Frozen("truncated.dll"), kNothing},
      // The sample dictionary with its word table's page zeroed: only what the indexes or the
      // other tables answer still works.
      {"word_table_page_zeroed", Frozen("spoiled-page.dll"), {}},
      {"table_dict_missing", Altered("DROP TABLE dict"), {.speak = SpeakOutcome::kPlaying}},
      {"table_voclib_missing",
       Altered("DROP TABLE voclib"),
       {.count = 3, .page = 3, .prefix = 3, .piece = 2, .details = true}},
      {"table_system_missing", Altered("DROP TABLE system"), kIntact},
      {"column_d_comment_missing",
       Written("ALTER TABLE dict DROP COLUMN d_comment"),
       {.count = 3, .speak = SpeakOutcome::kPlaying}},
      {"column_d_class_missing",
       Written("ALTER TABLE dict DROP COLUMN d_class"),
       {.page = 3, .prefix = 3, .piece = 2, .details = true, .speak = SpeakOutcome::kPlaying}},
      {"column_voice_len_missing",
       Written("ALTER TABLE voclib DROP COLUMN voice_len"),
       {.count = 3, .page = 3, .prefix = 3, .piece = 2, .details = true}},
      {"nulls_everywhere",
       Written("UPDATE dict SET d_id = NULL, d_word = NULL, d_symbol = NULL, d_voice = NULL,"
               " d_comment = NULL, d_class = NULL;"
               "UPDATE voclib SET d_id = NULL, voice_idx = NULL, voice_len = NULL;"
               "UPDATE system SET autostart = NULL, minifile = NULL;"),
       {.count = 0, .page = 3, .prefix = 0, .piece = 0},
       [](const DictConnection& db) {
         WordRow row = PageRow(db, 0);
         EXPECT_EQ(row.d_id, 0);
         EXPECT_STREQ(row.d_word, "");
         EXPECT_STREQ(row.d_comment, "");
         EXPECT_EQ(DetailsMarkup(db, 0), "<table align='left' valign='top'></table>");
       }},
      {"texts_longer_than_their_fields",
       Written("UPDATE dict SET d_word = 'ab' || hex(zeroblob(60)), d_symbol = hex(zeroblob(60)),"
               " d_comment = 'n.\\n' || replace(hex(zeroblob(300)), '00', '能') WHERE d_id = 1"),
       {.count = 3,
        .page = 3,
        .prefix = 3,
        .piece = 3,
        .details = true,
        .speak = SpeakOutcome::kPlaying},
       [](const DictConnection& db) {
         WordRow row = PageRow(db, 0);
         EXPECT_EQ(std::strlen(row.d_word), sizeof row.d_word - 1);
         EXPECT_EQ(std::strlen(row.d_symbol), sizeof row.d_symbol - 1);
         EXPECT_EQ(std::strlen(row.d_comment), sizeof row.d_comment - 1);
         WordDetails details;
         ASSERT_TRUE(FetchDetails(db, 1, details));
         // 'n.\n' and 251 bytes of two-byte characters would end in half of one: it is left out.
         EXPECT_EQ(std::strlen(details.d_comment), sizeof details.d_comment - 2);
         EXPECT_TRUE(std::string_view(details.d_comment).ends_with("能"));
         EXPECT_NE(DetailsMarkup(db, 1).find(details.d_word), std::string::npos);
       }},
      // Bytes that are no GBK: 0x80 and 0xFF, a lead byte before a blank, a lead byte as the
      // last byte, UTF-8 text. (The English prefix search ends its range at "ab}", below any
      // byte from 0x80 up: "ab" followed by such a byte is no English prefix match.)
      {"bytes_that_are_not_gbk",
       Written("UPDATE dict SET d_word = 'ab' || X'80FF81', d_symbol = X'FF81',"
               " d_comment = X'8120FF80' || '能' || X'E883BDE58A9B81' WHERE d_id = 1"),
       {.count = 3,
        .page = 3,
        .prefix = 2,
        .piece = 3,
        .details = true,
        .speak = SpeakOutcome::kPlaying},
       [](const DictConnection& db) {
         EXPECT_EQ(std::string(PageRow(db, 0).d_word), "ab\x80\xff\x81");
         std::vector<WordRow> rows;
         // Search texts that end in a lead byte or hold no GBK either.
         for (const char* text : {"\x81", "\xff", "\x80", "ab\x81", "\xe8\x83\xbd"}) {
           SCOPED_TRACE(text);
           EXPECT_TRUE(FetchSearch(db, text, 0, rows));
         }
         EXPECT_NE(DetailsMarkup(db, 1).find("ab\x80\xff\x81"), std::string::npos);
       }},
      {"texts_and_blobs_in_number_columns",
       Written("UPDATE dict SET d_id = 'one', d_voice = X'01', d_class = 'all' WHERE d_id = 1;"
               "UPDATE voclib SET voice_idx = 'sixteen', voice_len = X'10'"),
       {.count = 2, .page = 3, .prefix = 3, .piece = 2},
       [](const DictConnection& db) {
         EXPECT_EQ(PageRow(db, 0).d_id, 0);
         EXPECT_EQ(PageRow(db, 0).d_voice, 0);
       }},
      // -4294967295 is 1 once cut to 32 bits: it must not become word 1.
      {"negative_numbers",
       Written("UPDATE dict SET d_id = -4294967295, d_voice = -1, d_class = -1 WHERE d_id = 1;"
               "UPDATE dict SET d_id = -2, d_voice = -4294967295 WHERE d_id = 2;"
               "UPDATE voclib SET voice_idx = -16, voice_len = -1"),
       {.count = 3, .page = 3, .prefix = 3, .piece = 2},
       [](const DictConnection& db) {
         EXPECT_NE(PageRow(db, 0).d_id, 1);
         EXPECT_EQ(PageRow(db, 1).d_id, -2);
         EXPECT_NE(PageRow(db, 1).d_voice, 1);
         // d_class -1 has every category's bit.
         EXPECT_EQ(CountWords(db, 10), 1);
         // A negative id shows the placeholder, never another word.
         EXPECT_EQ(DetailsMarkup(db, PageRow(db, 0).d_id).find("ability"), std::string::npos);
       }},
      // 4294967297 is 1 once cut to 32 bits, and 4294967312 is 16, where word 1's recording
      // starts.
      {"huge_numbers",
       Written("INSERT INTO dict VALUES (4294967297, 'abyss', 'h', 4294967297, 'n.\\n深渊',"
               " 9223372036854775807);"
               "UPDATE dict SET d_voice = 4294967297 WHERE d_id = 2;"
               "UPDATE voclib SET voice_idx = 4294967312, voice_len = 4294967396"),
       {.count = 4,
        .page = 4,
        .prefix = 4,
        .piece = 2,
        .details = true,
        .speak = SpeakOutcome::kUnreadable},
       [](const DictConnection& db) {
         const WordRow huge = PageRow(db, 3);
         EXPECT_STREQ(huge.d_word, "abyss");
         EXPECT_NE(huge.d_id, 1);
         EXPECT_NE(huge.d_voice, 1);
         EXPECT_NE(PageRow(db, 1).d_voice, 1);
         EXPECT_EQ(DetailsMarkup(db, huge.d_id).find("abandon"), std::string::npos);
       }},
  };
  return cases;
}

class DamagedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The voice file is whole: whatever fails to speak fails in the dictionary.
    test::WriteFileBytes(program_.File(kVoiceFileName),
                         std::string(kToneAt, 'x') + test::ToneBytes(test::kToneMpeg1));
  }
  std::string ProgramDirText() const { return program_.path() + "/"; }

  test::TempDir locks_{"locks"};
  test::TempDir program_{"program"};
  test::MessageRecorder messages_;
};

// The queries on `db` (open or not) against what the case expects.
void CheckQueries(const DictConnection& db, const Expected& expected,
                  const std::string& program_dir) {
  EXPECT_EQ(CountWordsChecked(db, 0), expected.count);
  std::vector<WordRow> rows;
  auto rows_or_failure = [&rows](bool ok) {
    return ok ? std::optional<std::size_t>(rows.size()) : std::nullopt;
  };
  EXPECT_EQ(rows_or_failure(FetchPage(db, 0, 0, rows)), expected.page) << "page";
  EXPECT_EQ(rows_or_failure(FetchSearch(db, "ab", 0, rows)), expected.prefix) << "prefix";
  EXPECT_EQ(rows_or_failure(FetchSearch(db, "能", 0, rows)), expected.piece) << "piece";
  WordDetails details;
  EXPECT_EQ(FetchDetails(db, 1, details), expected.details);
  if (!expected.details) {
    EXPECT_STREQ(details.d_word, "");
  }

  // The view's paging stops on a count of 0 or a failed count, and otherwise shows page 0.
  PageState state;
  PageResult shown = ShowPage(db, state);
  EXPECT_EQ(shown.stopped, expected.count.value_or(0) <= 0);
  for (int category = 1; category < kCategoryCount; ++category) {
    FetchPage(db, category, 0, rows);
    FetchSearch(db, "a", category, rows);
  }

  // The details panel: the placeholder for no word; the empty table for a word it cannot read.
  const std::string empty_table = "<table align='left' valign='top'></table>";
  EXPECT_NE(DetailsMarkup(db, -1).find(kDetailsPlaceholder), std::string::npos);
  const std::string markup = DetailsMarkup(db, 1);
  EXPECT_EQ(markup == empty_table, !expected.details) << markup;
  for (const WordRow& row : shown.rows) DetailsMarkup(db, row.d_id);

  test::MessageRecorder messages;
  CVoicePlayer player({.driver = "test", .device = {}});
  EXPECT_EQ(SpeakWord(player, db, program_dir, 1), expected.speak);
  player.WaitUntilIdle();
  EXPECT_TRUE(messages.messages().empty()) << "the voice file is there";
}

TEST_F(DamagedDictionary, StartUpAndEveryQueryFailQuietlyOrGiveWhatTheFileHolds) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = program_.File(kDictionaryFileName);
    std::filesystem::remove_all(path);
    if (c.make) {
      ASSERT_TRUE(c.make(path));
    }

    // Start-up: the learner is told only when the dictionary cannot be opened.
    messages_.clear();
    int runs = 0;
    SystemSettings settings;
    {
      CDictApp app({.lock_dir = locks_.path(),
                    .exe_path = program_.File("vocabrix"),
                    .run_main_window =
                        [&](CDictApp& running) {
                          ++runs;
                          settings = running.settings();
                        },
                    .activate_running_instance = {}});
      app.InitInstance();
      EXPECT_EQ(app.ExitInstance(), c.expected.opens ? 0 : 1);
    }
    EXPECT_EQ(runs, c.expected.opens ? 1 : 0);
    if (c.expected.opens) {
      EXPECT_TRUE(messages_.messages().empty());
      EXPECT_EQ(settings.autostart, 0);
    } else {
      ASSERT_EQ(messages_.messages().size(), 1u);
      EXPECT_EQ(messages_.messages()[0].text, kDamagedDictionaryText);
    }
    EXPECT_EQ(test::FileExists(path), c.make != nullptr) << "start-up creates no dictionary";

    // The queries, on the connection as opening left it (a handle may stay after a failure).
    DictConnection db;
    EXPECT_EQ(OpenDictionary(db, path), c.expected.opens);
    CheckQueries(db, c.expected, ProgramDirText());
    if (c.also) c.also(db);
    CloseDictionary(db);
    EXPECT_EQ(test::FileExists(path), c.make != nullptr);
  }
}

}  // namespace
}  // namespace vocabrix
