// The archive store on a dictionary and a study folder made by each test: creating, reading,
// marking, saving, listing and deleting archives. Damaged and crafted files are the business of
// DamagedArchiveTest.cpp, processes killed part way (and racing each other) of
// KilledProcessTest.cpp.
#include "study/ArchiveStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

#include "ArchiveStoreFixture.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

using test::FileSizeLimit;
using test::kStamp;
using test::Record;

class ArchiveStoreTest : public test::ArchiveStoreFixture {};

TEST_F(ArchiveStoreTest, CreateWritesHeaderAndRecordsInAlphabeticalOrder) {
  Write({{7, "Zebra", "zi", 1, "n.\\n斑马", 1 | 4},
         {3, "apple", std::string(40, 'p'), 257, std::string(70, 'e'), 1 | 4},
         {5, "Mango", "", 0, "", 1 | 4},
         {9, "other", "", 0, "", 1 | 8}});
  CArchiveStore store = Store({12, 345});
  ArchiveEntry entry;
  ASSERT_TRUE(store.CreateArchive("水果", 2, ArchiveOrder::Alphabetical, entry));
  // The data file is named first, then the index file.
  EXPECT_EQ(entry.index_path, dir_.File(std::string("study/idx_") + kStamp + "_000345"));
  EXPECT_EQ(entry.name, "水果");
  EXPECT_EQ(entry.category, 2);
  EXPECT_EQ(entry.created, "2023-11-14");

  StudyArchive archive = Open(store, entry.index_path);
  const ArchiveHeader& h = archive.header;
  EXPECT_EQ(h.total_words, 3);
  EXPECT_EQ(h.unlearned_count, 3);
  EXPECT_EQ(h.hard_count, 0);
  EXPECT_EQ(h.category, 2);
  EXPECT_EQ(h.order, 0);
  EXPECT_EQ(FieldText(h.data_file), std::string("dat_") + kStamp + "_000012");
  std::string data = test::ReadFileBytes(CArchiveStore::DataFilePath(archive));
  EXPECT_EQ(data.size(), 3 * kWordRecordSize);

  std::vector<Record> records = Page(store, archive, 0);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(FieldText(records[0].record.word), "apple");  // LOWER(d_word) order
  EXPECT_EQ(FieldText(records[1].record.word), "Mango");
  EXPECT_EQ(FieldText(records[2].record.word), "Zebra");
  EXPECT_EQ(records[0].record.word_id, 3);
  EXPECT_EQ(records[0].record.voice, 1);  // low 8 bits of 257
  EXPECT_EQ(FieldText(records[0].record.phonetic).size(), 31u);
  EXPECT_EQ(FieldText(records[0].record.explanation).size(), 63u);
  EXPECT_EQ(FieldText(records[2].record.explanation), "n.\\n斑马");  // backslash-n kept
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].position, i + 1);
    EXPECT_EQ(records[i].record.offset, i * 139);
  }
}

TEST_F(ArchiveStoreTest, FieldsAreCutWithoutSplittingCharacters) {
  std::string chinese;
  for (int i = 0; i < 35; ++i) chinese += "汉";  // 70 bytes
  Write({{1, chinese, "", 0, chinese, 1 | 4}, {2, "a" + chinese, "", 0, "x" + chinese, 1 | 4}});
  CArchiveStore store = Store();
  std::vector<Record> records = Page(store, Open(store, Create(store, 2).index_path), 0);
  ASSERT_EQ(records.size(), 2u);
  // A 31- or 63-byte cut would end in half a character: one byte less is kept.
  EXPECT_EQ(FieldText(records[1].record.word), chinese.substr(0, 30));
  EXPECT_EQ(FieldText(records[1].record.explanation), chinese.substr(0, 62));
  EXPECT_EQ(FieldText(records[0].record.word), "a" + chinese.substr(0, 30));
  EXPECT_EQ(FieldText(records[0].record.explanation), "x" + chinese.substr(0, 62));
}

TEST_F(ArchiveStoreTest, ShuffledOrderHoldsTheSameWords) {
  WriteWords(50);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store, 4, ArchiveOrder::Shuffled).index_path);
  EXPECT_EQ(archive.header.order, 1);
  std::set<int> ids;
  for (const Record& r : Page(store, archive, 0)) ids.insert(r.record.word_id);
  EXPECT_EQ(ids.size(), 50u);
}

