#include "ReviewCommon.h"

#include <ctime>
#include <set>

#include "ArchiveCommon.h"

namespace vocabrix::cli {

bool ParseReviewArgs(const CliContext& context, Args args, ReviewArgs& parsed) {
  parsed = ReviewArgs();
  parsed.json = context.json();
  parsed.at = static_cast<std::int64_t>(std::time(nullptr));
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      parsed.json = true;
    } else if (args[i] == "--at") {
      long long at = 0;
      if (i + 1 == args.size() || !ParseInt(args[i + 1], at)) return false;
      parsed.at = at;
      ++i;
    } else if (args[i].starts_with("--")) {
      return false;
    } else {
      parsed.positional.push_back(args[i]);
    }
  }
  return true;
}

std::string TimeText(std::int64_t time) {
  std::string text = std::to_string(time);
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm utc{};
  char date[40];
  if (::gmtime_r(&t, &utc) && std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc)) {
    text += " (" + std::string(date) + ")";
  }
  return text;
}

bool CheckReviewTime(CliContext& context, std::int64_t time) {
  if (time >= review::kEarliestReviewTime && time < review::kLatestReviewTime) return true;
  context.Fail("the review time " + TimeText(time) + " is outside the times a review can have, " +
               TimeText(review::kEarliestReviewTime) + " to " +
               TimeText(review::kLatestReviewTime - 1));
  return false;
}

std::unique_ptr<RecordWriter> ReviewWriter(CliContext& context, const ReviewArgs& args) {
  return MakeRecordWriter(args.json, context.out());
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
