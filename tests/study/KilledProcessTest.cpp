// Processes of the archive store killed part way, and processes racing each other over one
// study folder (the program and vocabrix-cli): what a killed mark, save or creation leaves is
// repaired or removed by the next opening or listing, and only that. The opt-in study_kill_test
// (ArchiveKillTest.cpp) kills real processes at random moments; these cases lay out what such a
// kill leaves, one by one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include "ArchiveStoreFixture.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveStore.h"

namespace vocabrix {
namespace {

using test::FileSizeLimit;

class KilledProcesses : public test::ArchiveStoreFixture {};

// A mark killed between its byte and its header (a crash, kill -9) left counts that disagreed
// with the marks for good. Opening recounts the marks and saves the counts where they differ.
TEST_F(KilledProcesses, KilledMarkIsRepairedWhenTheArchiveIsOpened) {
  WriteWords(250);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  StudyArchive archive = Open(store, entry.index_path);
  ASSERT_TRUE(store.SetLearned(archive, 0, 1));
  ASSERT_TRUE(store.SetHard(archive, 139, 1));
  ASSERT_TRUE(store.SetLearned(archive, 5 * 139, 1));  // last_learned 5
  const ArchiveHeader good = HeaderOnDisk(entry.index_path);
  ASSERT_EQ(good.unlearned_count, 248);
  const std::string data_path = CArchiveStore::DataFilePath(archive);
  const std::string good_data = test::ReadFileBytes(data_path);
  const std::string index_name = std::filesystem::path(entry.index_path).filename().string();
  auto inode = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(entry.index_path.c_str(), &info), 0);
    return info.st_ino;
  };

  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    std::function<void(ArchiveHeader&, std::string&)> damage;
    int unlearned;
    int hard;
    bool saved;
  };
  const Case cases[] = {
      {"agreeing", [](ArchiveHeader&, std::string&) {}, 248, 1, false},
      {"learned_byte_without_header", [](ArchiveHeader&, std::string& d) { d[2 * 139 + 8] = 1; },
       247, 1, true},
      {"hard_byte_cleared_without_header", [](ArchiveHeader&, std::string& d) { d[139 + 10] = 0; },
       248, 0, true},
      {"counts_at_int_max",
       [&](ArchiveHeader& h, std::string&) { h.unlearned_count = h.hard_count = kMax; }, 248, 1,
       true},
      {"negative_counts",
       [](ArchiveHeader& h, std::string&) {
         h.unlearned_count = -5;
         h.hard_count = -1;
       },
       248, 1, true},
      // Only the records the file holds count: 100 records, two learned, one hard.
      {"short_data_file", [](ArchiveHeader&, std::string& d) { d.resize(100 * 139); }, 98, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArchiveHeader header = good;
    std::string data = good_data;
    c.damage(header, data);
    test::WriteFileBytes(data_path, data);
    WriteIndex(index_name, header);
    const auto before = inode();

    StudyArchive opened = Open(store, entry.index_path);
    EXPECT_EQ(opened.header.unlearned_count, c.unlearned);
    EXPECT_EQ(opened.header.hard_count, c.hard);
    EXPECT_EQ(inode() != before, c.saved);
    ArchiveHeader saved = HeaderOnDisk(entry.index_path);
    EXPECT_EQ(saved.unlearned_count, c.unlearned);
    EXPECT_EQ(saved.hard_count, c.hard);
    // Nothing else of the header changes.
    EXPECT_EQ(saved.total_words, 250);
    EXPECT_EQ(saved.last_learned, 5);
    EXPECT_EQ(FieldText(saved.name), FieldText(good.name));
    EXPECT_EQ(FieldText(saved.data_file), FieldText(good.data_file));
    EXPECT_EQ(test::ReadFileBytes(data_path), data);
  }

  // A header that cannot be saved still opens, with the recount in memory.
  test::WriteFileBytes(data_path, good_data);
  ArchiveHeader header = good;
  header.hard_count = 40;
  const std::string damaged = test::ReadFileBytes(WriteIndex(index_name, header));
  StudyArchive opened;
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(store.OpenArchive(opened, entry.index_path));
  }
  EXPECT_EQ(opened.header.hard_count, 1);
  EXPECT_EQ(test::ReadFileBytes(entry.index_path), damaged);
  EXPECT_EQ(StudyFiles().size(), 2u);
}