TEST_F(ArchiveStoreTest, ThemeIsStoredWholeAndItsLengthChecked) {
  Write({});
  CArchiveStore store = Store();
  std::string theme(254, 'T');
  ArchiveEntry entry;
  ASSERT_TRUE(store.CreateArchive(theme, 1, ArchiveOrder::Alphabetical, entry));
  std::string index = test::ReadFileBytes(entry.index_path);
  EXPECT_EQ(index.substr(18, 255), theme + '\0');
  EXPECT_EQ(entry.name, theme);

  struct Case {
    const char* name;
    std::string theme;
    bool valid;
  };
  const Case cases[] = {{"one_letter", "a", false},
                        {"one_chinese_character", "词", true},
                        {"254_bytes", std::string(254, 'x'), true},
                        {"255_bytes", std::string(255, 'x'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsThemeLengthValid(c.theme), c.valid);
  }
}

TEST_F(ArchiveStoreTest, EmptyCategoryMakesAnEmptyArchive) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store, 9);
  StudyArchive archive = Open(store, entry.index_path);
  EXPECT_EQ(archive.header.total_words, 0);
  EXPECT_EQ(test::ReadFileBytes(CArchiveStore::DataFilePath(archive)), "");
  EXPECT_EQ(CArchiveStore::PageCount(archive), 1);
  EXPECT_TRUE(store.ReadPage(archive, 0, [](const WordRecord&, int) { FAIL(); }));
  ASSERT_EQ(store.ListArchives().size(), 1u);
}

TEST_F(ArchiveStoreTest, PageBoundaries) {
  std::vector<DictWord> words;
  for (int id = 1; id <= 450; ++id) {
    int bits = 1 | 16;         // category 4: all 450
    if (id <= 199) bits |= 2;  // category 1: 199
    if (id <= 200) bits |= 4;  // category 2: 200
    if (id <= 201) bits |= 8;  // category 3: 201
    char word[16];
    std::snprintf(word, sizeof word, "w%05d", id);
    words.push_back({id, word, "", 0, "", bits});
  }
  Write(words);
  CArchiveStore store = Store();
  struct Case {
    const char* name;
    int category;
    int pages;
    int page;
    int first;  // first position delivered, 0 for none
    int count;
  };
  const Case cases[] = {
      {"199_one_page", 1, 1, 0, 1, 199},   {"200_two_pages", 2, 2, 0, 1, 200},
      {"200_second_empty", 2, 2, 1, 0, 0}, {"201_second_page", 3, 2, 1, 201, 1},
      {"450_page_1", 4, 3, 1, 201, 200},   {"450_page_2", 4, 3, 2, 401, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StudyArchive archive = Open(store, Create(store, c.category).index_path);
    EXPECT_EQ(CArchiveStore::PageCount(archive), c.pages);
    std::vector<Record> records = Page(store, archive, c.page);
    ASSERT_EQ(static_cast<int>(records.size()), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(records.front().position, c.first);
    EXPECT_EQ(records.back().position, c.first + c.count - 1);
    EXPECT_EQ(records.front().record.word_id, c.first);
    EXPECT_EQ(records.back().record.offset, (c.first + c.count - 2) * 139);
  }
}

// The CLI passes any page number: page * 200 used to overflow, and the read at the wrapped
// offset failed, so a page past the end reported an unreadable data file.
TEST_F(ArchiveStoreTest, PageFarPastTheEndIsEmptyNotAnError) {
  WriteWords(450);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store).index_path);
  for (int page : {3, 20000000, 2147483647}) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(store.ReadPage(archive, page, [](const WordRecord&, int) { FAIL(); }));
  }
}

