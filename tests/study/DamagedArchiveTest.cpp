// Damaged study archives: short, empty and random headers, counts out of every range, data file
// names that try to leave the study folder, data files that are short, links, second names of
// other files, folders or FIFOs. Every operation of the store must keep to the archive's own files,
// and opening must leave counts that agree with the marks. The table of damaged archives comes
// first; then single hostile files beside a live archive that the store made itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <numeric>
#include <optional>

#include "ArchiveStoreFixture.h"
#include "TestSupport.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveStore.h"

namespace vocabrix {
namespace {

constexpr int kRecord = static_cast<int>(kWordRecordSize);

// `count` records, the first marked learned and the second hard.
std::string Records(int count) {
  std::string bytes(static_cast<std::size_t>(count) * kWordRecordSize, '\0');
  for (int i = 0; i < count; ++i) {
    WordRecord record;
    record.offset = i * kRecord;
    record.word_id = i + 1;
    record.learned = i == 0 ? 1 : 0;
    record.hard = i == 1 ? 1 : 0;
    CopyToField(record.word, "word" + std::to_string(i));
    CopyToField(record.explanation, "n.\\n词");
    EncodeRecord(record, reinterpret_cast<unsigned char*>(bytes.data()) + record.offset);
  }
  return bytes;
}

std::string HeaderBytes(const ArchiveHeader& header) {
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A file outside study/ whose bytes and modification time must survive every case. Its bytes
// are records with marks, so that a read that reached it would deliver them.
struct Sentinel {
  std::string path;
  std::string bytes;
  timespec mtime{};
};

timespec ModificationTime(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mtim;
}

// The study folder of one case and the files it makes there.
class StudyFolder {
 public:
  explicit StudyFolder(std::string study) : study_(std::move(study)) {}
  std::string Path(const std::string& name) const { return study_ + name; }
  std::string Write(const std::string& name, std::string_view bytes) const {
    test::WriteFileBytes(Path(name), bytes);
    return Path(name);
  }
  // A header of `total` words, counts as the data file's marks say, naming "dat_1".
  static ArchiveHeader Header(int total = 3) {
    ArchiveHeader header;
    header.total_words = total;
    header.unlearned_count = total - 1;
    header.hard_count = 1;
    header.category = 4;
    CopyToField(header.name, "主题");
    CopyToField(header.created, "2023-11-14");
    CopyToField(header.data_file, "dat_1");
    return header;
  }
  static ArchiveHeader Naming(const std::string& data_file) {
    ArchiveHeader header = Header();
    std::memset(header.data_file, 0, sizeof header.data_file);
    std::memcpy(header.data_file, data_file.data(),
                std::min(data_file.size(), sizeof header.data_file));
    return header;
  }

 private:
  std::string study_;
};

// What a case's index file is called; the data file, when there is one, is "dat_1".
constexpr char kIndexName[] = "idx_20231114221320_000001";

struct Expected {
  bool listed = true;
  bool opens = true;
  std::optional<int> page{};  // records ReadPage delivers from page 0; nullopt: it fails
  bool complete = false;      // the data file holds every record the header claims
  std::optional<int> hard{};  // records ReadHardWords delivers; nullopt: it fails
  bool marks = false;         // SetLearned and SetHard of the first record succeed
  bool deletes = true;
};

// An archive read but never written to: it opens, its data file is out of reach.
constexpr Expected kUnreachableData = {};
// An index file the store cannot read at all.
constexpr Expected kNoHeader = {.listed = false, .opens = false, .deletes = false};

struct Paths {
  std::string beside;   // a file beside the program directory
  std::string outside;  // a file in another folder altogether
};

struct Case {
  const char* name;
  // Makes the case's files in study/; the index file is kIndexName.
  std::function<void(const StudyFolder& study, const Paths& sentinels)> make;
  Expected expected;
  std::function<void(const CArchiveStore& store, StudyArchive& archive)> also{};
};

void IndexOnly(const StudyFolder& study, const ArchiveHeader& header) {
  study.Write(kIndexName, HeaderBytes(header));
}
void IndexAndData(const StudyFolder& study, const ArchiveHeader& header, std::string_view data) {
  study.Write(kIndexName, HeaderBytes(header));
  study.Write("dat_1", data);
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"intact_for_comparison",
       [](const StudyFolder& s, const Paths&) {
         IndexAndData(s, StudyFolder::Header(), Records(3));
       },
       {.page = 3, .complete = true, .hard = 1, .marks = true}},
      {"empty_index_file", [](const StudyFolder& s, const Paths&) { s.Write(kIndexName, ""); },
       kNoHeader},
      {"short_header",
       [](const StudyFolder& s, const Paths&) {
         s.Write(kIndexName, HeaderBytes(StudyFolder::Header()).substr(0, 559));
         s.Write("dat_1", Records(3));
       },
       kNoHeader},
      {"zero_filled_header",
       [](const StudyFolder& s, const Paths&) {
         s.Write(kIndexName, std::string(kArchiveHeaderSize, '\0'));
       },
       kUnreachableData},
      {"random_bytes",
       [](const StudyFolder& s, const Paths&) {
         s.Write(kIndexName, test::RandomBytes(kArchiveHeaderSize, 560));
       },
       kUnreachableData},
      {"random_bytes_longer_than_a_header",
       [](const StudyFolder& s, const Paths&) {
         s.Write(kIndexName, test::RandomBytes(5000, 5000));
       },
       kUnreachableData},
      {"counts_at_int_max",
       [](const StudyFolder& s, const Paths&) {
         ArchiveHeader header = StudyFolder::Header(INT_MAX);
         header.unlearned_count = INT_MAX;
         header.hard_count = INT_MAX;
         header.last_learned = INT_MAX;
         IndexAndData(s, header, Records(3));
       },
       {.page = 3, .hard = 1, .marks = true}},
      {"total_70000_with_a_short_data_file",
       [](const StudyFolder& s, const Paths&) {
         IndexAndData(s, StudyFolder::Header(70000), Records(3));
       },
       {.page = 3, .hard = 1, .marks = true},
       [](const CArchiveStore& store, StudyArchive& archive) {
         EXPECT_EQ(archive.header.total_words, kMaxArchiveWords);
         EXPECT_TRUE(store.ReadPage(archive, kMaxArchiveWords / kRecordsPerPage,
                                    [](const WordRecord&, int) { FAIL(); }));
         EXPECT_FALSE(store.SetLearned(archive, 3 * kRecord, 1));
       }},
      {"hard_count_larger_than_the_marks",
       [](const StudyFolder& s, const Paths&) {
         ArchiveHeader header = StudyFolder::Header();
         header.hard_count = 50;
         header.unlearned_count = 99;
         IndexAndData(s, header, Records(3));
       },
       {.page = 3, .complete = true, .hard = 1, .marks = true}},
      {"negative_counts",
       [](const StudyFolder& s, const Paths&) {
         ArchiveHeader header = StudyFolder::Header(-5);
         header.unlearned_count = INT_MIN;
         header.hard_count = -7;
         header.last_learned = -1;
         IndexAndData(s, header, Records(3));
       },
       {.page = 0, .complete = true, .hard = 0}},
      {"category_200",
       [](const StudyFolder& s, const Paths&) {
         ArchiveHeader header = StudyFolder::Header();
         header.category = 200;
         header.order = 77;
         IndexAndData(s, header, Records(3));
       },
       {.page = 3, .complete = true, .hard = 1, .marks = true},
       [](const CArchiveStore&, StudyArchive& archive) {
         EXPECT_EQ(archive.header.category, 200);
         EXPECT_STREQ(CategoryName(archive.header.category), "");
       }},
      {"texts_without_their_nul",
       [](const StudyFolder& s, const Paths&) {
         ArchiveHeader header = StudyFolder::Naming("dat_" + std::string(252, 'x'));
         std::memset(header.name, 0xB0, sizeof header.name);
         std::memset(header.created, '9', sizeof header.created);
         IndexOnly(s, header);
         s.Write("dat_" + std::string(251, 'x'), Records(3));
       },
       kUnreachableData},
      // Names that would leave the study folder, each naming a real file with records.
      {"data_file_in_the_parent_folder",
       [](const StudyFolder& s, const Paths&) {
         IndexOnly(s, StudyFolder::Naming("../../beside"));
       },
       kUnreachableData},
      {"data_file_dot_dot",
       [](const StudyFolder& s, const Paths&) { IndexOnly(s, StudyFolder::Naming("..")); },
       kUnreachableData},
      {"data_file_behind_a_prefix_and_dot_dot",
       [](const StudyFolder& s, const Paths&) {
         std::filesystem::create_directory(s.Path("dat_1"));
         IndexOnly(s, StudyFolder::Naming("dat_1/../../../beside"));
       },
       kUnreachableData},
      {"data_file_with_backslashes",
       [](const StudyFolder& s, const Paths&) {
         IndexOnly(s, StudyFolder::Naming("dat_1\\..\\..\\..\\beside"));
       },
       kUnreachableData},
      {"data_file_absolute_path",
       [](const StudyFolder& s, const Paths& sentinels) {
         IndexOnly(s, StudyFolder::Naming(sentinels.outside));
       },
       kUnreachableData},
      {"data_file_is_the_index_file",
       [](const StudyFolder& s, const Paths&) { IndexOnly(s, StudyFolder::Naming(kIndexName)); },
       kUnreachableData},
      {"data_file_is_another_index_file",
       [](const StudyFolder& s, const Paths&) {
         s.Write("idx_other", HeaderBytes(StudyFolder::Header()) + Records(3));
         IndexOnly(s, StudyFolder::Naming("idx_other"));
       },
       kUnreachableData,
       [](const CArchiveStore& store, StudyArchive&) {
         StudyArchive other;
         EXPECT_TRUE(store.OpenArchive(other, store.study_dir() + "idx_other"));
       }},
      // Two and a half records: the half record's marks are there, the record is not.
      {"data_file_shorter_than_its_header_says",
       [](const StudyFolder& s, const Paths&) {
         std::string data = Records(3);
         data[2 * kWordRecordSize + kLearnedByte] = 1;
         IndexAndData(s, StudyFolder::Header(), data.substr(0, 2 * kWordRecordSize + 70));
       },
       {.page = 2, .hard = 1, .marks = true},
       [](const CArchiveStore& store, StudyArchive& archive) {
         EXPECT_FALSE(store.SetHard(archive, 2 * kRecord, 1));
         EXPECT_FALSE(store.SetLearned(archive, 2 * kRecord, 0));
       }},
      {"data_file_is_a_link_outside",
       [](const StudyFolder& s, const Paths& sentinels) {
         IndexOnly(s, StudyFolder::Header());
         ASSERT_EQ(::symlink(sentinels.outside.c_str(), s.Path("dat_1").c_str()), 0);
       },
       kUnreachableData},
      {"data_file_is_a_link_beside",
       [](const StudyFolder& s, const Paths&) {
         IndexOnly(s, StudyFolder::Header());
         ASSERT_EQ(::symlink("../../beside", s.Path("dat_1").c_str()), 0);
       },
       kUnreachableData},
      // A second name (a hard link) of a file elsewhere is a way to it, as a symbolic link is.
      {"data_file_is_a_second_name_of_a_file_outside",
       [](const StudyFolder& s, const Paths& sentinels) {
         IndexOnly(s, StudyFolder::Header());
         ASSERT_EQ(::link(sentinels.outside.c_str(), s.Path("dat_1").c_str()), 0);
       },
       kUnreachableData},
      {"data_file_is_a_second_name_of_a_file_beside",
       [](const StudyFolder& s, const Paths& sentinels) {
         IndexOnly(s, StudyFolder::Header());
         ASSERT_EQ(::link(sentinels.beside.c_str(), s.Path("dat_1").c_str()), 0);
       },
       kUnreachableData},
      {"data_file_is_a_folder",
       [](const StudyFolder& s, const Paths&) {
         IndexOnly(s, StudyFolder::Header());
         std::filesystem::create_directory(s.Path("dat_1"));
       },
       kUnreachableData},
      {"data_file_is_a_fifo",
       [](const StudyFolder& s, const Paths&) {
         IndexOnly(s, StudyFolder::Header());
         ASSERT_EQ(::mkfifo(s.Path("dat_1").c_str(), 0600), 0);
       },
       kUnreachableData},
      {"data_file_missing",
       [](const StudyFolder& s, const Paths&) { IndexOnly(s, StudyFolder::Header()); },
       kUnreachableData},
      {"index_file_is_a_link_outside",
       [](const StudyFolder& s, const Paths& sentinels) {
         ASSERT_EQ(::symlink(sentinels.outside.c_str(), s.Path(kIndexName).c_str()), 0);
         s.Write("dat_1", Records(3));
       },
       kNoHeader},
      {"index_file_is_a_folder",
       [](const StudyFolder& s, const Paths&) {
         std::filesystem::create_directory(s.Path(kIndexName));
       },
       kNoHeader},
  };
  return cases;
}

// The marks of the data file as its bytes say, for the records an opened header covers.
struct Marks {
  bool readable = false;  // a regular file of one name that the header names validly
  int records = 0;
  int learned = 0;
  int hard = 0;
};
Marks MarksOnDisk(const StudyArchive& archive) {
  Marks marks;
  const std::string path = CArchiveStore::DataFilePath(archive);
  struct stat info {};
  if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_nlink != 1) {
    return marks;
  }
  marks.readable = true;
  const std::string bytes = test::ReadFileBytes(path);
  marks.records = std::min(static_cast<int>(bytes.size() / kWordRecordSize),
                           std::max(archive.header.total_words, 0));
  for (int i = 0; i < marks.records; ++i) {
    marks.learned += bytes[static_cast<std::size_t>(i) * kWordRecordSize + kLearnedByte] != 0;
    marks.hard += bytes[static_cast<std::size_t>(i) * kWordRecordSize + kHardByte] != 0;
  }
  return marks;
}

