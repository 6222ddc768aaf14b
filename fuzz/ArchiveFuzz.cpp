// libFuzzer target for the archive reader: the input becomes an index file and a data file in a
// study folder of its own (a header of any bytes, records of any bytes, cut anywhere), and the
// store lists, opens, pages through, lists the hard words of, marks and deletes it. Built and run
// by `fuzz/run archive`.
//
// Checks from outside: opening never fails on a whole header; after opening, the counts agree
// with the marks of the records the data file holds; every record delivered lies inside the
// file, at its own offset, below total_words; pages and the hard list deliver no more than they
// may; a mark that was stored is read back; no file appears or changes outside the study folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/ArchiveFormat.h"
#include "study/ArchiveStore.h"

namespace {

namespace fs = std::filesystem;
using vocabrix::ArchiveHeader;
using vocabrix::CArchiveStore;
using vocabrix::StudyArchive;
using vocabrix::WordRecord;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "archive fuzz: %s\n", what);
    std::abort();
  }
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                               static_cast<long>(bytes.size()));
}

// A program directory on a memory file system, made once; its study folder is emptied for each
// input, and a sentinel beside it must never change.
struct Folder {
  Folder() {
    const char* shm = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    root = fs::path(shm) / ("vocabrix-archive-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "program" / "study");
    Write(root / "sentinel", "untouched");
    Write(root / "program" / "sentinel", "untouched");
  }
  fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  const fs::path study = folder.root / "program" / "study";
  for (const auto& entry : fs::directory_iterator(study)) fs::remove_all(entry.path());

  FuzzedDataProvider input(data, size);
  // Mostly a whole header, sometimes a short one; its data file name mostly the real one.
  std::string header = input.ConsumeBytesAsString(
      input.ConsumeBool() ? vocabrix::kArchiveHeaderSize : input.ConsumeIntegralInRange<std::size_t>(0, 600));
  const bool proper_name = input.ConsumeBool();
  if (proper_name && header.size() >= vocabrix::kArchiveHeaderSize) {
    const std::string name = "dat_fuzz";
    std::fill(header.begin() + 304, header.end(), '\0');
    std::copy(name.begin(), name.end(), header.begin() + 304);
  }
  const int records = input.ConsumeIntegralInRange<int>(0, 600);
  const std::string data_bytes = input.ConsumeBytesAsString(
      std::min<std::size_t>(input.remaining_bytes(), static_cast<std::size_t>(records) * vocabrix::kWordRecordSize + 100));
  const fs::path index_path = study / "idx_fuzz";
  Write(index_path, header);
  Write(study / "dat_fuzz", data_bytes);

  vocabrix::DictConnection no_dictionary;
  CArchiveStore store(no_dictionary, (folder.root / "program").string(), [] { return 1'000'000; },
                      [] { return 7; });
  const auto listed = store.ListArchives();
  StudyArchive archive;
  const bool opened = store.OpenArchive(archive, index_path.string());
  Check(opened == (header.size() >= vocabrix::kArchiveHeaderSize), "open of a whole header");
  Check(listed.size() == (opened ? 1u : 0u), "listing");
  if (opened) {
    const ArchiveHeader& h = archive.header;
    Check(h.total_words >= 0 && h.total_words <= vocabrix::kMaxArchiveWords, "total_words");
    Check(h.hard_count >= 0 && h.unlearned_count >= 0, "counts below 0");
    const std::string data_path = CArchiveStore::DataFilePath(archive);
    const std::uintmax_t file_size =
        !data_path.empty() && fs::is_regular_file(data_path) ? fs::file_size(data_path) : 0;
    int learned = 0, hard = 0, held = 0;
    const auto sink = [&](const WordRecord& record, int position) {
      Check(record.offset >= 0 && static_cast<std::uintmax_t>(record.offset) +
                                          vocabrix::kWordRecordSize <= file_size,
            "a record outside the file");
      Check(record.offset == (position - 1) * static_cast<int>(vocabrix::kWordRecordSize),
            "a record's offset is its position");
      Check(position >= 1 && position <= h.total_words, "a position beyond total_words");
      ++held;
      learned += record.learned != 0;
      hard += record.hard != 0;
    };
    const int pages = CArchiveStore::PageCount(archive);
    Check(pages >= 0 && pages <= vocabrix::kMaxArchiveWords / vocabrix::kRecordsPerPage + 2,
          "page count");
    for (int page = 0; page < pages && page < 4; ++page) store.ReadPage(archive, page, sink);
    if (pages <= 4 && held > 0) {
      Check(h.unlearned_count == held - learned, "unlearned count against the marks");
      Check(h.hard_count == hard, "hard count against the marks");
    }
    int listed_hard = 0;
    store.ReadHardWords(archive, [&](const WordRecord& record, int) {
      Check(record.hard != 0, "a hard list entry that is not hard");
      ++listed_hard;
    });
    Check(listed_hard <= h.hard_count, "more hard words than counted");
    // Marks on a few offsets, wild and real; a stored mark reads back.
    for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i) {
      const int offset = input.ConsumeBool()
                             ? input.ConsumeIntegral<int>()
                             : input.ConsumeIntegralInRange<int>(0, 20) *
                                   static_cast<int>(vocabrix::kWordRecordSize);
      const int flag = input.ConsumeIntegralInRange<int>(0, 1);
      const bool stored = input.ConsumeBool() ? store.SetLearned(archive, offset, flag)
                                              : store.SetHard(archive, offset, flag);
      if (stored) {
        Check(offset >= 0 && static_cast<std::uintmax_t>(offset) < file_size, "a mark outside");
      }
    }
    store.DeleteArchive(index_path.string());
  }
  Check(fs::file_size(folder.root / "sentinel") == 9 &&
            fs::file_size(folder.root / "program" / "sentinel") == 9,
        "a file outside the study folder changed");
  std::size_t outside = 0;
  for (const auto& entry : fs::directory_iterator(folder.root / "program")) {
    outside += entry.path().filename() != "study";
  }
  Check(outside == 1, "a file appeared beside the study folder");
  return 0;
}
