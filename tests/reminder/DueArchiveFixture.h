// The fixture of the tests that count due words: the archive store's fixture (a dictionary of
// eight words and a study folder made by each test) with archives made under a theme and words
// rated through a real review session, so that their logs say what is due.
#pragma once

#include <cstdint>

#include "ArchiveStoreFixture.h"
#include "review/ReviewSession.h"

namespace vocabrix::test {

class DueArchiveFixture : public ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    WriteWords(8);
  }
  ArchiveEntry Make(const char* theme) {
    ArchiveEntry entry;
    EXPECT_TRUE(store_.CreateArchive(theme, 4, ArchiveOrder::Alphabetical, entry));
    return entry;
  }
  // Rates the words at `first` to `last` with `rating` at `at`; Good a month ago leaves them due.
  void Rate(const ArchiveEntry& entry, int first, int last,
            review::Rating rating = review::Rating::Good, std::int64_t at = kNow - 30 * 86400) {
    StudyArchive archive;
    ASSERT_TRUE(store_.OpenArchive(archive, entry.index_path));
    review::ReviewSession session(store_);
    ASSERT_TRUE(session.Open(archive));
    for (int position = first; position <= last; ++position) {
      ASSERT_TRUE(session.Rate(position, rating, at));
    }
  }

  CArchiveStore store_ = Store();
};

}  // namespace vocabrix::test
