/*
 * Helpers for the review commands; each returns false only after printing the failure through
 * context.Fail, so a caller just returns. The review time comes from --at or the clock, and
 * CheckReviewTime checks its range in a separate step, naming times through TimeText. Settings
 * come from the program's settings file, and any note about that file goes to err without stopping
 * the command. OpenReview checks the archive's data file before the session reads the review log,
 * and ReadWords then reads only the data-file pages that hold the wanted positions.
 */
#include "ReviewCommon.h"

#include <ctime>
#include <set>

#include "ArchiveCommon.h"
#include "settings/SettingsFile.h"

namespace vocabrix::cli {

bool ReviewTime(CliContext& context, std::int64_t& at) {
  const std::string* given = context.Option("--at");
  if (!given) {
    at = static_cast<std::int64_t>(std::time(nullptr));
    return true;
  }
  long long value = 0;
  // Only the whole-number form is checked here; whether the time is one a review can have is left
  // to CheckReviewTime.
  if (!ParseInt(*given, value)) {
    context.Fail("--at needs a time in whole UTC seconds, not " + *given);
    return false;
  }
  at = value;
  return true;
}

std::string TimeText(std::int64_t time) {
  std::string text = std::to_string(time);
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm utc{};
  char date[40];
  // gmtime_r fails for a time the calendar cannot hold, and strftime returns 0 when the date does
  // not fit the buffer; either way the number stands alone.
  if (::gmtime_r(&t, &utc) && std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc)) {
    text += " (" + std::string(date) + ")";
  }
  return text;
}

bool CheckReviewTime(CliContext& context, std::int64_t time) {
  // The range is half-open, so the message names kLatestReviewTime - 1 as the last time allowed.
  if (time >= review::kEarliestReviewTime && time < review::kLatestReviewTime) return true;
  context.Fail("the review time " + TimeText(time) + " is outside the times a review can have, " +
               TimeText(review::kEarliestReviewTime) + " to " +
               TimeText(review::kLatestReviewTime - 1));
  return false;
}

ReviewSettings ReadReviewSettings(CliContext& context) {
  const std::string path = settings::SettingsFilePath();
  const settings::SettingsFile file = settings::ReadSettingsFile(path);
  if (const std::string note = settings::SettingsFileNote(path, file); !note.empty()) {
    context.err() << "vocabrix-cli: " << note << '\n';
  }
  ReviewSettings chosen;
  chosen.parameters.new_per_day = settings::IntSetting(file, settings::kNewPerDay);
  chosen.day_start_hour = settings::IntSetting(file, settings::kDayStartHour);
  return chosen;
}

bool OpenReview(CliContext& context, const CArchiveStore& store, std::string_view index,
                review::ReviewSession& session) {
  StudyArchive archive;
  if (!OpenForCommand(context, store, index, archive) || !CheckDataFile(context, archive)) {
    return false;
  }
  if (session.Open(archive)) return true;
  context.Fail("cannot read the review log " + CArchiveStore::ReviewLogPath(archive.index_path));
  return false;
}

bool ReadWords(CliContext& context, const CArchiveStore& store, const StudyArchive& archive,
               const std::vector<int>& positions, std::map<int, WordRecord>& words) {
  const std::set<int> wanted(positions.begin(), positions.end());
  std::set<int> pages;
  // Positions count from 1: with kRecordsPerPage at N, positions 1 to N lie on page 0 and N + 1 on
  // page 1, and the set reads each page once however many wanted words it holds.
  for (int position : wanted) pages.insert((position - 1) / kRecordsPerPage);
  const auto sink = [&](const WordRecord& record, int position) {
    if (wanted.contains(position)) words[position] = record;
  };
  for (int page : pages) {
    if (!store.ReadPage(archive, page, sink)) {
      context.Fail("cannot read the data file of " + archive.index_path);
      return false;
    }
  }
  return true;
}

const char* StateName(review::CardState state) {
  switch (state) {
    case review::CardState::New:
      return "new";
    case review::CardState::Learning:
      return "learning";
    case review::CardState::Review:
      return "review";
    case review::CardState::Relearning:
      return "relearning";
  }
  return "new";
}

}  // namespace vocabrix::cli
