// The fixture of the archive store's tests: a dictionary and a study folder made by each test,
// a store whose clock stands still and whose file numbers are given, and the archive files read
// and written as bytes beside the store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DictionaryFixture.h"
#include "TestSupport.h"
#include "study/ArchiveStore.h"

namespace vocabrix::test {

// 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC.
inline constexpr std::time_t kNow = 1700000000;
inline constexpr char kStamp[] = "20231114221320";

// A record as a read delivered it, with its position.
struct Record {
  WordRecord record;
  int position;
};

class ArchiveStoreFixture : public DictionaryTest {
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
    std::string bytes = ReadFileBytes(index_path);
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
    WriteFileBytes(path, std::string_view(reinterpret_cast<char*>(bytes), sizeof bytes));
    return path;
  }
};

}  // namespace vocabrix::test
