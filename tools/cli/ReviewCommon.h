// What the review commands of vocabrix-cli share (archive due, archive rate): their options
// --at T (the review time in UTC seconds, default now; a time from 2000-01-01 to before
// 2200-01-01 UTC) and --json after the arguments, the review session of an archive, the words'
// records and a card as a record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "review/ReviewSession.h"
#include "study/ArchiveStore.h"

namespace vocabrix::cli {

struct ReviewArgs {
  std::vector<std::string> positional;  // the arguments that are not options
  std::int64_t at = 0;                  // --at, or the time now
  bool json = false;                    // --json here or before the command
};

// Splits `args` into arguments and options; false for an unknown option or a --at without a
// whole number after it (bad usage).
bool ParseReviewArgs(const CliContext& context, Args args, ReviewArgs& parsed);

// A time as the messages name it: "1700000000 (2023-11-14 22:13:20 UTC)", the number alone
// where it has no date.
std::string TimeText(std::int64_t time);
// False after printing why, for a time no review can have (review::kEarliestReviewTime to
// before review::kLatestReviewTime).
bool CheckReviewTime(CliContext& context, std::int64_t time);

// The writer of the result: JSON when --json came before the command or after it.
std::unique_ptr<RecordWriter> ReviewWriter(CliContext& context, const ReviewArgs& args);

// Opens the archive INDEX names (its data file whole) and its review; false after printing why.
bool OpenReview(CliContext& context, const CArchiveStore& store, std::string_view index,
                review::ReviewSession& session);

// The records of the words at `positions`, by position; false after printing why they could
// not be read.
bool ReadWords(CliContext& context, const CArchiveStore& store, const StudyArchive& archive,
               const std::vector<int>& positions, std::map<int, WordRecord>& words);

// "new", "learning", "review" or "relearning".
const char* StateName(review::CardState state);

}  // namespace vocabrix::cli
