/*
 * Builds a seeded dictionary in a fresh temporary directory: distinct random words are drawn, each
 * is given a phonetic, a generated GBK explanation, category bits and a frequency, and all are
 * written through DictWriter and then opened. SharedDictionary makes one on first use;
 * RealOrSharedDictionary prefers a real dictionary named by the environment.
 */
#include "BenchDictionary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "DictWriter.h"

namespace vocabrix::bench {
namespace {

const char* const kMarks[] = {"n.", "v.", "vt.", "vi.", "adj.", "adv.", "prep.", "pron."};

// A GB2312 level-1 character (lead 0xB0 to 0xD7, trail 0xA1 to 0xFE), valid GBK.
std::string Hanzi(std::mt19937& rng) {
  std::string c(2, '\0');
  c[0] = static_cast<char>(0xB0 + rng() % 40);
  c[1] = static_cast<char>(0xA1 + rng() % 94);
  return c;
}

std::string Comment(std::mt19937& rng) {
  std::string comment;
  int parts = 1 + static_cast<int>(rng() % 3);
  for (int p = 0; p < parts; ++p) {
    // Parts and the mark after each are separated by a literal backslash-n (two bytes), not a
    // newline.
    if (p > 0) comment += "\\n";
    comment += kMarks[rng() % std::size(kMarks)];
    comment += "\\n";
    int meanings = 2 + static_cast<int>(rng() % 4);
    for (int m = 0; m < meanings; ++m) {
      if (m > 0) comment += ", ";
      int length = 2 + static_cast<int>(rng() % 3);
      for (int i = 0; i < length; ++i) comment += Hanzi(rng);
    }
  }
  return comment;
}

}  // namespace

BenchDictionary::BenchDictionary(int count) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vocabrix-bench-XXXXXX").string();
  // mkdtemp rewrites XXXXXX in place, so the pattern becomes the created path.
  if (!mkdtemp(pattern.data())) std::abort();
  dir_ = pattern + "/";
  std::filesystem::create_directory(dir_ + "study");

  std::mt19937 rng(20261216);
  std::mt19937 frequency_rng(29);  // of its own, so the words stay what they were
  std::set<std::string> unique;
  // The set drops duplicate words and keeps them sorted, so ids are handed out in alphabetical
  // order.
  while (static_cast<int>(unique.size()) < count) {
    int length = 3 + static_cast<int>(rng() % 12);
    std::string word;
    for (int i = 0; i < length; ++i) word += static_cast<char>('a' + rng() % 26);
    unique.insert(word);
  }
  DictWriter writer;
  bool ok = writer.Create(dir_ + "Vocabrix.dll") && writer.CreateSearchTables();
  int id = 1;
  for (const std::string& word : unique) {
    DictWord entry;
    entry.d_id = id++;
    entry.d_word = word;
    // The phonetic keeps the word's length; only 'a' becomes 'C'.
    for (char c : word) entry.d_symbol += static_cast<char>(c == 'a' ? 'C' : c);
    entry.d_voice = rng() % 8 != 0 ? 1 : 0;
    entry.d_comment = Comment(rng);
    entry.d_class = 1;
    for (int category = 1; category <= 10; ++category) {
      if (rng() % 3 == 0) entry.d_class |= CategoryBit(category);
    }
    // Once ok is false, the short-circuit skips all later writes.
    ok = ok && writer.AddWord(entry) &&
         writer.SetFrequency(entry.d_id, static_cast<int>(frequency_rng() % 30000), 0);
    if (entry.d_id % 997 == 0) {
      words_.push_back(word.substr(0, 3));
      // Skips the mark's two-byte backslash-n and takes two GBK characters: for "vt.\\n..." the
      // piece is bytes 5 to 8.
      pieces_.push_back(entry.d_comment.substr(entry.d_comment.find("\\n") + 2, 4));
    }
  }
  ok = ok && writer.Finish();
  if (!ok || !OpenDictionary(db_, dir_ + "Vocabrix.dll")) {
    std::fprintf(stderr, "bench: cannot write the dictionary: %s\n", writer.error().c_str());
    std::abort();
  }
}

BenchDictionary::~BenchDictionary() {
  CloseDictionary(db_);
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing in the destructor.
  std::filesystem::remove_all(dir_, ignored);
}

BenchDictionary& SharedDictionary() {
  static BenchDictionary dictionary;
  return dictionary;
}

const DictConnection& RealOrSharedDictionary(std::string& program_dir) {
  static const std::string real_dir = [] {
    const char* dir = std::getenv("VOCABRIX_BENCH_PROGRAM_DIR");
    return dir != nullptr ? std::string(dir) + "/" : std::string();
  }();
  static DictConnection real;
  // Opened at most once; an unset variable or a failed open falls back to the generated
  // dictionary.
  static const bool opened =
      !real_dir.empty() && OpenDictionary(real, real_dir + kDictionaryFileName);
  program_dir = opened ? real_dir : std::string();
  return opened ? real : SharedDictionary().db();
}

}  // namespace vocabrix::bench