TEST_F(ArchiveStoreTest, MarksMoveCountsOnceAndReachTheFiles) {
  WriteWords(5);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  StudyArchive archive = Open(store, entry.index_path);
  const int third = 2 * 139;

  ASSERT_TRUE(store.SetLearned(archive, third, 1));
  EXPECT_EQ(archive.header.unlearned_count, 4);
  EXPECT_EQ(archive.header.last_learned, 2);
  ASSERT_TRUE(store.SetLearned(archive, third, 1));  // already learned: nothing changes
  EXPECT_EQ(archive.header.unlearned_count, 4);
  ASSERT_TRUE(store.SetLearned(archive, third, 0));
  EXPECT_EQ(archive.header.unlearned_count, 5);
  EXPECT_EQ(archive.header.last_learned, 2);  // stays at the record last marked

  ASSERT_TRUE(store.SetHard(archive, 0, 1));
  ASSERT_TRUE(store.SetHard(archive, 4 * 139, 1));
  EXPECT_EQ(archive.header.hard_count, 2);
  // The header on disk is the one in memory, and the mark bytes are in the data file.
  StudyArchive reread = Open(store, entry.index_path);
  EXPECT_EQ(reread.header.hard_count, 2);
  EXPECT_EQ(reread.header.unlearned_count, 5);
  std::string data = test::ReadFileBytes(CArchiveStore::DataFilePath(archive));
  EXPECT_EQ(data[0 + 10], 1);
  EXPECT_EQ(data[4 * 139 + 10], 1);
  EXPECT_EQ(data[third + 8], 0);

  std::vector<Record> hard;
  ASSERT_TRUE(store.ReadHardWords(archive, [&](const WordRecord& r, int p) {
    hard.push_back({r, p});
  }));
  ASSERT_EQ(hard.size(), 2u);
  EXPECT_EQ(hard[0].position, 1);
  EXPECT_EQ(hard[1].position, 5);

  // A count already at 0 stays there while the mark byte is still cleared.
  archive.header.hard_count = 0;
  ASSERT_TRUE(store.SaveHeader(archive));
  ASSERT_TRUE(store.SetHard(archive, 0, 0));
  EXPECT_EQ(archive.header.hard_count, 0);
  EXPECT_EQ(test::ReadFileBytes(CArchiveStore::DataFilePath(archive))[10], 0);
}

// A header whose counts were INT_MAX overflowed when a mark added one (undefined behaviour; a
// release build wrote -2147483648 into the header).
TEST_F(ArchiveStoreTest, CountAtIntMaxDoesNotOverflow) {
  WriteWords(3);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store).index_path);
  ASSERT_TRUE(store.SetLearned(archive, 0, 1));  // so that unmarking it counts one up
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    bool learned;
    int flag;
  };
  const Case cases[] = {{"unlearned_count_up", true, 0}, {"hard_count_up", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    archive.header.unlearned_count = kMax;
    archive.header.hard_count = kMax;
    ASSERT_TRUE(c.learned ? store.SetLearned(archive, 0, c.flag)
                          : store.SetHard(archive, 0, c.flag));
    EXPECT_EQ(archive.header.unlearned_count, kMax);
    EXPECT_EQ(archive.header.hard_count, kMax);
    ArchiveHeader saved = HeaderOnDisk(archive.index_path);
    EXPECT_EQ(saved.unlearned_count, kMax);
    EXPECT_EQ(saved.hard_count, kMax);
  }
}

TEST_F(ArchiveStoreTest, MarkThatCannotBeStoredChangesNoCount) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  StudyArchive archive = Open(store, entry.index_path);
  const std::string index_before = test::ReadFileBytes(entry.index_path);
  std::string data_path = CArchiveStore::DataFilePath(archive);

  struct Case {
    const char* name;
    int offset;
  };
  const Case bad_offsets[] = {{"negative", -139}, {"inside_a_record", 140}, {"beyond", 3 * 139}};
  for (const Case& c : bad_offsets) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(store.SetLearned(archive, c.offset, 1));
  }

  // The limit applies to write positions: 100 stops the mark byte itself, 200 lets it
  // through but cuts the new header short, so the byte must be put back.
  for (rlim_t bytes : {100, 200}) {
    SCOPED_TRACE(bytes);
    {
      FileSizeLimit limit(bytes);
      EXPECT_FALSE(store.SetHard(archive, 139, 1));
    }
    EXPECT_EQ(archive.header.hard_count, 0);
    EXPECT_EQ(test::ReadFileBytes(data_path)[139 + 10], 0);
    EXPECT_EQ(test::ReadFileBytes(entry.index_path), index_before);
  }

  // The data file is gone: the mark is lost and says so; counts and header file stay.
  ASSERT_EQ(::unlink(data_path.c_str()), 0);
  EXPECT_FALSE(store.SetLearned(archive, 0, 1));
  EXPECT_EQ(archive.header.unlearned_count, 3);
  EXPECT_EQ(test::ReadFileBytes(entry.index_path), index_before);
  EXPECT_EQ(StudyFiles().size(), 1u);  // no temporary file left behind
}

