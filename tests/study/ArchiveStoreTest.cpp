// The archive store on a dictionary and a study folder made by each test.
#include "study/ArchiveStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <numeric>
#include <set>

#include "DictionaryFixture.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC.
constexpr std::time_t kNow = 1700000000;
constexpr char kStamp[] = "20231114221320";

using test::FileSizeLimit;

struct Record {
  WordRecord record;
  int position;
};

class ArchiveStoreTest : public test::DictionaryTest {
 protected:
  void SetUp() override { std::filesystem::create_directory(dir_.File("study")); }

  void Write(const std::vector<DictWord>& words) { ASSERT_TRUE(DictionaryTest::Write(words)); }
  // `count` words in category 4, named so that alphabetical order is id order.
  void WriteWords(int count) {
    std::vector<DictWord> words;
    for (int id = 1; id <= count; ++id) {
      char word[16];
      std::snprintf(word, sizeof word, "w%05d", id);
      words.push_back({id, word, "s", 0, "n.\\n词", 1 | 16});
    }
    Write(words);
  }

  // A store whose clock stands still and whose random numbers come from `numbers` in turn.
  CArchiveStore Store(std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8}) {
    auto next = std::make_shared<std::size_t>(0);
    return CArchiveStore(
        db_, dir_.path() + "/", [] { return kNow; },
        [numbers, next] { return numbers[(*next)++ % numbers.size()]; });
  }

  ArchiveEntry Create(CArchiveStore& store, int category = 4,
                      ArchiveOrder order = ArchiveOrder::Alphabetical) {
    ArchiveEntry entry;
    EXPECT_TRUE(store.CreateArchive("主题", category, order, entry));
    return entry;
  }
  StudyArchive Open(CArchiveStore& store, const std::string& index_path) {
    StudyArchive archive;
    EXPECT_TRUE(store.OpenArchive(archive, index_path));
    return archive;
  }
  std::vector<Record> Page(CArchiveStore& store, const StudyArchive& archive, int page) {
    std::vector<Record> records;
    store.ReadPage(archive, page, [&](const WordRecord& r, int p) { records.push_back({r, p}); });
    return records;
  }
  std::set<std::string> StudyFiles() {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir_.File("study"))) {
      names.insert(file.path().filename().string());
    }
    return names;
  }
  // The header as the index file holds it, read without the store.
  ArchiveHeader HeaderOnDisk(const std::string& index_path) {
    std::string bytes = test::ReadFileBytes(index_path);
    EXPECT_EQ(bytes.size(), kArchiveHeaderSize);
    unsigned char raw[kArchiveHeaderSize] = {};
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), sizeof raw));
    ArchiveHeader header;
    DecodeHeader(raw, header);
    return header;
  }
  // An index file written directly, for damaged and crafted headers.
  std::string WriteIndex(const std::string& name, const ArchiveHeader& header) {
    unsigned char bytes[kArchiveHeaderSize];
    EncodeHeader(header, bytes);
    std::string path = dir_.File("study/" + name);
    test::WriteFileBytes(path, std::string_view(reinterpret_cast<char*>(bytes), sizeof bytes));
    return path;
  }
};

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

