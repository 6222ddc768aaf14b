// An archive exported as a learner's package and opened as Anki opens it: the zip with libzip,
// the collection with SQLite. Fields in UTF-8, tags from the marks, the recordings and their
// map, the schedule and the review log; failing writes and a cancel leave no file and keep the
// old one.
#include "anki/AnkiExport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStoreFixture.h"
#include "SoundSupport.h"
#include "anki/AnkiCollection.h"
#include "platform/text/Gbk.h"
#include "review/ReviewSession.h"

namespace vocabrix::anki {
namespace {

using test::kNow;  // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
constexpr std::int64_t kDay = 86400;

// The files of a zip by name.
std::map<std::string, std::string> ZipEntries(const std::string& path) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (zip == nullptr) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (file == nullptr) continue;
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    entries[stat.name] = bytes;
  }
  zip_close(zip);
  return entries;
}

std::string Utf8(const char* gbk) {
  return GbkToUtf8(gbk);
}

// Counts the reads of a file while it lives (each open for reading, closed again, as inotify
// tells them) on a thread of its own, and runs `after_first_read` there once the first read has
// ended: another writer that waits for a reader's first read.
class ReadWatch {
 public:
  ReadWatch(const std::string& path, std::function<void()> after_first_read)
      : after_first_read_(std::move(after_first_read)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The opens too: inotify merges an event into the same one queued just before it, and two
    // reads in a row would be told as one.
    EXPECT_GE(::inotify_add_watch(inotify_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
    thread_ = std::thread([this] { Watch(); });
  }
  ~ReadWatch() { Stop(); }
  // Ends the watch, once every read the file has had is counted; the reads so far.
  int Stop() {
    if (thread_.joinable()) {
      static_cast<void>(::write(stop_[1], "x", 1));
      thread_.join();
      ::close(inotify_);
      ::close(stop_[0]);
      ::close(stop_[1]);
    }
    return reads_;
  }

 private:
  void Watch() {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
      ::poll(fds, 2, -1);
      Drain();
      if (fds[1].revents != 0) break;
    }
    Drain();  // what came with the stop
  }
  void Drain() {
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t n = ::read(inotify_, events, sizeof events);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if ((event->mask & IN_CLOSE_NOWRITE) != 0 && ++reads_ == 1) after_first_read_();
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  std::function<void()> after_first_read_;
  int inotify_ = -1;
  int stop_[2] = {-1, -1};
  int reads_ = 0;
  std::thread thread_;
};

class AnkiExportTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    tone1_ = test::ToneBytes(test::kToneMpeg1);
    tone2_ = test::ToneBytes(test::kToneMpeg2);
    const std::int64_t at2 = 16 + static_cast<std::int64_t>(tone1_.size());
    test::WriteFileBytes(voice_file_, std::string(16, 'V') + tone1_ + tone2_);
    test::DictionaryContents& contents = contents_;
    contents.words = {
        {5, "abandon", "X'bCndXn", 1, "vt.\\n放弃, 抛弃\\nn.\\n放任, 无拘束", 1 | 16},
        {7, "a<b & \"c\"", "s", 1, "n.\\n<引号> & '撇号'", 16},
        {9, "cat", "kCt", 0, "n.\\n猫", 16},
        {11, "dog", "dQg", 0, "n.\\n狗", 2},  // another category
    };
    contents.voices = {{5, 16, static_cast<std::int64_t>(tone1_.size())},
                       {7, at2, static_cast<std::int64_t>(tone2_.size())},
                       {9, 0, 0}};
    ASSERT_TRUE(DictionaryTest::Write(contents));
    ArchiveEntry entry;
    ASSERT_TRUE(store_.CreateArchive("四级\"词汇\"<&>", 4, ArchiveOrder::Alphabetical, entry));
    archive_ = Open(store_, entry.index_path);
    store_.ReadPage(archive_, 0, [&](const WordRecord& r, int p) { position_[r.word_id] = p; });
  }

