// A word's FSRS card in Anki's columns and its reviews in Anki's revlog: each state's type,
// queue and due date, the memory state, the steps left, and revlog ids made unique.
#include "anki/AnkiSchedule.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "anki/AnkiCollection.h"
#include "review/Replay.h"

namespace vocabrix::anki {
namespace {

using review::Card;
using review::CardState;
using review::Rating;
using review::ReviewEntry;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kCrt = 1699934400;  // 2023-11-14 04:00 UTC; the tests run with TZ=UTC
const review::ScheduleParameters kParameters;

TEST(AnkiScheduleTest, EachStateGetsAnkisTypeQueueAndDue) {
  struct Case {
    CardState state;
    int step;
    std::int64_t due;
    int type, queue;
    std::int64_t anki_due;
    int left;
  };
  const Case cases[] = {
      // Review cards count days from day 0 (which starts at crt); a due time before 4 a.m.
      // belongs to the day before, as in Anki.
      {CardState::Review, 0, kCrt + 3 * kDay + 3600, 2, 2, 3, 0},
      {CardState::Review, 0, kCrt + 3 * kDay - 1, 2, 2, 2, 0},
      {CardState::Review, 0, kCrt - 2 * kDay, 2, 2, -2, 0},  // overdue
      // (Re)learning cards are due at a time, in seconds; `left` counts the steps to go.
      {CardState::Learning, 0, kCrt + 60, 1, 1, kCrt + 60, 2002},
      {CardState::Learning, 1, kCrt + 600, 1, 1, kCrt + 600, 1001},
      {CardState::Relearning, 0, kCrt + 600, 3, 1, kCrt + 600, 1001},
  };
  for (const Case& c : cases) {
    Card card;
    card.state = c.state;
    card.step = c.step;
    card.due = c.due;
    card.stability = 12.34567;
    card.difficulty = 5.5;
    card.scheduled_days = 9;
    card.reps = 4;
    card.lapses = 1;
    const CardSchedule s = ScheduleOf(card, 7, CollectionDays(kCrt), kParameters);
    SCOPED_TRACE(static_cast<int>(c.state));
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.queue, c.queue);
    EXPECT_EQ(s.due, c.anki_due);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.reps, 4);
    EXPECT_EQ(s.lapses, 1);
    EXPECT_EQ(s.data, "{\"s\":12.3457,\"d\":5.5000}");
  }
}

TEST(AnkiScheduleTest, IntervalsAndEaseOfReviewAndRelearningCards) {
  Card review;
  review.state = CardState::Review;
  review.scheduled_days = 0;  // a same-day review still has an interval of a day in Anki
  review.stability = 30.4;
  EXPECT_EQ(ScheduleOf(review, 1, CollectionDays(kCrt), kParameters).ivl, 1);
  review.scheduled_days = 21;
  EXPECT_EQ(ScheduleOf(review, 1, CollectionDays(kCrt), kParameters).ivl, 21);
  EXPECT_EQ(ScheduleOf(review, 1, CollectionDays(kCrt), kParameters).factor, kStartingEase);
  review.state = CardState::Relearning;
  EXPECT_EQ(ScheduleOf(review, 1, CollectionDays(kCrt), kParameters).ivl,
            30);  // what it will have once relearned
}

TEST(AnkiScheduleTest, ANewCardIsDueInItsPositionWithoutMemoryState) {
  const CardSchedule s = ScheduleOf(Card(), 42, CollectionDays(kCrt), kParameters);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.queue, 0);
  EXPECT_EQ(s.due, 42);
  EXPECT_EQ(s.ivl, 0);
  EXPECT_EQ(s.factor, 0);
  EXPECT_EQ(s.data, "");
}

TEST(AnkiScheduleTest, DifficultyTravelsAsAnkisFsrsFactor) {
  EXPECT_EQ(DifficultyFactor(1), 100);
  EXPECT_EQ(DifficultyFactor(10), 1100);
  EXPECT_EQ(DifficultyFactor(5.5), 600);
  EXPECT_EQ(DifficultyFactor(0), 100);  // out of range is held to the range
}