// A fault elsewhere put another archive's index path into an open archive: the next mark
// replaced that archive's index file with this archive's header, and a mark after the index
// file was deleted made a new one. Either way a second index file named this archive's data
// file, and deleting it deleted the data. A header is saved only over the archive's own index.
TEST_F(ArchiveStoreTest, HeaderIsSavedOnlyOverTheArchivesOwnIndexFile) {
  WriteWords(3);
  std::vector<int> numbers(40);
  std::iota(numbers.begin(), numbers.end(), 1);
  CArchiveStore store = Store(numbers);
  const ArchiveEntry other = Create(store);
  const std::string other_index = test::ReadFileBytes(other.index_path);
  const std::string other_data_path = CArchiveStore::DataFilePath(Open(store, other.index_path));
  const std::string other_data = test::ReadFileBytes(other_data_path);
  const std::string copy = dir_.File("copy");
  struct Case {
    const char* name;
    // Changes what the open archive's index path holds, or the path itself.
    std::function<void(StudyArchive&)> damage;
  };
  const Case cases[] = {
      {"index_file_deleted", [](StudyArchive& a) { ASSERT_EQ(::unlink(a.index_path.c_str()), 0); }},
      {"another_archives_index_path", [&](StudyArchive& a) { a.index_path = other.index_path; }},
      {"index_file_holds_another_archives_header",
       [&](StudyArchive& a) { test::WriteFileBytes(a.index_path, other_index); }},
      {"index_file_cut_short",
       [](StudyArchive& a) {
         test::WriteFileBytes(a.index_path, test::ReadFileBytes(a.index_path).substr(0, 400));
       }},
      {"index_file_is_a_link_to_its_copy",
       [&](StudyArchive& a) {
         std::filesystem::rename(a.index_path, copy);
         ASSERT_EQ(::symlink(copy.c_str(), a.index_path.c_str()), 0);
       }},
      {"index_file_is_a_folder",
       [](StudyArchive& a) {
         ASSERT_EQ(::unlink(a.index_path.c_str()), 0);
         ASSERT_TRUE(std::filesystem::create_directory(a.index_path));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StudyArchive archive = Open(store, Create(store).index_path);
    const std::string data_path = CArchiveStore::DataFilePath(archive);
    const std::string data = test::ReadFileBytes(data_path);
    c.damage(archive);
    const ArchiveHeader before = archive.header;
    const auto type = std::filesystem::symlink_status(archive.index_path).type();
    const bool regular = type == std::filesystem::file_type::regular;
    const std::string held = regular ? test::ReadFileBytes(archive.index_path) : "";
    const std::string copied = test::FileExists(copy) ? test::ReadFileBytes(copy) : "";

    EXPECT_FALSE(store.SetLearned(archive, 0, 1));
    EXPECT_FALSE(store.SetHard(archive, 139, 1));
    EXPECT_FALSE(store.SaveHeader(archive));
    EXPECT_EQ(archive.header.unlearned_count, before.unlearned_count);
    EXPECT_EQ(archive.header.hard_count, before.hard_count);
    // Nothing was written: the mark bytes were put back, the index path is as it was.
    EXPECT_EQ(test::ReadFileBytes(data_path), data);
    EXPECT_EQ(std::filesystem::symlink_status(archive.index_path).type(), type);
    if (regular) {
      EXPECT_EQ(test::ReadFileBytes(archive.index_path), held);
    }
    if (!copied.empty()) {
      EXPECT_EQ(test::ReadFileBytes(copy), copied);
    }
    EXPECT_EQ(test::ReadFileBytes(other.index_path), other_index);
    EXPECT_EQ(test::ReadFileBytes(other_data_path), other_data);
    // No index file but (at most) its own names the archive's data file.
    int naming = 0;
    for (const ArchiveEntry& listed : store.ListArchives()) {
      naming += FieldText(HeaderOnDisk(listed.index_path).data_file) == FieldText(before.data_file);
    }
    EXPECT_LE(naming, 1);
  }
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

// A header names its data file, and nothing but a "dat_" file beside it may be reached: not a
// file outside study/, not another archive's index file, not a link's target. A damaged name
// (256 bytes without a NUL, too long for the file system) used to make the archive impossible
// to delete; every such archive can be deleted, losing only its own index file.
TEST_F(ArchiveStoreTest, CraftedDataFileNeverReachesAnotherFile) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry live = Create(store);
  const std::string live_data = CArchiveStore::DataFilePath(Open(store, live.index_path));
  const std::string live_index_name = std::filesystem::path(live.index_path).filename().string();
  // A file named like the first 255 bytes of the unterminated name below.
  const std::string cut_name = "dat_" + std::string(251, 'x');
  test::WriteFileBytes(dir_.File("study/" + cut_name), "keep");
  std::vector<std::string> kept = {dir_.File("Vocabrix.dll"), live.index_path, live_data,
                                   dir_.File("study/" + cut_name)};
  std::vector<std::string> kept_bytes;
  for (const std::string& path : kept) kept_bytes.push_back(test::ReadFileBytes(path));

  enum class Make { kNothing, kLinkToLiveData, kLinkOutside, kDirectory, kFifo, kSecondName };
  struct Case {
    const char* name;
    std::string data_file;
    Make make;
  };
  const Case cases[] = {
      {"parent_path", "../Vocabrix.dll", Make::kNothing},
      {"empty", "", Make::kNothing},
      {"dot", ".", Make::kNothing},
      {"dot_dot", "..", Make::kNothing},
      {"sub_folder", "sub/dat_x", Make::kNothing},
      {"backslash_parent", "..\\Vocabrix.dll", Make::kNothing},
      {"another_index_file", live_index_name, Make::kNothing},
      {"no_dat_prefix", "data_x", Make::kNothing},
      {"unterminated_256_bytes", "dat_" + std::string(252, 'x'), Make::kNothing},
      {"link_to_live_data", "dat_link", Make::kLinkToLiveData},
      {"link_outside", "dat_outside", Make::kLinkOutside},
      {"directory", "dat_dir", Make::kDirectory},
      {"fifo", "dat_fifo", Make::kFifo},
      // A second name of the live data file: the same file, yet another archive's.
      {"second_name_of_live_data", "dat_second", Make::kSecondName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = dir_.File("study/" + c.data_file);
    switch (c.make) {
      case Make::kNothing:
        break;
      case Make::kLinkToLiveData:
        ASSERT_EQ(::symlink(live_data.c_str(), made.c_str()), 0);
        break;
      case Make::kLinkOutside:
        ASSERT_EQ(::symlink("../Vocabrix.dll", made.c_str()), 0);
        break;
      case Make::kDirectory:
        ASSERT_TRUE(std::filesystem::create_directory(made));
        break;
      case Make::kFifo:
        ASSERT_EQ(::mkfifo(made.c_str(), 0600), 0);
        break;
      case Make::kSecondName:
        ASSERT_EQ(::link(live_data.c_str(), made.c_str()), 0);
        break;
    }
    ArchiveHeader header;
    header.total_words = 3;
    header.hard_count = 1;
    ASSERT_LE(c.data_file.size(), sizeof header.data_file);
    std::memcpy(header.data_file, c.data_file.data(), c.data_file.size());
    std::string index = WriteIndex("idx_crafted", header);
    StudyArchive archive;
    ASSERT_TRUE(store.OpenArchive(archive, index));
    EXPECT_FALSE(store.ReadPage(archive, 0, [](const WordRecord&, int) { FAIL(); }));
    EXPECT_FALSE(store.ReadHardWords(archive, [](const WordRecord&, int) { FAIL(); }));
    EXPECT_FALSE(store.SetLearned(archive, 0, 1));
    EXPECT_TRUE(store.DeleteArchive(index));
    EXPECT_FALSE(test::FileExists(index));
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(test::ReadFileBytes(kept[i]), kept_bytes[i]) << kept[i];
    }
    // A link, FIFO or second name under the data file's name goes with the archive (the live
    // data file keeps its own name); a folder stays.
    if (c.make == Make::kDirectory) {
      EXPECT_TRUE(std::filesystem::is_directory(made));
    } else if (c.make != Make::kNothing) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made)));
    }
  }
}

