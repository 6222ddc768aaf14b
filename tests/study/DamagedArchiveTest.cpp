// Damaged study archives: short, empty and random headers, counts out of every range, data file
// names that try to leave the study folder, data files that are short, links, second names of
// other files, folders or FIFOs. Every operation of the store must keep to the archive's own files,
// and opening must leave counts that agree with the marks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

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

}  // namespace
}  // namespace vocabrix
