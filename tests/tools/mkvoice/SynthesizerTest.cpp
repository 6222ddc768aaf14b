/*
 * Tests Synthesize with two shell scripts, written into a temporary directory, that take the place
 * of the speech program and the encoder. Each test passes their paths in SynthOptions, so it can
 * control what the batch reports and whether encoding succeeds. The tests check that results are
 * counted per text: done, failed, or never reported. They also check that failed encodings leave
 * no recording, that a missing speech program is an error naming its path, and that an empty text
 * list runs nothing.
 */
#include "Synthesizer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace vocabrix::mkvoice {
namespace {

// Stand-ins for festival and lame: the batch reports the first text done, the second failed and
// says nothing of the third; the encoder writes "MP3" to its output (its last argument).
constexpr char kFakeFestival[] =
    "#!/bin/sh\n"
    "echo 'noise before'\n"
    "echo 'ok 0'\n"
    "echo 'failed 1'\n";
// The loop assigns every argument to out in turn, so out ends as the last one.
constexpr char kFakeLame[] =
    "#!/bin/sh\n"
    "for a; do out=$a; done\n"
    "printf MP3 > \"$out\"\n";

// Writes the script text and marks it executable (0755) so Synthesize can launch it; returns its
// path for SynthOptions.
std::string Script(const test::TempDir& dir, const char* name, const char* text) {
  std::string path = dir.File(name);
  test::WriteFileBytes(path, text);
  chmod(path.c_str(), 0755);
  return path;
}

TEST(Synthesizer, DoneFailedAndUnreportedTextsAreCounted) {
  test::TempDir dir("synth");
  SynthOptions options{dir.path(), 1, Script(dir, "festival", kFakeFestival),
                       Script(dir, "lame", kFakeLame)};
  const std::vector<std::string> texts = {"abandon", "ability", "able"};
  std::vector<SynthProgress> seen;
  SynthProgress result;
  std::string error;
  ASSERT_TRUE(Synthesize(
      texts, options, [&](const SynthProgress& p) { seen.push_back(p); }, result, error))
      << error;
  EXPECT_EQ(result.total, 3);
  // Only index 0 is reported "ok". Index 1 is reported failed, and the third text, never
  // mentioned, is also counted as failed, giving 1 done and 2 failed.
  EXPECT_EQ(result.done, 1);
  EXPECT_EQ(result.failed, 2);
  // The progress callback ran once per text.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(test::ReadFileBytes(CachedRecording(dir.path(), "abandon")), "MP3");
  EXPECT_FALSE(test::FileExists(CachedRecording(dir.path(), "ability")));
  // No partial file with a ".part" suffix remains next to the finished recording.
  EXPECT_FALSE(test::FileExists(CachedRecording(dir.path(), "abandon") + ".part"));
  // The script holds every text as a string literal.
  const std::string script = test::ReadFileBytes(dir.File("work/batch-0.scm"));
  // The 2 after the third text's utterance is its zero-based position in texts, the same numbering
  // the batch output uses in "ok 0" and "failed 1".
  EXPECT_NE(script.find("(Utterance Text \"able\") 2 "), std::string::npos) << script;
}

// The batch reports text 0 as done, but the encoder exits with 1. That counts as one failed text
// rather than a failed call, so Synthesize still returns true.
TEST(Synthesizer, AnEncoderFailureLeavesNoRecording) {
  test::TempDir dir("synth");
  SynthOptions options{dir.path(), 2, Script(dir, "festival", kFakeFestival),
                       Script(dir, "lame", "#!/bin/sh\nexit 1\n")};
  SynthProgress result;
  std::string error;
  ASSERT_TRUE(Synthesize(
      {"abandon"}, options, [](const SynthProgress&) {}, result, error));
  EXPECT_EQ(result.done, 0);
  EXPECT_EQ(result.failed, 1);
  EXPECT_FALSE(test::FileExists(CachedRecording(dir.path(), "abandon")));
}

TEST(Synthesizer, AMissingSynthesiserIsAnError) {
  test::TempDir dir("synth");
  // The synthesiser path points at a file that does not exist.
  SynthOptions options{dir.path(), 2, dir.File("no-festival"), "lame"};
  SynthProgress result;
  std::string error;
  // Synthesize returns false and the error message includes the missing program's path.
  EXPECT_FALSE(Synthesize(
      {"a", "b"}, options, [](const SynthProgress&) {}, result, error));
  EXPECT_NE(error.find("no-festival"), std::string::npos) << error;
}

TEST(Synthesizer, NothingToSayStartsNothing) {
  SynthOptions options{"/nonexistent", 2, "/nonexistent/festival", "lame"};
  SynthProgress result;
  std::string error;
  // With no texts, Synthesize returns true and a total of 0 even though every path is nonexistent,
  // so no program is started.
  EXPECT_TRUE(Synthesize(
      {}, options, [](const SynthProgress&) {}, result, error));
  EXPECT_EQ(result.total, 0);
}

}  // namespace
}  // namespace vocabrix::mkvoice