// An index file copied out of study/ (a backup) used to be paired with the live data file in
// study/: deleting the backup deleted the live archive's data, a mark on the backup went into
// the live data file, and reading the backup showed the live records.
TEST_F(ArchiveStoreTest, BackupOfAnIndexNeverReachesTheLiveArchive) {
  WriteWords(3);
  CArchiveStore store = Store();
  ArchiveEntry live = Create(store);
  StudyArchive live_archive = Open(store, live.index_path);
  const std::string live_data_path = CArchiveStore::DataFilePath(live_archive);
  ASSERT_TRUE(store.SetHard(live_archive, 139, 1));
  const std::string live_index = test::ReadFileBytes(live.index_path);
  const std::string live_data = test::ReadFileBytes(live_data_path);
  auto live_untouched = [&] {
    EXPECT_EQ(test::ReadFileBytes(live.index_path), live_index);
    EXPECT_EQ(test::ReadFileBytes(live_data_path), live_data);
  };

  std::filesystem::create_directory(dir_.File("BACKUP"));
  const std::string backup =
      dir_.File("BACKUP/" + std::filesystem::path(live.index_path).filename().string());
  const std::string backup_data =
      dir_.File("BACKUP/" + std::filesystem::path(live_data_path).filename().string());

  // Only the index file was copied: the backup has no data file.
  test::WriteFileBytes(backup, live_index);
  StudyArchive archive = Open(store, backup);
  EXPECT_EQ(CArchiveStore::DataFilePath(archive), backup_data);
  EXPECT_FALSE(store.ReadPage(archive, 0, [](const WordRecord&, int) { FAIL(); }));
  EXPECT_FALSE(store.ReadHardWords(archive, [](const WordRecord&, int) { FAIL(); }));
  EXPECT_FALSE(store.SetLearned(archive, 0, 1));
  EXPECT_EQ(test::ReadFileBytes(backup), live_index);
  EXPECT_TRUE(store.DeleteArchive(backup));
  EXPECT_FALSE(test::FileExists(backup));
  live_untouched();

  // Both files were copied: the backup is an archive of its own.
  test::WriteFileBytes(backup, live_index);
  test::WriteFileBytes(backup_data, live_data);
  archive = Open(store, backup);
  std::vector<Record> records = Page(store, archive, 0);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].record.hard, 1);
  ASSERT_TRUE(store.SetLearned(archive, 0, 1));
  ASSERT_TRUE(store.SetHard(archive, 139, 0));
  EXPECT_EQ(test::ReadFileBytes(backup_data)[8], 1);
  EXPECT_EQ(Open(store, backup).header.unlearned_count, 2);
  EXPECT_TRUE(store.DeleteArchive(backup));
  EXPECT_FALSE(test::FileExists(backup));
  EXPECT_FALSE(test::FileExists(backup_data));
  live_untouched();
  EXPECT_EQ(store.ListArchives().size(), 1u);
}