// The counts agree with the marks; without a data file the store can read they are only kept
// from going below 0.
void ExpectCountsAgreeWithMarks(const StudyArchive& archive) {
  const Marks marks = MarksOnDisk(archive);
  if (!marks.readable) {
    EXPECT_GE(archive.header.unlearned_count, 0);
    EXPECT_GE(archive.header.hard_count, 0);
    return;
  }
  EXPECT_EQ(archive.header.unlearned_count, marks.records - marks.learned);
  EXPECT_EQ(archive.header.hard_count, marks.hard);
}

class DamagedArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(program_dir_);
    // Longer than a header, so that an index file that reached them would be read.
    sentinels_ = {{root_.File("beside"), Records(5)},
                  {elsewhere_.File("outside"), Records(5)},
                  {program_dir_ + "Vocabrix.dll", "the dictionary"}};
    for (Sentinel& sentinel : sentinels_) {
      test::WriteFileBytes(sentinel.path, sentinel.bytes);
      sentinel.mtime = ModificationTime(sentinel.path);
    }
  }
  void ExpectSentinelsUntouched() {
    for (const Sentinel& sentinel : sentinels_) {
      SCOPED_TRACE(sentinel.path);
      EXPECT_EQ(test::ReadFileBytes(sentinel.path), sentinel.bytes);
      const timespec mtime = ModificationTime(sentinel.path);
      EXPECT_EQ(mtime.tv_sec, sentinel.mtime.tv_sec);
      EXPECT_EQ(mtime.tv_nsec, sentinel.mtime.tv_nsec);
    }
  }

  test::TempDir root_{"damaged-archive"};
  test::TempDir elsewhere_{"elsewhere"};
  const std::string program_dir_ = root_.File("program/");
  std::vector<Sentinel> sentinels_;
};