TEST_F(ArchiveStoreTest, FailedHeaderReplaceKeepsTheOldFile) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  StudyArchive archive = Open(store, entry.index_path);
  const std::string before = test::ReadFileBytes(entry.index_path);
  archive.header.hard_count = 3;
  {
    FileSizeLimit limit(200);  // the new header is cut off part way
    EXPECT_FALSE(store.SaveHeader(archive));
  }
  EXPECT_EQ(test::ReadFileBytes(entry.index_path), before);
  EXPECT_EQ(StudyFiles().size(), 2u);
  // A temporary file left by a crash is never taken for an archive.
  test::WriteFileBytes(dir_.File("study/.tmp-abcdef"), std::string(560, '\0'));
  EXPECT_EQ(store.ListArchives().size(), 1u);
}

// Every header rewrite used to make the index file 0644: an archive in a private study folder
// became readable by everyone with its first mark.
TEST_F(ArchiveStoreTest, HeaderRewriteKeepsThePermissionBits) {
  WriteWords(3);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store).index_path);
  for (mode_t mode : {0600, 0640, 0664, 0444}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(archive.index_path.c_str(), mode), 0);
    ASSERT_TRUE(store.SetHard(archive, 0, archive.header.hard_count == 0 ? 1 : 0));
    struct stat info {};
    ASSERT_EQ(::stat(archive.index_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
}

// Creation writes its files under temporary names and renames them: their permission bits are
// still those of a file made directly, 0644 less the umask, and each file has one name.
TEST_F(ArchiveStoreTest, CreatedFilesTakeTheUmask) {
  WriteWords(3);
  CArchiveStore store = Store();
  for (mode_t mask : {022, 027, 077}) {
    SCOPED_TRACE(mask);
    const mode_t saved = ::umask(mask);
    const ArchiveEntry entry = Create(store);
    ::umask(saved);
    for (const std::string& path :
         {entry.index_path, CArchiveStore::DataFilePath(Open(store, entry.index_path))}) {
      struct stat info {};
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0644u & ~mask);
      EXPECT_EQ(info.st_nlink, 1u);
    }
  }
  EXPECT_EQ(StudyFiles().size(), 6u);  // no temporary file is left
}

TEST_F(ArchiveStoreTest, FailedCreationLeavesNothing) {
  WriteWords(3);  // 417 bytes of records, a 560-byte header
  CArchiveStore store = Store();
  ArchiveEntry entry;
  struct Case {
    const char* name;
    rlim_t limit;
  };
  const Case cases[] = {{"data_write_fails", 300}, {"header_write_fails", 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      FileSizeLimit limit(c.limit);
      EXPECT_FALSE(store.CreateArchive("主题", 4, ArchiveOrder::Alphabetical, entry));
    }
    EXPECT_TRUE(StudyFiles().empty());
  }
  // A category or an order the header cannot name is refused before anything is written.
  EXPECT_FALSE(store.CreateArchive("主题", 11, ArchiveOrder::Alphabetical, entry));
  EXPECT_FALSE(store.CreateArchive("主题", 4, static_cast<ArchiveOrder>(2), entry));
  EXPECT_TRUE(StudyFiles().empty());
  std::filesystem::remove(dir_.File("study"));
  EXPECT_FALSE(
      store.CreateArchive("主题", 4, ArchiveOrder::Alphabetical, entry));  // no study folder
}

TEST_F(ArchiveStoreTest, ArchivesOfTheSameSecondNeverClash) {
  WriteWords(2);
  // Every archive draws 5 first: the second one must find other names.
  CArchiveStore store = Store({5, 5, 5, 6, 7});
  ArchiveEntry first = Create(store);
  const std::string first_index = test::ReadFileBytes(first.index_path);
  StudyArchive first_archive = Open(store, first.index_path);
  const std::string first_data = test::ReadFileBytes(CArchiveStore::DataFilePath(first_archive));

  ArchiveEntry second = Create(store);
  EXPECT_NE(second.index_path, first.index_path);
  EXPECT_EQ(test::ReadFileBytes(first.index_path), first_index);
  EXPECT_EQ(test::ReadFileBytes(CArchiveStore::DataFilePath(first_archive)), first_data);
  EXPECT_EQ(store.ListArchives().size(), 2u);
  EXPECT_EQ(StudyFiles().size(), 4u);

  // When every name a store can draw is taken, creation fails and leaves nothing new.
  CArchiveStore stuck = Store({5});
  ArchiveEntry entry;
  EXPECT_FALSE(stuck.CreateArchive("主题", 4, ArchiveOrder::Alphabetical, entry));
  EXPECT_EQ(StudyFiles().size(), 4u);
}