TEST_F(ArchiveStoreTest, ReadingTrustsOnlyWhatTheFilesHold) {
  WriteWords(250);
  CArchiveStore store = Store();
  ArchiveEntry entry = Create(store);
  StudyArchive archive = Open(store, entry.index_path);
  ASSERT_TRUE(store.SetHard(archive, 0, 1));
  ASSERT_TRUE(store.SetHard(archive, 240 * 139, 1));
  // The header claims more than the data file holds.
  archive.header.total_words = 300;
  archive.header.hard_count = 10;
  EXPECT_EQ(Page(store, archive, 1).size(), 50u);
  int hard = 0;
  ASSERT_TRUE(store.ReadHardWords(archive, [&](const WordRecord&, int) { ++hard; }));
  EXPECT_EQ(hard, 2);
  EXPECT_FALSE(store.SetLearned(archive, 260 * 139, 1));  // not in the file
  EXPECT_EQ(archive.header.unlearned_count, 250);

  // A hard count below the marks limits the list.
  archive.header.hard_count = 1;
  hard = 0;
  store.ReadHardWords(archive, [&](const WordRecord&, int) { ++hard; });
  EXPECT_EQ(hard, 1);
}

// A data file shorter than its header says read like a whole archive, so an export wrote part
// of the archive and reported success. The reads still deliver what is there (a view shows
// it) and tell the caller that records are missing.
TEST_F(ArchiveStoreTest, ShortDataFileIsReportedIncomplete) {
  WriteWords(250);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store).index_path);
  ASSERT_TRUE(store.SetHard(archive, 0, 1));
  ASSERT_TRUE(store.SetHard(archive, 240 * 139, 1));
  const std::string data_path = CArchiveStore::DataFilePath(archive);
  const std::string whole = test::ReadFileBytes(data_path);
  struct Case {
    const char* name;
    std::size_t bytes;  // of the data file, or npos for none
    int page;
    std::size_t page_records;
    std::size_t hard_records;
    bool read;
    bool complete;
  };
  constexpr std::size_t kNone = std::string::npos;
  const Case cases[] = {
      {"whole", 250 * 139, 1, 50, 2, true, true},
      {"whole_page_past_the_end", 250 * 139, 7, 0, 2, true, true},
      {"last_record_cut", 250 * 139 - 1, 1, 49, 2, true, false},  // both hard marks are there
      {"first_page_whole", 200 * 139, 0, 200, 1, true, false},
      {"empty", 0, 0, 0, 0, true, false},
      {"missing", kNone, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data_path);
    if (c.bytes != kNone) test::WriteFileBytes(data_path, whole.substr(0, c.bytes));
    std::size_t records = 0;
    auto count = [&](const WordRecord&, int) { ++records; };
    bool complete = !c.complete;
    EXPECT_EQ(store.ReadPage(archive, c.page, count, &complete), c.read);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(records, c.page_records);
    records = 0;
    complete = !c.complete;
    EXPECT_EQ(store.ReadHardWords(archive, count, &complete), c.read);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(records, c.hard_records);
    // Without the flag the same records arrive and a short file is no failure.
    records = 0;
    EXPECT_EQ(store.ReadPage(archive, c.page, count), c.read);
    EXPECT_EQ(records, c.page_records);
  }
}