TEST_F(DamagedArchive, EveryOperationKeepsToTheArchivesFilesAndCountsFollowTheMarks) {
  DictConnection closed;  // creating archives is not tried here
  const CArchiveStore store(closed, program_dir_);
  const Paths paths = {sentinels_[0].path, sentinels_[1].path};
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(store.study_dir());
    std::filesystem::create_directory(store.study_dir());
    const StudyFolder study(store.study_dir());
    c.make(study, paths);
    const std::string index = study.Path(kIndexName);
    const Expected& e = c.expected;

    const std::vector<ArchiveEntry> listed = store.ListArchives();
    EXPECT_EQ(std::ranges::count(listed, index, &ArchiveEntry::index_path), e.listed ? 1 : 0);

    StudyArchive archive{index, {}};
    EXPECT_EQ(store.OpenArchive(archive, index), e.opens);
    if (e.opens) {
      EXPECT_GE(archive.header.total_words, 0);
      EXPECT_LE(archive.header.total_words, kMaxArchiveWords);
      ExpectCountsAgreeWithMarks(archive);
    }

    int records = 0;
    auto count = [&records](const WordRecord& record, int position) {
      EXPECT_EQ(record.offset, (position - 1) * kRecord);
      ++records;
    };
    bool complete = !e.complete;
    const bool page_read = store.ReadPage(archive, 0, count, &complete);
    EXPECT_EQ(page_read ? std::optional<int>(records) : std::nullopt, e.page) << "page";
    EXPECT_EQ(complete, e.complete);
    records = 0;
    const bool hard_read = store.ReadHardWords(archive, count);
    EXPECT_EQ(hard_read ? std::optional<int>(records) : std::nullopt, e.hard) << "hard words";

    EXPECT_EQ(store.SetLearned(archive, 0, 0), e.marks);
    EXPECT_EQ(store.SetHard(archive, 0, 1), e.marks);
    if (c.also) c.also(store, archive);
    if (e.opens) {
      // What a mark left in memory is what the next opening finds on disk.
      StudyArchive reopened;
      ASSERT_TRUE(store.OpenArchive(reopened, index));
      ExpectCountsAgreeWithMarks(reopened);
      EXPECT_EQ(reopened.header.unlearned_count, archive.header.unlearned_count);
      EXPECT_EQ(reopened.header.hard_count, archive.header.hard_count);
    }

    EXPECT_EQ(store.DeleteArchive(index), e.deletes);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(index)), !e.deletes);
    ExpectSentinelsUntouched();
  }
}