// A save killed between its temporary file and the rename left the file in study/ for good.
// Opening and listing remove such files, and only those: the store's own name, a regular file,
// and no save still running (its lock is free).
TEST_F(KilledProcesses, TemporaryFilesOfKilledSavesAreRemoved) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  auto study = [&](const std::string& name) { return dir_.File("study/" + name); };
  const char* kept[] = {".tmp-vocabrix-Ab3xZ",  ".tmp-vocabrix-Ab3xZ90", ".tmp-vocabrix-Ab3-Z9",
                        ".tmp-abcdef",          "tmp-vocabrix-Ab3xZ9",   ".TMP-vocabrix-Ab3xZ9",
                        ".tmp-vocabrix-running"};
  for (const char* name : kept) test::WriteFileBytes(study(name), std::string(560, '\0'));
  ASSERT_TRUE(std::filesystem::create_directory(study(".tmp-vocabrix-dir000")));
  ASSERT_EQ(::symlink(entry.index_path.c_str(), study(".tmp-vocabrix-link00").c_str()), 0);
  // A save still running in another process holds the lock of its temporary file.
  const std::string running = study(".tmp-vocabrix-Run000");
  test::WriteFileBytes(running, "");
  int running_fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running_fd, 0);
  ASSERT_EQ(::flock(running_fd, LOCK_EX), 0);
  const std::set<std::string> before = StudyFiles();

  const std::string stale = study(".tmp-vocabrix-Ab3xZ9");
  struct Case {
    const char* name;
    std::function<void()> clean;
  };
  const Case cases[] = {{"open", [&] { Open(store, entry.index_path); }},
                        {"list", [&] { store.ListArchives(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(stale, std::string(560, '\0'));
    c.clean();
    EXPECT_FALSE(test::FileExists(stale));
    EXPECT_EQ(StudyFiles(), before);
  }
  // Once its writer is gone the running save's file is stale too.
  ::close(running_fd);
  Open(store, entry.index_path);
  EXPECT_FALSE(test::FileExists(running));
}

// A creation killed between its data file and its index file left a data file that nothing
// names, for good. Listing removes such files, and only those: "dat_" regular files that no
// index file names and whose lock nobody holds (a creation still running holds it).
TEST_F(KilledProcesses, DataFilesOfKilledCreationsAreRemovedWhenListing) {
  WriteWords(3);
  CArchiveStore store = Store();
  const ArchiveEntry live = Create(store);
  const std::string live_data = CArchiveStore::DataFilePath(Open(store, live.index_path));
  const std::string records = test::ReadFileBytes(live_data);
  auto study = [&](const std::string& name) { return dir_.File("study/" + name); };
  // An index file may spell its data file in other letters (a file system blind to them).
  ArchiveHeader header;
  CopyToField(header.data_file, "dat_Mixed");
  WriteIndex("idx_mixed", header);
  test::WriteFileBytes(study("dat_MIXED"), records);
  // Not data files, or not regular files: never touched.
  for (const char* name : {"DAT_upper", "data_x", "notes.txt"}) {
    test::WriteFileBytes(study(name), records);
  }
  ASSERT_TRUE(std::filesystem::create_directory(study("dat_dir")));
  ASSERT_EQ(::symlink(live_data.c_str(), study("dat_link").c_str()), 0);
  ASSERT_EQ(::mkfifo(study("dat_fifo").c_str(), 0600), 0);
  // A creation still running in another process holds the lock of its data file.
  const std::string running = study("dat_20231114221320_000077");
  test::WriteFileBytes(running, records);
  int running_fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running_fd, 0);
  ASSERT_EQ(::flock(running_fd, LOCK_EX), 0);
  const std::set<std::string> kept = StudyFiles();

  // What a creation killed before its index file leaves.
  const std::string killed = study("dat_20231114221320_000099");
  test::WriteFileBytes(killed, records);
  EXPECT_EQ(store.ListArchives().size(), 2u);
  EXPECT_FALSE(test::FileExists(killed));
  EXPECT_EQ(StudyFiles(), kept);
  EXPECT_EQ(test::ReadFileBytes(live_data), records);

  // Its creator gone without an index file, the running creation's file is an orphan too.
  ::close(running_fd);
  EXPECT_EQ(store.ListArchives().size(), 2u);
  EXPECT_FALSE(test::FileExists(running));
  EXPECT_EQ(test::ReadFileBytes(live_data), records);
}

// What an index file names is unknown while it cannot be read whole (cut short, being written
// by another program, not a file): no data file may be taken for an orphan then.
TEST_F(KilledProcesses, IndexFileThatCannotBeReadKeepsEveryDataFile) {
  WriteWords(3);
  CArchiveStore store = Store();
  const ArchiveEntry live = Create(store);
  const std::string blocker = dir_.File("study/idx_blocker");
  const std::string orphan = dir_.File("study/dat_orphan");
  ArchiveHeader naming_orphan;
  CopyToField(naming_orphan.data_file, "dat_orphan");
  unsigned char header[kArchiveHeaderSize];
  EncodeHeader(naming_orphan, header);
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"empty", [&] { test::WriteFileBytes(blocker, ""); }},
      // Its first 400 bytes hold the whole name of the data file.
      {"cut_short",
       [&] {
         test::WriteFileBytes(blocker, std::string_view(reinterpret_cast<char*>(header), 400));
       }},
      {"folder", [&] { ASSERT_TRUE(std::filesystem::create_directory(blocker)); }},
      {"link", [&] { ASSERT_EQ(::symlink(live.index_path.c_str(), blocker.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(orphan, "records");
    c.make();
    EXPECT_EQ(store.ListArchives().size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(orphan), "records");
    std::filesystem::remove(blocker);
    EXPECT_EQ(store.ListArchives().size(), 1u);
    EXPECT_FALSE(test::FileExists(orphan));
  }
}

// The program and vocabrix-cli may use the study folder at once. A listing in one process while
// another creates archives must never take the data file of a creation whose index file is
// still to come: every archive created is whole afterwards, and nothing else is left.
TEST_F(KilledProcesses, ListingNeverTakesTheDataFileOfACreationInProgress) {
  constexpr int kWords = 300;
  constexpr int kCreations = 150;
  WriteWords(kWords);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A connection of its own: one opened before fork() must not be used in the child.
    DictConnection db;
    int created = 0;
    if (OpenDictionary(db, path_)) {
      CArchiveStore creator(db, ProgramDirText());
      ArchiveEntry entry;
      while (created < kCreations &&
             creator.CreateArchive(
                 "主题", 4, created % 2 != 0 ? ArchiveOrder::Shuffled : ArchiveOrder::Alphabetical,
                 entry)) {
        ++created;
      }
    }
    std::_Exit(created == kCreations ? 0 : 1);
  }
  CArchiveStore lister = Store();
  int status = 0;
  long listings = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    lister.ListArchives();
    ++listings;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a creation failed";
  EXPECT_GT(listings, 0);
  const std::vector<ArchiveEntry> archives = lister.ListArchives();
  EXPECT_EQ(archives.size(), static_cast<std::size_t>(kCreations));
  for (const ArchiveEntry& entry : archives) {
    const std::string data_path = CArchiveStore::DataFilePath(Open(lister, entry.index_path));
    EXPECT_EQ(test::ReadFileBytes(data_path).size(), kWords * kWordRecordSize) << data_path;
  }
  EXPECT_EQ(StudyFiles().size(), 2u * kCreations);
}

}  // namespace
}  // namespace vocabrix