// A record cut short by the end of the data file took a mark when its mark byte was there: the
// count moved, the reads never showed the record, and the next opening, which counts whole
// records only, took the count back.
TEST_F(ArchiveStoreTest, MarkInACutRecordMovedACountThatOpeningTookBack) {
  WriteWords(3);
  CArchiveStore store = Store();
  StudyArchive archive = Open(store, Create(store).index_path);
  const std::string data_path = CArchiveStore::DataFilePath(archive);
  // The third record keeps its mark bytes and loses the rest.
  const std::string cut = test::ReadFileBytes(data_path).substr(0, 2 * 139 + 70);
  test::WriteFileBytes(data_path, cut);
  archive = Open(store, archive.index_path);
  const ArchiveHeader before = archive.header;
  EXPECT_FALSE(store.SetLearned(archive, 2 * 139, 1));
  EXPECT_FALSE(store.SetHard(archive, 2 * 139, 1));
  EXPECT_EQ(test::ReadFileBytes(data_path), cut);
  EXPECT_EQ(archive.header.unlearned_count, before.unlearned_count);
  EXPECT_EQ(archive.header.hard_count, before.hard_count);
  EXPECT_EQ(Open(store, archive.index_path).header.unlearned_count, before.unlearned_count);
  // The whole records still take marks.
  EXPECT_TRUE(store.SetHard(archive, 139, 1));
  EXPECT_EQ(Open(store, archive.index_path).header.hard_count, 1);
}

// A mark killed between its byte and its header (a crash, kill -9) left counts that disagreed
// with the marks for good. Opening recounts the marks and saves the counts where they differ.
TEST_F(ArchiveStoreTest, KilledMarkIsRepairedWhenTheArchiveIsOpened) {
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
TEST_F(ArchiveStoreTest, TemporaryFilesOfKilledSavesAreRemoved) {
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
TEST_F(ArchiveStoreTest, DataFilesOfKilledCreationsAreRemovedWhenListing) {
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
TEST_F(ArchiveStoreTest, IndexFileThatCannotBeReadKeepsEveryDataFile) {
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
TEST_F(ArchiveStoreTest, ListingNeverTakesTheDataFileOfACreationInProgress) {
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

TEST_F(ArchiveStoreTest, OpeningCapsAndRefusesShortHeaders) {
  Write({});
  CArchiveStore store = Store();
  ArchiveHeader header;
  header.total_words = 70000;
  header.unlearned_count = -5;
  header.hard_count = -1;
  StudyArchive archive;
  ASSERT_TRUE(store.OpenArchive(archive, WriteIndex("idx_big", header)));
  EXPECT_EQ(archive.header.total_words, 65535);
  EXPECT_EQ(archive.header.unlearned_count, 0);
  EXPECT_EQ(archive.header.hard_count, 0);

  test::WriteFileBytes(dir_.File("study/idx_short"), std::string(559, '\0'));
  EXPECT_FALSE(store.OpenArchive(archive, dir_.File("study/idx_short")));
  EXPECT_FALSE(store.OpenArchive(archive, dir_.File("study/idx_missing")));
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

// A FIFO named like an index file used to stop the listing in its open, waiting for a writer:
// the archive manager froze.
TEST_F(ArchiveStoreTest, AFifoInStudyIsNotListedAndNeverBlocks) {
  WriteWords(2);
  CArchiveStore store = Store();
  Create(store);
  std::string fifo = dir_.File("study/idx_fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto listing = std::async(std::launch::async, [&] { return store.ListArchives(); });
  if (listing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Give the blocked open its writer so that the test can end, then report the hang.
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    listing.wait();
    if (writer >= 0) close(writer);
    FAIL() << "the listing blocked on the FIFO";
  }
  EXPECT_EQ(listing.get().size(), 1u);
  StudyArchive archive;
  EXPECT_FALSE(store.OpenArchive(archive, fifo));
}

}  // namespace
}  // namespace vocabrix
