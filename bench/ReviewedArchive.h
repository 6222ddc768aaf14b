// The largest archive with a long review log, shared by the review's benchmarks: 7,504 words (the
// size of the real dictionary's largest exam category) with 20 reviews each in its log, 150,080
// records.
#pragma once

#include <fstream>
#include <random>
#include <string>

#include "BenchDictionary.h"
#include "review/ReviewLog.h"
#include "study/ArchiveStore.h"

namespace vocabrix::bench {

inline constexpr int kWords = 7504;
inline constexpr int kReviewsPerWord = 20;
inline constexpr std::int64_t kStart = 1700000000;
inline constexpr std::int64_t kDay = 86400;

// An archive of kWords words with a log of `reviews_per_word` reviews of each: every word is
// reviewed once in each round, rounds three days apart, with seeded random ratings. The log is
// written a round at a time, so that making a long one takes little memory.
struct ReviewedArchive {
  BenchDictionary dict{kWords};
  CArchiveStore store{dict.db(), dict.program_dir()};
  ArchiveEntry entry;
  StudyArchive archive;
  int reviews_per_word;
  std::int64_t now;

  explicit ReviewedArchive(int reviews = kReviewsPerWord)
      : reviews_per_word(reviews), now(kStart + reviews * 3 * kDay) {
    store.CreateArchive("bench", 0, ArchiveOrder::Alphabetical, entry);
    store.OpenArchive(archive, entry.index_path);
    std::mt19937 rng(7);
    std::ofstream out(CArchiveStore::ReviewLogPath(entry.index_path), std::ios::binary);
    std::string log;
    log.reserve(static_cast<std::size_t>(kWords) * review::kReviewRecordSize);
    for (int round = 0; round < reviews_per_word; ++round) {
      log.clear();
      for (int position = 1; position <= kWords; ++position) {
        const review::ReviewEntry e{
            position, kStart + round * 3 * kDay + position,
            static_cast<review::Rating>(rng() % 10 < 2 ? 1 : rng() % 3 + 2)};
        unsigned char bytes[review::kReviewRecordSize];
        review::EncodeReview(e, bytes);
        log.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
      }
      out << log;
    }
  }
  ~ReviewedArchive() { store.DeleteArchive(entry.index_path); }
};

inline ReviewedArchive& SharedReviewedArchive() {
  static ReviewedArchive archive;
  return archive;
}

}  // namespace vocabrix::bench