TEST(AnkiScheduleTest, RevlogRowsFollowTheCardThroughItsStates) {
  const std::int64_t t = kCrt + 3600;
  // The rows of the reviews as the log's replay gives them, card ids 100 a word.
  struct Rows final : review::ReplayVisitor {
    RevlogBuilder builder{3};
    void Reviewed(const ReviewEntry& entry, const Card& before, const Card& after) override {
      builder.Add(entry, before, after, 100 * entry.position);
    }
    void Skipped(const ReviewEntry&) override {}
  } visitor;
  review::LogReplay replay(3, review::Scheduler());
  // Word 2: Good, Good (graduates), then Again a week later (a lapse), in log order; word 1
  // rated in the same second as word 2's first review; a record of no word of the archive.
  for (const ReviewEntry& entry :
       {ReviewEntry{2, t, Rating::Good}, ReviewEntry{1, t, Rating::Again},
        ReviewEntry{2, t + 600, Rating::Good}, ReviewEntry{9, t + 700, Rating::Good},
        ReviewEntry{2, t + 8 * kDay, Rating::Again}}) {
    replay.Replay(entry, visitor);
  }
  const std::vector<RevlogRow>& rows = visitor.builder.rows();
  ASSERT_EQ(rows.size(), 4u);

  EXPECT_EQ(rows[0].id, t * 1000);
  EXPECT_EQ(rows[1].id, t * 1000 + 1);  // made unique
  EXPECT_EQ(rows[2].id, (t + 600) * 1000);
  EXPECT_EQ(rows[3].id, (t + 8 * kDay) * 1000);

  EXPECT_EQ(rows[0].card_id, 200);
  EXPECT_EQ(rows[1].card_id, 100);
  EXPECT_EQ(rows[1].ease, 1);
  EXPECT_EQ(rows[3].ease, 1);
  // Type is the state before: new and learning count as learning, then review.
  EXPECT_EQ(rows[0].type, 0);
  EXPECT_EQ(rows[2].type, 0);
  EXPECT_EQ(rows[3].type, 1);
  // Learning intervals in negative seconds (10 minutes, the second step), review ones in days;
  // lastIvl is the interval the word's review before gave.
  EXPECT_EQ(rows[0].ivl, -600);
  EXPECT_EQ(rows[0].last_ivl, 0);
  EXPECT_GT(rows[2].ivl, 0);
  EXPECT_EQ(rows[2].last_ivl, -600);
  EXPECT_EQ(rows[3].ivl, -600);  // relearning step
  EXPECT_EQ(rows[3].last_ivl, rows[2].ivl);
  for (const RevlogRow& row : rows) {
    EXPECT_GE(row.factor, 100);
    EXPECT_LE(row.factor, 1100);
  }
}

// The deck options are written from the schedule's parameters, and a learning card's steps left
// are counted from the same steps: Anki then has the steps the cards were scheduled by. The
// defaults give the options every package had before, byte for byte.
TEST(AnkiScheduleTest, TheDeckOptionsAndTheStepsLeftFollowTheScheduleParameters) {
  struct Case {
    const char* name;
    review::ScheduleParameters parameters;
    const char* options;  // the deck options, dconf
    int left;             // of a card at its first learning step
  };
  review::ScheduleParameters other;
  other.learning_steps = {1, 5.5, 30};
  other.relearning_steps = {10, 60};
  other.maximum_interval = 365;
  other.desired_retention = 0.85;
  other.new_per_day = 35;
  const Case cases[] = {
      {"the defaults",
       {},
       "{\"1\":{\"id\":1,\"mod\":0,\"name\":\"Default\",\"usn\":0,\"maxTaken\":60,"
       "\"autoplay\":true,\"timer\":0,\"replayq\":true,\"dyn\":false,"
       "\"new\":{\"bury\":false,\"delays\":[1.0,10.0],\"initialFactor\":2500,"
       "\"ints\":[1,4,0],\"order\":1,\"perDay\":20},"
       "\"rev\":{\"bury\":false,\"ease4\":1.3,\"ivlFct\":1.0,\"maxIvl\":36500,"
       "\"perDay\":200,\"hardFactor\":1.2},"
       "\"lapse\":{\"delays\":[10.0],\"leechAction\":1,\"leechFails\":8,\"minInt\":1,"
       "\"mult\":0.0},\"desiredRetention\":0.9}}",
       2002},
      {"three learning steps, two relearning steps", other,
       "{\"1\":{\"id\":1,\"mod\":0,\"name\":\"Default\",\"usn\":0,\"maxTaken\":60,"
       "\"autoplay\":true,\"timer\":0,\"replayq\":true,\"dyn\":false,"
       "\"new\":{\"bury\":false,\"delays\":[1.0,5.5,30.0],\"initialFactor\":2500,"
       "\"ints\":[1,4,0],\"order\":1,\"perDay\":35},"
       "\"rev\":{\"bury\":false,\"ease4\":1.3,\"ivlFct\":1.0,\"maxIvl\":365,"
       "\"perDay\":200,\"hardFactor\":1.2},"
       "\"lapse\":{\"delays\":[10.0,60.0],\"leechAction\":1,\"leechFails\":8,\"minInt\":1,"
       "\"mult\":0.0},\"desiredRetention\":0.85}}",
       3003},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const review::Card learning = review::Scheduler(c.parameters).Next(Card(), kCrt, Rating::Again);
    Collection collection;
    collection.crt = kCrt;
    collection.now_ms = kCrt * 1000;
    collection.deck_id = collection.now_ms;
    collection.deck_name = "deck";
    collection.parameters = c.parameters;
    NoteRow note;
    note.id = 1;
    note.guid = "g";
    collection.notes.push_back(note);
    collection.cards.push_back(
        {2, 1, 0, ScheduleOf(learning, 1, CollectionDays(kCrt), c.parameters)});
    std::string bytes;
    ASSERT_TRUE(WriteCollection(collection, bytes));
    const std::string db = dir.File("collection.anki2");
    test::WriteFileBytes(db, bytes);
    EXPECT_EQ(test::QueryRows(db, "SELECT dconf FROM col"), std::vector<std::string>{c.options});
    EXPECT_EQ(test::QueryRows(db, "SELECT left FROM cards"),
              std::vector<std::string>{std::to_string(c.left)});
  }
}

}  // namespace
}  // namespace vocabrix::anki