TEST_F(ArchiveStoreTest, ListingAndDeleting) {
  WriteWords(2);
  CArchiveStore store = Store();
  ArchiveEntry made = Create(store);
  ArchiveHeader header;
  CopyToField(header.name, "upper");
  header.category = 3;
  WriteIndex("IDX_upper", header);                          // prefix in any case
  WriteIndex("other_file", header);                         // not an archive
  test::WriteFileBytes(dir_.File("study/idx_short"), "x");  // too short
  std::filesystem::create_directory(dir_.File("study/idx_dir"));
  // A link is a damaged archive: never followed, so neither listed nor opened.
  const std::string link = dir_.File("study/idx_link");
  ASSERT_EQ(::symlink(made.index_path.c_str(), link.c_str()), 0);
  StudyArchive through_link;
  EXPECT_FALSE(store.OpenArchive(through_link, link));

  std::vector<ArchiveEntry> listed = store.ListArchives();
  std::multiset<std::string> names;
  for (const ArchiveEntry& e : listed) names.insert(e.name);
  EXPECT_EQ(names, (std::multiset<std::string>{"主题", "upper"}));

  StudyArchive archive = Open(store, made.index_path);
  std::string data_path = CArchiveStore::DataFilePath(archive);
  ASSERT_TRUE(store.DeleteArchive(made.index_path));
  EXPECT_FALSE(test::FileExists(made.index_path));
  EXPECT_FALSE(test::FileExists(data_path));
  EXPECT_FALSE(store.DeleteArchive(dir_.File("study/idx_short")));  // unreadable header
  EXPECT_TRUE(test::FileExists(dir_.File("study/idx_short")));
  // An archive whose data file is already gone can still be removed.
  CopyToField(header.data_file, "dat_gone");
  std::string orphan = WriteIndex("idx_orphan", header);
  EXPECT_TRUE(store.DeleteArchive(orphan));
  EXPECT_FALSE(test::FileExists(orphan));

  std::filesystem::remove_all(dir_.File("study"));
  EXPECT_TRUE(store.ListArchives().empty());
}

// The review log beside an archive goes with it: removed by its deletion, and swept by a
// listing once no index file has its name (a deletion killed before the log went).
TEST_F(ArchiveStoreTest, TheReviewLogGoesWithItsArchive) {
  WriteWords(2);
  CArchiveStore store = Store();
  ArchiveEntry kept = Create(store);
  ArchiveEntry deleted = Create(store);
  const std::string kept_log = CArchiveStore::ReviewLogPath(kept.index_path);
  const std::string deleted_log = CArchiveStore::ReviewLogPath(deleted.index_path);
  EXPECT_EQ(kept_log, dir_.File("study/rev_") + kStamp + "_000002");
  test::WriteFileBytes(kept_log, "reviews");
  test::WriteFileBytes(deleted_log, "reviews");
  ArchiveHeader header;
  WriteIndex("IDX_upper", header);  // an index file's prefix in any case names its log
  test::WriteFileBytes(dir_.File("study/rev_upper"), "reviews");
  test::WriteFileBytes(dir_.File("study/rev_gone"), "reviews");
  // A link under a log's name is removed, never what it leads to.
  const std::string outside = dir_.File("outside");
  test::WriteFileBytes(outside, "keep");

  ASSERT_TRUE(store.DeleteArchive(deleted.index_path));
  EXPECT_FALSE(test::FileExists(deleted_log));
  ASSERT_EQ(::symlink(outside.c_str(), deleted_log.c_str()), 0);
  const std::string link_index =
      WriteIndex("idx_" + std::filesystem::path(deleted_log).filename().string().substr(4), header);
  ASSERT_TRUE(store.DeleteArchive(link_index));
  EXPECT_EQ(test::ReadFileBytes(outside), "keep");

  store.ListArchives();
  EXPECT_TRUE(test::FileExists(kept_log));
  EXPECT_TRUE(test::FileExists(dir_.File("study/rev_upper")));
  EXPECT_FALSE(test::FileExists(dir_.File("study/rev_gone")));
  EXPECT_FALSE(std::filesystem::is_symlink(deleted_log));
}

}  // namespace
}  // namespace vocabrix