  ExportStatus Export(const std::string& out, const ExportProgress& progress = {}) {
    return ExportAnkiPackage(store_, db_, voice_file_, archive_, out, kNow, progress, &summary_);
  }
  // The collection of the package at `out`, written out for SQLite.
  std::string Collection(const std::string& out) {
    const std::string path = dir_.File("collection.anki2");
    test::WriteFileBytes(path, ZipEntries(out)["collection.anki2"]);
    return path;
  }
  std::vector<std::string> Folder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      names.push_back(file.path().filename().string());
    }
    return names;
  }

  test::DictionaryContents contents_;  // the dictionary SetUp writes
  std::string voice_file_ = dir_.File("voclib.dat");
  std::string tone1_, tone2_;
  CArchiveStore store_ = Store();
  StudyArchive archive_;
  std::map<int, int> position_;  // word id -> position
  ExportSummary summary_;
};

TEST_F(AnkiExportTest, NotesHoldTheWordsFieldsInUtf8AndTheMediaMatchesTheMap) {
  const std::string out = dir_.File("out.apkg");
  ASSERT_EQ(Export(out), ExportStatus::kOk);
  const auto entries = ZipEntries(out);
  ASSERT_EQ(entries.count("media"), 1u);
  EXPECT_EQ(entries.at("media"), R"({"0":"vocabrix-7.mp3","1":"vocabrix-5.mp3"})");
  EXPECT_EQ(entries.at("0"), tone2_);
  EXPECT_EQ(entries.at("1"), tone1_);
  EXPECT_EQ(entries.size(), 4u);
  EXPECT_EQ(summary_.notes, 3);
  EXPECT_EQ(summary_.media, 2);
  EXPECT_EQ(summary_.bytes, static_cast<std::int64_t>(test::ReadFileBytes(out).size()));

  const std::string db = Collection(out);
  EXPECT_EQ(test::QueryRows(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  const std::string category = Utf8(CategoryName(4));
  EXPECT_EQ(test::QueryRows(db,
                            "SELECT replace(flds, char(31), '|'), sfld, tags FROM notes "
                            "ORDER BY id"),
            (std::vector<std::string>{
                // Quotes, < and & arrive as the learner typed them, HTML-escaped in a field.
                "a&lt;b &amp; &quot;c&quot;|s|" + Utf8("n.   &lt;引号&gt; &amp; &#39;撇号&#39;") +
                    "|[sound:vocabrix-7.mp3]|" + category + "|a<b & \"c\"|",
                "abandon|\xc9\x99&#39;b\xc3\xa6nd\xc9\x99n|" +
                    Utf8("vt.  放弃, 抛弃<br>n.   放任, 无拘束") + "|[sound:vocabrix-5.mp3]|" +
                    category + "|abandon|",
                "cat|k\xc3\xa6t|" + Utf8("n.   猫") + "||" + category + "|cat|",
            }));
  // The deck is named after the theme, and the note type's fields are the five.
  const auto decks = test::QueryRows(db, "SELECT decks, models FROM col");
  ASSERT_EQ(decks.size(), 1u);
  EXPECT_NE(decks[0].find(Utf8("\"name\":\"四级\\\"词汇\\\"<&>\"")), std::string::npos);
  for (int field = 0; field < 5; ++field) {
    EXPECT_NE(decks[0].find("{\"name\":\"" + FieldName(field) + "\""), std::string::npos);
  }
  EXPECT_EQ(test::QueryRows(db, "SELECT count(*), count(DISTINCT nid) FROM cards"),
            std::vector<std::string>{"6|3"});
}

TEST_F(AnkiExportTest, MarksBecomeTagsAndTheReviewedWordCarriesItsSchedule) {
  const int abandon = position_[5];
  const int cat = position_[9];
  review::ReviewSession session(store_);
  ASSERT_TRUE(session.Open(archive_));
  ASSERT_TRUE(session.Rate(abandon, review::Rating::Good, kNow - 3 * kDay));
  ASSERT_TRUE(session.Rate(abandon, review::Rating::Good, kNow - 3 * kDay + 600));
  ASSERT_TRUE(session.Rate(abandon, review::Rating::Easy, kNow - kDay));  // sets learned
  ASSERT_TRUE(session.Rate(cat, review::Rating::Again, kNow));            // sets hard
  archive_ = Open(store_, archive_.index_path);
  ASSERT_TRUE(session.Open(archive_));
  const review::Card card = session.card(abandon);
  ASSERT_EQ(card.state, review::CardState::Review);

  const std::string out = dir_.File("out.apkg");
  ASSERT_EQ(Export(out), ExportStatus::kOk);
  const std::string db = Collection(out);
  EXPECT_EQ(test::QueryRows(db, "SELECT sfld, tags FROM notes ORDER BY id"),
            (std::vector<std::string>{"a<b & \"c\"|", "abandon| learned ", "cat| hard "}));

  // Reviewed yesterday at 22:13, due that time `scheduled_days` later: on Anki's day
  // scheduled_days - 1 counted from today's 4:00.
  char expected[200];
  std::snprintf(expected, sizeof expected, "2|2|%d|%d|2500|3|0|0|{\"s\":%.4f,\"d\":%.4f}",
                card.scheduled_days - 1, card.scheduled_days, card.stability, card.difficulty);
  EXPECT_EQ(
      test::QueryRows(db,
                      "SELECT type, queue, due, ivl, factor, reps, lapses, \"left\", cards.data "
                      "FROM cards JOIN notes ON notes.id = nid "
                      "WHERE sfld = 'abandon' AND ord = 0"),
      std::vector<std::string>{expected});
  EXPECT_EQ(
      test::QueryRows(db,
                      "SELECT type, queue, due FROM cards JOIN notes ON notes.id = nid "
                      "WHERE sfld = 'cat' ORDER BY ord"),
      (std::vector<std::string>{"1|1|" + std::to_string(kNow + 60), "0|0|" + std::to_string(cat)}));
  // The review log: one row a review, its time in milliseconds, the rating, the state before.
  EXPECT_EQ(test::QueryRows(db,
                            "SELECT revlog.id, ease, revlog.type, sfld FROM revlog "
                            "JOIN cards ON cards.id = cid JOIN notes ON notes.id = nid "
                            "ORDER BY revlog.id"),
            (std::vector<std::string>{
                std::to_string((kNow - 3 * kDay) * 1000) + "|3|0|abandon",
                std::to_string((kNow - 3 * kDay + 600) * 1000) + "|3|0|abandon",
                std::to_string((kNow - kDay) * 1000) + "|4|1|abandon",
                std::to_string(kNow * 1000) + "|1|0|cat",
            }));
  EXPECT_EQ(summary_.reviews, 4);
}

TEST_F(AnkiExportTest, AFailingWriteLeavesNoFileAndKeepsTheOldOne) {
  const std::string study = dir_.File("study");
  test::WriteFileBytes(dir_.File("plain-file"), "x");
  std::filesystem::create_directory(dir_.File("a-folder"));
  struct Case {
    const char* name;
    std::string out;
    int error;
  };
  const Case cases[] = {
      {"a folder that is a file", dir_.File("plain-file/out.apkg"), ENOTDIR},
      {"a missing folder", dir_.File("missing/out.apkg"), ENOENT},
      {"a folder at the name", dir_.File("a-folder"), EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    EXPECT_EQ(Export(c.out), ExportStatus::kWriteFailed);
    EXPECT_EQ(errno, c.error);
    EXPECT_FALSE(ExportFailureText(ExportStatus::kWriteFailed, errno).empty());
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("a-folder")));

  // A full disk half-way through the zip: the old package stays, no temporary file is left.
  const std::string out = dir_.File("a-folder/out.apkg");
  test::WriteFileBytes(out, "the old package");
  {
    test::FileSizeLimit limit(1000);
    errno = 0;
    EXPECT_EQ(Export(out), ExportStatus::kWriteFailed);
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(test::ReadFileBytes(out), "the old package");
  EXPECT_EQ(Folder(dir_.File("a-folder")), std::vector<std::string>{"out.apkg"});
}

// A folder no file can be made in, each told by its own cause (a read-only disk was told as a
// lack of permission).
TEST_F(AnkiExportTest, AFolderThatCannotBeWrittenGetsNoFile) {
  const std::string folder = dir_.File("locked");
  std::filesystem::create_directory(folder);
  struct Case {
    const char* name;
    std::function<bool()> condition;  // set up in the child; false: cannot be had here
    int error;
    const char* message;
  };
  const Case cases[] = {
      {"read-only disk", [&] { return test::MakeFolderReadOnlyHere(folder); }, EROFS,
       "导出到Anki失败: 该文件夹在只读的磁盘上!"},
      {"no write permission",
       [&] { return ::chmod(folder.c_str(), 0555) == 0 && test::ObeyPermissionBitsHere(); }, EACCES,
       "导出到Anki失败: 没有写入该文件夹的权限!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = test::ExitStatusInChild([&] {
      if (!c.condition()) return test::kSkippedStatus;
      const ExportStatus exported = Export(folder + "/out.apkg");
      const int error = errno;
      return exported == ExportStatus::kWriteFailed && error == c.error &&
                     ExportFailureText(exported, error) == c.message
                 ? 0
                 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    if (status == test::kSkippedStatus) continue;  // no private mount or capabilities here
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Folder(folder).empty());
  }
}

// An export killed while it wrote its package left the temporary file, megabytes each time, in
// the learner's folder for good. Killed while the bytes are being written (the progress tells
// it, with a file of this process in the folder holding some), it leaves nothing; where the
// file system has no files without a name, the temporary file it leaves is removed by the next
// export into the folder. The package there before stays as it was.
TEST_F(AnkiExportTest, AKilledExportLeavesNothingBehind) {
  // Recordings of two megabytes each make a package of several megabytes.
  constexpr std::int64_t kRecording = 2 << 20;
  test::WriteFileBytes(voice_file_, std::string(16, 'V') + test::RandomBytes(2 * kRecording, 1));
  contents_.voices = {{5, 16, kRecording}, {7, 16 + kRecording, kRecording}};
  CloseDictionary(db_);
  ASSERT_TRUE(DictionaryTest::Write(contents_));
  const std::string folder = dir_.File("a-folder");
  const std::string out = folder + "/out.apkg";
  struct Case {
    const char* name;
    bool unnamed_files;  // the file system has them
  };
  for (const Case& c : {Case{"unnamed file", true}, Case{"named fallback", false}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    test::WriteFileBytes(out, "the old package");
    const int killed = test::KillInChild([&](const std::function<void()>& killed_here) {
      if (!c.unnamed_files && !test::RefuseUnnamedFilesHere()) return test::kSkippedStatus;
      Export(out, [&](int, int) {
        if (test::BytesBeingWrittenIn(folder, out) > 0) killed_here();
        return true;
      });
      return 1;  // the package was written without the moment being seen
    });
    if (killed == test::kSkippedStatus) GTEST_SKIP() << "no seccomp filter here";
    ASSERT_EQ(killed, 0);
    EXPECT_EQ(test::ReadFileBytes(out), "the old package");
    std::vector<std::string> left = Folder(folder);
    if (c.unnamed_files) {
      EXPECT_EQ(left, std::vector<std::string>{"out.apkg"});
    } else {
      EXPECT_EQ(left.size(), 2u);
    }
    ASSERT_EQ(Export(out), ExportStatus::kOk);
    EXPECT_EQ(Folder(folder), std::vector<std::string>{"out.apkg"});
    EXPECT_GT(summary_.bytes, 2 * kRecording);
    EXPECT_EQ(ZipEntries(out).at("1"), test::ReadFileBytes(voice_file_).substr(16, kRecording));
  }
}

// Anki reads "::" in a deck's name as the step into a deck inside another: a theme holding it
// became nested decks. Each "::" becomes a full-width colon, and the package holds one deck.
TEST_F(AnkiExportTest, AThemeWithAnkisDeckSeparatorStaysOneDeck) {
  struct Case {
    const char* theme;  // GBK
    const char* deck;   // GBK
  };
  const Case cases[] = {
      {"GRE::核心词汇", "GRE：核心词汇"},
      {"a:::b", "a：:b"},
      {"::四级::", "：四级："},
      {"10:30 复习", "10:30 复习"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    ArchiveEntry entry;
    ASSERT_TRUE(store_.CreateArchive(c.theme, 4, ArchiveOrder::Alphabetical, entry));
    archive_ = Open(store_, entry.index_path);
    const std::string out = dir_.File("out.apkg");
    ASSERT_EQ(Export(out), ExportStatus::kOk);
    const auto decks = test::QueryRows(Collection(out), "SELECT decks FROM col");
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_NE(decks[0].find("\"name\":\"" + Utf8(c.deck) + "\""), std::string::npos) << decks[0];
    EXPECT_EQ(decks[0].find("::"), std::string::npos) << decks[0];
  }
}

TEST_F(AnkiExportTest, CancellingLeavesNoFileAndAnArchiveMissingRecordsIsRefused) {
  const std::string out = dir_.File("out.apkg");
  int calls = 0;
  EXPECT_EQ(Export(out,
                   [&](int done, int total) {
                     EXPECT_LE(done, total);
                     return ++calls < 2;
                   }),
            ExportStatus::kCancelled);
  EXPECT_FALSE(test::FileExists(out));
  int last = 0;
  int total = 0;
  EXPECT_EQ(Export(out,
                   [&](int done, int all) {
                     EXPECT_GE(done, last);
                     last = done;
                     total = all;
                     return true;
                   }),
            ExportStatus::kOk);
  EXPECT_EQ(last, total);

  std::filesystem::resize_file(CArchiveStore::DataFilePath(archive_), kWordRecordSize * 2);
  std::filesystem::remove(out);
  EXPECT_EQ(Export(out), ExportStatus::kIncompleteArchive);
  EXPECT_FALSE(test::FileExists(out));
}

TEST_F(AnkiExportTest, WithoutTheVoiceLibraryTheNotesHaveNoSound) {
  std::filesystem::remove(voice_file_);
  const std::string out = dir_.File("out.apkg");
  ASSERT_EQ(Export(out), ExportStatus::kOk);
  const auto entries = ZipEntries(out);
  EXPECT_EQ(entries.at("media"), "{}");
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(
      test::QueryRows(Collection(out), "SELECT count(*) FROM notes WHERE flds LIKE '%sound%'"),
      std::vector<std::string>{"0"});
}

// Every failure to make the package was told as "生成Anki卡片包失败(内存不足或语音库无法读取)!", a
// guess, and a voice library that could not be read gave a package without sound, told as done.
// Each failure now comes with its cause (errno for a file, SQLite's or libzip's own words), and
// its message says it; the package there before stays as it was and nothing else is left.
TEST_F(AnkiExportTest, EachFailureIsToldWithItsCauseAndLeavesTheOldPackage) {
  const std::string folder = dir_.File("a-folder");
  const std::string out = folder + "/out.apkg";
  struct Case {
    const char* name;
    std::function<bool()> condition;        // set up in the child; false: cannot be had here
    std::function<void()> at_first_report;  // the recordings are mapped by then
    ExportStatus status;
    int error;
    std::string cause;    // the library's words
    const char* message;  // GBK
  };
  const Case cases[] = {
      {"voice library without read permission",
       [&] { return ::chmod(voice_file_.c_str(), 0) == 0 && test::ObeyPermissionBitsHere(); },
       {},
       ExportStatus::kVoiceLibraryUnreadable,
       EACCES,
       "",
       "导出到Anki失败: 无法读取语音库: 没有读取该文件的权限!"},
      {"voice library gone during the export", [] { return true; },
       [&] { std::filesystem::remove(voice_file_); }, ExportStatus::kVoiceLibraryUnreadable, ENOENT,
       "Can't open file: No such file or directory",
       "导出到Anki失败: 无法读取语音库: 文件已不存在!"},
      {"SQLite out of memory", [] { return true; },
       [] { sqlite3_hard_heap_limit64(sqlite3_memory_used() + 16 * 1024); },
       ExportStatus::kCollectionFailed, 0, "out of memory",
       "生成Anki卡片包失败: 卡片数据库出错(out of memory)!"},
      // One page, which the old package takes.
      {"a full disk",
       [&] { return test::MountSmallDiskHere(folder, 4096); },
       {},
       ExportStatus::kWriteFailed,
       ENOSPC,
       "",
       "导出到Anki失败: 磁盘空间不足!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const int status = test::ExitStatusInChild([&] {
      if (!c.condition()) return test::kSkippedStatus;
      test::WriteFileBytes(out, "the old package");
      bool first = true;
      ExportFailure failure;
      const ExportStatus exported = ExportAnkiPackage(
          store_, db_, voice_file_, archive_, out, kNow,
          [&](int, int) {
            if (first && c.at_first_report) c.at_first_report();
            first = false;
            return true;
          },
          nullptr, &failure);
      const std::string message = ExportFailureText(exported, failure);
      const bool told = exported == c.status && failure.error == c.error &&
                        failure.cause == c.cause && message == c.message;
      const bool kept = test::ReadFileBytes(out) == "the old package" &&
                        Folder(folder) == std::vector<std::string>{"out.apkg"};
      if (!told) {
        std::fprintf(stderr, "status %d, errno %d, cause \"%s\", message \"%s\"\n",
                     static_cast<int>(exported), failure.error, failure.cause.c_str(),
                     GbkToUtf8(message).c_str());
      }
      return told && kept ? 0 : 1;
    });
    ::chmod(voice_file_.c_str(), 0644);
    if (status == test::kSkippedStatus) continue;  // no capabilities or private mount here
    EXPECT_EQ(status, 0);
  }
}

// The reviews `entries` appended to the archive's log, as a writer appends them.
void AppendToLog(const StudyArchive& archive, const std::vector<review::ReviewEntry>& entries) {
  for (const review::ReviewEntry& entry : entries) {
    ASSERT_TRUE(review::AppendReview(CArchiveStore::ReviewLogPath(archive.index_path), entry,
                                     [] { return true; }));
  }
}

// Each reviewed card of the collection at `db` is what its revlog rows say: as many reviews as
// rows, and a review card's interval the one its last row gave.
void ExpectCardsAgreeWithTheirRevlog(const std::string& db) {
  const auto cards = test::QueryRows(
      db,
      "SELECT sfld, cards.type, reps, ivl, (SELECT count(*) FROM revlog WHERE cid = cards.id), "
      "(SELECT ivl FROM revlog WHERE cid = cards.id ORDER BY id DESC LIMIT 1) "
      "FROM cards JOIN notes ON notes.id = nid WHERE ord = 0 AND cards.type != 0");
  ASSERT_FALSE(cards.empty());
  for (const std::string& row : cards) {
    SCOPED_TRACE(row);
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1) {
      cells.push_back(row.substr(start, bar - start));
    }
    cells.push_back(row.substr(start));
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[2], cells[4]);  // reps, rows
    if (cells[1] == "2") {
      EXPECT_EQ(cells[3], cells[5]);  // ivl, the last row's
    }
  }
}

// The export read the review log twice, for the cards and again for the revlog: a review another
// writer appended between the two reads was in the revlog and not in the card (or the other way
// round). It reads it once: here another writer appends as soon as the export's first read
// ends, and the package has neither that review nor a second read.
TEST_F(AnkiExportTest, TheExportReadsTheReviewLogOnceWhileAnotherWriterAppends) {
  const int abandon = position_[5];
  const int cat = position_[9];
  AppendToLog(archive_, {{abandon, kNow - 3 * kDay, review::Rating::Good},
                         {abandon, kNow - 3 * kDay + 600, review::Rating::Good},
                         {cat, kNow - 2 * kDay, review::Rating::Again},
                         {abandon, kNow - kDay, review::Rating::Easy}});
  const std::string log = CArchiveStore::ReviewLogPath(archive_.index_path);
  ReadWatch watch(log, [&] {
    EXPECT_TRUE(
        review::AppendReview(log, {abandon, kNow, review::Rating::Good}, [] { return true; }));
  });
  const std::string out = dir_.File("out.apkg");
  ASSERT_EQ(Export(out), ExportStatus::kOk);
  EXPECT_EQ(watch.Stop(), 1);
  review::ReviewLogContents appended;
  ASSERT_TRUE(review::ReadReviewLog(log, appended));
  EXPECT_EQ(appended.entries.size(), 5u);  // the other writer's review is in the log
  EXPECT_EQ(summary_.reviews, 4);
  const std::string db = Collection(out);
  ExpectCardsAgreeWithTheirRevlog(db);
  EXPECT_EQ(test::QueryRows(db,
                            "SELECT reps FROM cards JOIN notes ON notes.id = nid "
                            "WHERE sfld = 'abandon' AND ord = 0"),
            std::vector<std::string>{"3"});
}

// A review dated before its word's last review (another writer's clock behind): the cards took
// it as given at that last review and the revlog at its own time, so the reviews after it had
// other elapsed days and the card's interval was not the one its last revlog row gave.
TEST_F(AnkiExportTest, AReviewDatedBeforeTheWordsLastGivesTheCardAndTheRevlogOneSchedule) {
  const int abandon = position_[5];
  AppendToLog(archive_, {{abandon, kNow - 40 * kDay, review::Rating::Good},
                         {abandon, kNow - 40 * kDay + 600, review::Rating::Good},
                         {abandon, kNow - 30 * kDay, review::Rating::Good},
                         {abandon, kNow - 38 * kDay, review::Rating::Good},  // behind
                         {abandon, kNow - kDay, review::Rating::Good}});
  const std::string out = dir_.File("out.apkg");
  ASSERT_EQ(Export(out), ExportStatus::kOk);
  ExpectCardsAgreeWithTheirRevlog(Collection(out));
}

// Anki counts a review card's due day in its own local days (from 4 a.m.), days of 23 and 25
// hours included. The due day was the seconds from the collection's start divided by 86,400: a
// card due in the first hour of Anki's day after the spring change came a day early, in the
// last hour before the day's start after the autumn change a day late.
TEST_F(AnkiExportTest, AReviewCardIsDueOnAnkisLocalDayAcrossTheClockChanges) {
  struct Case {
    const char* name;
    const char* zone;
    std::int64_t reviewed;  // Easy on a new word: due 8 days later to the second
    std::int64_t now;       // the export
    int due_day;
  } cases[] = {
      // 2027-03-10 03:30 EST, due 2027-03-18 04:30 EDT; exported 2027-03-11 12:00 EST.
      {"New York, spring", "America/New_York", 1804667400, 1804784400, 7},
      // 2027-10-31 04:30 EDT, due 2027-11-08 03:30 EST, Anki's 7 November; exported
      // 2027-11-01 12:00 EDT.
      {"New York, autumn", "America/New_York", 1824971400, 1825084800, 6},
      // 2027-03-10 03:30 CST, due 2027-03-18 03:30, Anki's 17 March; exported 2027-03-11.
      {"Shanghai", "Asia/Shanghai", 1804620600, 1804737600, 6},
      {"UTC", "UTC", kNow - 2 * kDay, kNow, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    std::filesystem::remove(CArchiveStore::ReviewLogPath(archive_.index_path));
    AppendToLog(archive_, {{position_[9], c.reviewed, review::Rating::Easy}});
    const std::string out = dir_.File("out.apkg");
    ASSERT_EQ(ExportAnkiPackage(store_, db_, voice_file_, archive_, out, c.now), ExportStatus::kOk);
    EXPECT_EQ(test::QueryRows(Collection(out),
                              "SELECT type, due FROM cards JOIN notes ON notes.id = nid "
                              "WHERE sfld = 'cat' AND ord = 0"),
              std::vector<std::string>{"2|" + std::to_string(c.due_day)});
  }
}

// The learner's review days may begin at another hour than Anki's 4 a.m.: the collection's days
// begin at that hour (its crt) and the collection names it as its rollover, which Anki reads.
TEST_F(AnkiExportTest, TheHourReviewDaysBeginIsTheCollectionsRollover) {
  test::ScopedTimeZone zone("UTC");
  struct Case {
    int hour;
    const char* rollover;  // in the collection's conf; empty: none (Anki's own 4)
  } cases[] = {{4, ""}, {6, "\"rollover\":6"}, {0, "\"rollover\":0"}, {23, "\"rollover\":23"}};
  for (const Case& c : cases) {
    const std::string out = dir_.File("out.apkg");
    ASSERT_EQ(ExportAnkiPackage(store_, db_, voice_file_, archive_, out, kNow, {}, nullptr, nullptr,
                                c.hour),
              ExportStatus::kOk);
    const std::vector<std::string> col =
        test::QueryRows(Collection(out), "SELECT crt, conf FROM col");
    ASSERT_EQ(col.size(), 1u);
    const long long crt = std::stoll(col[0].substr(0, col[0].find('|')));
    EXPECT_EQ(crt % 86400, c.hour * 3600) << c.hour;
    EXPECT_LE(crt, kNow) << c.hour;
    EXPECT_GT(crt + 86400, kNow) << c.hour;
    const std::string conf = col[0].substr(col[0].find('|') + 1);
    if (*c.rollover == '\0') {
      EXPECT_EQ(conf.find("rollover"), std::string::npos) << c.hour;
    } else {
      EXPECT_NE(conf.find(c.rollover), std::string::npos) << c.hour;
    }
  }
}

}  // namespace
}  // namespace vocabrix::anki
