// What the review commands of vocabrix-cli share (archive due, archive rate): their option
// --at T (the review time in UTC seconds, default now; a time from 2000-01-01 to before
// 2200-01-01 UTC), the learner's review settings, the review session of an archive, the words'
// records and a card's state.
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

// The review time: --at, or the time now. False after printing why --at is no whole number
// (bad usage).
bool ReviewTime(CliContext& context, std::int64_t& at);

// A time as the messages name it: "1700000000 (2023-11-14 22:13:20 UTC)", the number alone
// where it has no date.
std::string TimeText(std::int64_t time);
// False after printing why, for a time no review can have (review::kEarliestReviewTime to
// before review::kLatestReviewTime).
bool CheckReviewTime(CliContext& context, std::int64_t time);

// The review's settings as the program keeps them (settings/SettingsFile.h): the daily number of
// new words and the hour a review day begins. A damaged or unreadable settings file gives the
// defaults, with a line on err saying so.
struct ReviewSettings {
  review::ScheduleParameters parameters;
  int day_start_hour = review::kDefaultDayStartHour;
};
ReviewSettings ReadReviewSettings(CliContext& context);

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
