// The fixture of the review window's tests: an archive of a small dictionary (five words with
// recordings), the window opened on it with a clock the test sets, and the review log read
// back from the disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "ArchiveStoreFixture.h"
#include "review/ReviewLog.h"
#include "review/view/ReviewDlg.h"

namespace vocabrix::test {

using review::CReviewDlg;
using review::ReviewEntry;

// kNow (ArchiveStoreFixture.h) is 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC.
class ReviewWindowFixture : public ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    // Five words with recordings and a transcription of the phonetic font's bytes.
    std::vector<DictWord> words;
    for (const char* word : {"abandon", "ability", "able", "about", "above"}) {
      words.push_back({static_cast<int>(words.size()) + 1, word, "X'bCndXn", 1,
                       "vt.\\n放弃, 抛弃\\nn.\\n放任", 1 | 16});
    }
    Write(words);
    entry_ = Create(store_);
  }
  void TearDown() override { window_.reset(); }

  // Opens the window on the archive as stored now, shown and focused.
  void OpenWindow(int new_per_day = review::kDefaultNewPerDay) {
    window_ = std::make_unique<CReviewDlg>(
        nullptr, store_, Open(store_, entry_.index_path),
        CReviewDlg::Options{.db = &db_,
                            .speak = [this](int id) { spoken_.push_back(id); },
                            .clock = [this] { return now_; },
                            .new_per_day = new_per_day,
                            .day_start_hour = review::kDefaultDayStartHour,
                            .size = {}});
    ASSERT_TRUE(window_->Open());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
  }
  // A key as the learner presses it: to the widget with the focus.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  std::string LogPath() const { return CArchiveStore::ReviewLogPath(entry_.index_path); }
  // The reviews in the log on the disk.
  std::vector<ReviewEntry> LogEntries() const {
    review::ReviewLogContents log;
    EXPECT_TRUE(review::ReadReviewLog(LogPath(), log));
    return log.entries;
  }
  int LogRecords() const { return static_cast<int>(LogEntries().size()); }
  // The positions the log's reviews name, in order.
  std::vector<int> ReviewedPositions() const {
    std::vector<int> positions;
    for (const ReviewEntry& entry : LogEntries()) positions.push_back(entry.position);
    return positions;
  }

  CArchiveStore store_ = Store();
  ArchiveEntry entry_;
  std::int64_t now_ = kNow;
  std::vector<int> spoken_;
  std::unique_ptr<CReviewDlg> window_;
};

}  // namespace vocabrix::test