// ---- hostile files beside a live archive ----

using test::Record;

class DamagedArchiveFiles : public test::ArchiveStoreFixture {};

// A fault elsewhere put another archive's index path into an open archive: the next mark
// replaced that archive's index file with this archive's header, and a mark after the index
// file was deleted made a new one. Either way a second index file named this archive's data
// file, and deleting it deleted the data. A header is saved only over the archive's own index.
TEST_F(DamagedArchiveFiles, HeaderIsSavedOnlyOverTheArchivesOwnIndexFile) {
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

// A header names its data file, and nothing but a "dat_" file beside it may be reached: not a
// file outside study/, not another archive's index file, not a link's target. A damaged name
// (256 bytes without a NUL, too long for the file system) used to make the archive impossible
// to delete; every such archive can be deleted, losing only its own index file.
TEST_F(DamagedArchiveFiles, CraftedDataFileNeverReachesAnotherFile) {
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
TEST_F(DamagedArchiveFiles, BackupOfAnIndexNeverReachesTheLiveArchive) {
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

TEST_F(DamagedArchiveFiles, ReadingTrustsOnlyWhatTheFilesHold) {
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
TEST_F(DamagedArchiveFiles, ShortDataFileIsReportedIncomplete) {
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
TEST_F(DamagedArchiveFiles, MarkInACutRecordMovedACountThatOpeningTookBack) {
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

TEST_F(DamagedArchiveFiles, OpeningCapsAndRefusesShortHeaders) {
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

// A FIFO named like an index file used to stop the listing in its open, waiting for a writer:
// the archive manager froze.
TEST_F(DamagedArchiveFiles, AFifoInStudyIsNotListedAndNeverBlocks) {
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
