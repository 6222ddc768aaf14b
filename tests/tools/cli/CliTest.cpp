// vocabrix-cli on a fixture dictionary: one test per command, run in-process; the built
// executable for the edge (arguments, exit status, UTF-8 output) and for the table of failures,
// some of which need a process of their own (a file size limit).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliCommand.h"
#include "DictionaryFixture.h"
#include "RealShapedDictionary.h"
#include "SoundSupport.h"
#include "WavFile.h"
#include "app/SpeakWord.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveStore.h"

namespace vocabrix::cli {
namespace {

// Transcriptions of the fixture words in IPA (UTF-8; the sources' literals are GBK).
const std::string kIpaAbandon =
    "\xC9\x99\xCB\x88"
    "b\xC3\xA6nd\xC9\x99n";  // əˈbændən
const std::string kIpaAbility =
    "\xC9\x99\xCB\x88"
    "b\xC9\xAAl\xC9\x99t\xC9\xAA";                   // əˈbɪlətɪ
const std::string kIpaDont = "d\xC9\x99\xCA\x8Ant";  // dəʊnt

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

// How RunExecutable runs the program, beyond its arguments.
struct RunOptions {
  std::string executable = VOCABRIX_CLI_PATH;
  std::vector<std::string> environment;  // "NAME=VALUE" entries besides TMPDIR
  std::string read_only;              // a folder the run cannot write (status 77 if it cannot be)
  bool obey_permission_bits = false;  // even as root (status 77 if it cannot be)
  std::string full_disk = {};         // a folder that is a full disk (status 77 if it cannot be)
};

// Runs the built vocabrix-cli with `args`, TMPDIR set to `tmpdir` and, when `file_limit` is
// above 0, files limited to that many bytes (as on a nearly full disk).
ProcessResult RunExecutable(const std::vector<std::string>& args, const std::string& tmpdir,
                            rlim_t file_limit = 0, RunOptions options = {}) {
  std::vector<std::string> owned = {options.executable};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  options.environment.push_back("TMPDIR=" + tmpdir);
  std::vector<char*> envp;
  for (std::string& entry : options.environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int out_pipe[2];
  int err_pipe[2];
  ProcessResult result;
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    if (file_limit > 0) {
      rlimit limit{file_limit, file_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A disk of one page, which a file of a few bytes fills.
    if ((!options.read_only.empty() && !test::MakeFolderReadOnlyHere(options.read_only)) ||
        (options.obey_permission_bits && !test::ObeyPermissionBitsHere()) ||
        (!options.full_disk.empty() &&
         !(test::MountSmallDiskHere(options.full_disk, 4096) &&
           std::ofstream(options.full_disk + "/filler") << "filler"))) {
      _exit(test::kSkippedStatus);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  result.out = ReadAll(out_pipe[0]);  // both are far below a pipe's capacity
  result.err = ReadAll(err_pipe[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  return result;
}

std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    names.insert(file.path().filename().string());
  }
  return names;
}

// True when `text` holds a control character (C0, DEL, C1 in UTF-8) other than those of
// `allowed`: one that would reach the terminal as it is.
bool HasRawControl(std::string_view text, std::string_view allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (((byte < 0x20 || byte == 0x7F) && allowed.find(text[i]) == std::string_view::npos) || c1) {
      return true;
    }
  }
  return false;
}

// The bytes a JSON string stands for by the surrogateescape convention, as Python's
// os.fsencode gives them: U+DC80 to U+DCFF are the bytes 80 to FF, the rest is UTF-8 (the
// tests' texts hold no character beyond U+FFFF, so no surrogate pair).
std::string SurrogateEscapedBytes(const QString& text) {
  std::string bytes;
  QString run;
  for (QChar c : text) {
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
      bytes += run.toStdString();
      run.clear();
      bytes += static_cast<char>(c.unicode() - 0xDC00);
    } else {
      run += c;
    }
  }
  return bytes + run.toStdString();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<DictWord> words = {
        {1, "abandon", "XPbCndXn", 1, "vt.\\n放弃, 抛弃\\nn.\\n放任", 1 | 4},
        {2, "ability", "XPbIlXtI", 0, "n.\\n能力, 才能", 1 | 2},
        {3, "don't", "dXUnt", 2, "abbr.\\n不要\t(缩写)", 1 | 4},
    };
    for (int id = 10; id < 22; ++id) {
      words.push_back({id, "zz" + std::to_string(id), "", 0, "n.\\n词", 1 | 8});
    }
    ASSERT_TRUE(test::WriteDictionary(dir_.File("Vocabrix.dll"), words));
    std::filesystem::create_directory(dir_.File("study"));
  }

  // Runs `archive export --apkg OUT INDEX` in the built executable with `options` and expects it
  // to fail with `message` alone; false when the run could not set up its condition here.
  bool ExpectExportFails(const std::string& index, const std::string& out,
                         const std::string& message, const RunOptions& options) {
    const ProcessResult result = RunExecutable(
        {"--dir", dir_.path(), "archive", "export", "--apkg", out, index}, dir_.path(), 0, options);
    if (result.status == test::kSkippedStatus) return false;
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vocabrix-cli: " + message + "\n");
    return true;
  }

  // Creates an archive of category 2 (abandon, don't) and returns its index path.
  std::string CreateArchive() {
    EXPECT_EQ(Run({"archive", "create", "theme", "2", "0"}), kExitOk) << err();
    return out().substr(0, out().find('\t'));
  }

  // Runs the command line; returns the exit status with stdout and stderr kept.
  int Run(std::vector<std::string> args) { return RunIn(dir_.path(), std::move(args)); }
  // The same with `dir` as the program directory.
  int RunIn(const std::string& dir, std::vector<std::string> args) {
    std::vector<std::string> full = {"--dir", dir};
    full.insert(full.end(), args.begin(), args.end());
    out_.str({});
    err_.str({});
    return RunCli(full, "/nonexistent/", out_, err_);
  }

  // Lists the archives of `dir` in both forms: with a `failure`, exit 1 with that message and
  // nothing on stdout; without one, exit 0 and no records.
  void ExpectArchiveList(const std::string& dir, const std::string& failure) {
    for (bool json : {false, true}) {
      SCOPED_TRACE(json ? "json" : "text");
      std::vector<std::string> args = {"archive", "list"};
      if (json) args.insert(args.begin(), "--json");
      const int status = RunIn(dir, args);
      if (failure.empty()) {
        EXPECT_EQ(status, kExitOk);
        EXPECT_EQ(out(), json ? "[]\n" : "");
        EXPECT_EQ(err(), "");
      } else {
        EXPECT_EQ(status, kExitFailure);
        EXPECT_EQ(out(), "");
        EXPECT_EQ(err(), "vocabrix-cli: " + failure + "\n");
      }
    }
  }

  // Program directories whose study folder cannot be used, each with what archive list says.
  struct UnusableStudy {
    const char* name;
    std::string dir;       // the program directory the commands are given
    bool study_is_a_file;  // else the fixture's study/ is removed
    std::string list_failure;
  };
  std::vector<UnusableStudy> UnusableStudies() const {
    const std::string study = dir_.File("study/");
    return {
        {"study_is_a_file", dir_.path(), true,
         "cannot list the study folder " + study + ": " + std::strerror(ENOTDIR)},
        {"no_study_folder", dir_.path(), false, "there is no study folder " + study},
        {"no_program_directory", dir_.File("missing"), false,
         "there is no study folder " + dir_.File("missing/study/")},
    };
  }
  void MakeUnusable(const UnusableStudy& study) {
    std::filesystem::remove_all(dir_.File("study"));
    if (study.study_is_a_file) test::WriteFileBytes(dir_.File("study"), "not a folder");
  }

  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  test::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliTest, Count) {
  EXPECT_EQ(Run({"count", "2"}), kExitOk);
  EXPECT_EQ(out(), "2\t2\n");
  EXPECT_EQ(Run({"--json", "count", "0"}), kExitOk);
  EXPECT_EQ(out(), "{\"category\":0,\"count\":15}\n");
  EXPECT_EQ(Run({"count", "11"}), kExitUsage);
  EXPECT_NE(err().find("usage: vocabrix-cli"), std::string::npos);
}

TEST_F(CliTest, Page) {
  // JSON keeps the stored fields and adds the IPA and the explanation's lines.
  ASSERT_EQ(Run({"--json", "page", "2", "1"}), kExitOk);
  EXPECT_EQ(out(),
            "[{\"d_id\":1,\"d_word\":\"abandon\",\"d_symbol\":\"XPbCndXn\",\"ipa\":\"" +
                kIpaAbandon +
                GbkToUtf8("\",\"d_voice\":1,\"d_comment\":\"vt.\\\\n放弃, 抛弃\\\\nn.\\\\n放任\","
                          "\"senses\":[\"vt.  放弃, 抛弃\",\"n.   放任\"]},"
                          "{\"d_id\":3,\"d_word\":\"don't\",\"d_symbol\":\"dXUnt\",\"ipa\":\"") +
                kIpaDont +
                GbkToUtf8("\",\"d_voice\":2,\"d_comment\":\"abbr.\\\\n不要\\t(缩写)\","
                          "\"senses\":[\"abbr.不要\\t(缩写)\"]}]\n"));
  // Page 2 of category 3 holds the last two of its twelve words (without transcriptions), each
  // a line with its explanation below.
  ASSERT_EQ(Run({"page", "3", "2"}), kExitOk);
  EXPECT_EQ(out(), GbkToUtf8("20\tzz20\t\t0\n    n.   词\n21\tzz21\t\t0\n    n.   词\n"));
  EXPECT_EQ(Run({"page", "3", "0"}), kExitUsage);
}

TEST_F(CliTest, Search) {
  ASSERT_EQ(Run({"search", "don'"}), kExitOk);
  // A tab inside a field would be written \t; inside an explanation line it stays a tab.
  EXPECT_EQ(out(), "3\tdon't\t[" + kIpaDont + "]\t2\n" + GbkToUtf8("    abbr.不要\t(缩写)\n"));
  ASSERT_EQ(Run({"--json", "search", GbkToUtf8("放"), "2"}), kExitOk);
  EXPECT_NE(out().find("\"d_word\":\"abandon\""), std::string::npos);
}

// What the search adds, on a dictionary with the search's tables: a form's word with its
// relation (JSON: the form and its kind letters), and spelling suggestions, marked, under their
// line (JSON: a list of their own), with exit status 0.
TEST_F(CliTest, SearchAddsFormsAndSuggestions) {
  test::TempDir real("real");
  ASSERT_TRUE(test::WriteRealShapedDictionary(real.File("Vocabrix.dll")));
  const std::string go = std::to_string(test::RealShapedId("go"));
  const std::string study = std::to_string(test::RealShapedId("study"));

  ASSERT_EQ(RunIn(real.path(), {"search", "went"}), kExitOk) << err();
  EXPECT_EQ(out().substr(0, out().find('\n')),
            go + "\tgo\t[gou]\t0\t" + GbkToUtf8("went: go 的过去式"));
  ASSERT_EQ(RunIn(real.path(), {"search", "studied"}), kExitOk) << err();
  const std::string studied = out();
  EXPECT_EQ(studied.substr(0, studied.find('\t')), std::to_string(test::RealShapedId("studied")));
  // The word it is a form of follows, its relation after the recording flag.
  const std::size_t line = studied.find("\n" + study + "\tstudy\t[");
  ASSERT_NE(line, std::string::npos) << studied;
  const std::string relation = "]\t0\t" + GbkToUtf8("studied: study 的过去式、过去分词") + "\n";
  EXPECT_EQ(studied.find(relation, line), studied.find('\n', line + 1) + 1 - relation.size());

  ASSERT_EQ(RunIn(real.path(), {"--json", "search", "studied"}), kExitOk) << err();
  const QJsonArray words = QJsonDocument::fromJson(QByteArray::fromStdString(out())).array();
  ASSERT_EQ(words.size(), 2);
  EXPECT_FALSE(words[0].toObject().contains(QStringLiteral("form")));
  const QJsonObject added = words[1].toObject();
  EXPECT_EQ(added[QStringLiteral("d_word")].toString().toStdString(), "study");
  EXPECT_EQ(added[QStringLiteral("form")].toString().toStdString(), "studied");
  EXPECT_EQ(added[QStringLiteral("kind")].toString().toStdString(), "pd");
  EXPECT_EQ(added[QStringLiteral("relation")].toString().toStdString(),
            GbkToUtf8("studied: study 的过去式、过去分词"));

  ASSERT_EQ(RunIn(real.path(), {"search", "recieve"}), kExitOk) << err();
  EXPECT_EQ(out().substr(0, out().find('\t')), GbkToUtf8("没有找到，您要找的是不是：") + "\n" +
                                                   std::to_string(test::RealShapedId("receive")));
  ASSERT_EQ(RunIn(real.path(), {"--json", "search", "recieve"}), kExitOk) << err();
  const QJsonObject suggested = QJsonDocument::fromJson(QByteArray::fromStdString(out())).object();
  EXPECT_EQ(suggested[QStringLiteral("message")].toString().toStdString(),
            GbkToUtf8("没有找到，您要找的是不是："));
  const QJsonArray suggestions = suggested[QStringLiteral("suggestions")].toArray();
  ASSERT_EQ(suggestions.size(), 3);
  EXPECT_EQ(suggestions[0].toObject()[QStringLiteral("d_word")].toString().toStdString(),
            "receive");
  EXPECT_EQ(suggestions[0].toObject()[QStringLiteral("senses")].toArray().size(), 3)
      << "with its explanation, as every listed word";
}

// A search that finds nothing, not even a suggestion, says so on stderr and exits 1 with nothing
// on stdout, in both forms, as `details` does for an id that names no word.
TEST_F(CliTest, ASearchThatFindsNothingSaysSo) {
  test::TempDir real("real");
  ASSERT_TRUE(test::WriteRealShapedDictionary(real.File("Vocabrix.dll")));
  const struct {
    const char* name;
    std::string dir;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"nothing near", real.path(), {"search", "xqzvkw"}, "no word found for xqzvkw"},
      // The fixture's dictionary has no table to suggest from.
      {"no suggestion table",
       dir_.path(),
       {"search", "abandonning"},
       "no word found for abandonning"},
      {"not in the category",
       dir_.path(),
       {"search", GbkToUtf8("能力"), "2"},
       GbkToUtf8("no word found for 能力 in category 2")},
      {"options end before a text like an option",
       dir_.path(),
       {"search", "--", "--json"},
       "no word found for --json"},
  };
  for (const auto& c : cases) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (json ? ", json" : ", text"));
      std::vector<std::string> args = {"--dir", c.dir};
      if (json) args.push_back("--json");
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ProcessResult result = RunExecutable(args, dir_.path());
      EXPECT_EQ(result.status, kExitFailure);
      EXPECT_EQ(result.err, "vocabrix-cli: " + c.message + "\n");
      EXPECT_EQ(result.out, "");
    }
  }
}

TEST_F(CliTest, Details) {
  ASSERT_EQ(Run({"--json", "details", "2"}), kExitOk);
  EXPECT_EQ(out(), "{\"d_word\":\"ability\",\"d_symbol\":\"XPbIlXtI\",\"ipa\":\"" + kIpaAbility +
                       GbkToUtf8("\",\"d_voice\":0,\"d_comment\":\"n.\\\\n能力, 才能\","
                                 "\"senses\":[\"n.   能力, 才能\"],"
                                 "\"explanation\":\"<font color=red><i>n.   </i></font>能力, "
                                 "才能\"}\n"));
  ASSERT_EQ(Run({"details", "1"}), kExitOk);
  EXPECT_EQ(out(), "abandon\t[" + kIpaAbandon + "]\t1\n" +
                       GbkToUtf8("    vt.  放弃, 抛弃\n    n.   放任\n"));
  EXPECT_EQ(Run({"details", "99"}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: no word with id 99\n");
}

// Stored texts with control characters cannot steer the terminal: the text form shows them as
// escapes in every field, explanation line and message; JSON escapes them as JSON does; the CSV
// export, a data format, keeps the bytes.
TEST_F(CliTest, ControlCharactersInStoredTextsAreShownVisibly) {
  // Escape sequences that would turn the output red, rename the window or clear the screen, a
  // bell, a carriage return, DEL, a tab and a line break; the phonetic's byte 0x9B reads as
  // U+009B, the C1 form of ESC [.
  const std::string comment =
      "n.\\n\x1b[31m"
      "红\a\r\tend\x7f\nline two";
  ASSERT_TRUE(test::WriteDictionary(dir_.File("Vocabrix.dll"),
                                    {{1, "red\x1b[31mword", "X\x9b", 0, comment, 1 | 2}}));
  ASSERT_EQ(Run({"archive", "create", "tab\there\nOSC\x1b]0;title\a", "1", "0"}), kExitOk);
  const std::string index = out().substr(0, out().find('\t'));

  const std::string word = "red\\x1b[31mword";
  const std::string theme = "tab\\there\\nOSC\\x1b]0;title\\x07";
  const std::string phonetic = "[\xC9\x99\\u009b]";  // ə and the C1 control
  // The stored line break starts a line, as in the details panel; the tab stays blank space.
  const std::string lines = GbkToUtf8("    n.   \\x1b[31m红\\x07\\r\tend\\x7f\n    line two\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string shown;  // part of stdout
  };
  const Case cases[] = {
      {"search", {"search", "red"}, "1\t" + word + "\t" + phonetic + "\t0\n" + lines},
      {"page", {"page", "1", "1"}, "1\t" + word + "\t" + phonetic + "\t0\n" + lines},
      {"details", {"details", "1"}, word + "\t" + phonetic + "\t0\n" + lines},
      {"archive_list", {"archive", "list"}, index + "\t" + theme + "\t1\t"},
      {"archive_show_header", {"archive", "show", index}, "\t" + theme + "\t"},
      {"archive_show_record",
       {"archive", "show", index},
       "\n1\t0\t1\t0\t0\t0\t" + word + "\t" + phonetic + "\n" + lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(c.args), kExitOk) << err();
    EXPECT_NE(out().find(c.shown), std::string::npos) << out();
    EXPECT_FALSE(HasRawControl(out(), "\t\n")) << out();
  }

  ASSERT_EQ(Run({"--json", "search", "red"}), kExitOk);
  EXPECT_NE(out().find("\"d_word\":\"red\\u001b[31mword\""), std::string::npos) << out();
  EXPECT_NE(out().find("\"ipa\":\"\xC9\x99\\u009b\""), std::string::npos) << out();
  EXPECT_NE(out().find(GbkToUtf8("\"senses\":[\"n.   \\u001b[31m红\\u0007\\r\\tend\\u007f\","
                                 "\"line two\"]")),
            std::string::npos)
      << out();
  EXPECT_FALSE(HasRawControl(out(), "\n")) << out();

  ASSERT_EQ(Run({"archive", "export", index}), kExitOk);
  EXPECT_EQ(out().substr(0, out().find(',')), "red\x1b[31mword");
  EXPECT_NE(out().find(GbkToUtf8(",\"n.   \x1b[31m红\a\r\tend\x7f\nline two\",")),
            std::string::npos)
      << out();

  // Messages: a name given on the command line, and a data file name read from a header.
  EXPECT_EQ(Run({"archive", "show", "idx_\x1b[31m"}), kExitFailure);
  EXPECT_TRUE(err().ends_with("idx_\\x1b[31m\n")) << err();
  const DictConnection no_connection;
  const CArchiveStore store(no_connection, dir_.path());
  StudyArchive archive;
  ASSERT_TRUE(store.OpenArchive(archive, index));
  CopyToField(archive.header.data_file, "dat_\x1b[2J");
  // Written by hand: the store saves a header only over its own archive's index.
  unsigned char header[kArchiveHeaderSize];
  EncodeHeader(archive.header, header);
  test::WriteFileBytes(index, std::string(reinterpret_cast<const char*>(header), sizeof header));
  EXPECT_EQ(Run({"archive", "show", index}), kExitFailure);
  EXPECT_NE(err().find("dat_\\x1b[2J of the archive"), std::string::npos) << err();
  EXPECT_FALSE(HasRawControl(err(), "\n")) << err();
}

TEST_F(CliTest, LongExplanationsAreWrappedAndCutOnesLoseTheirHalfCharacter) {
  // Forty characters of explanation: the details panel wraps the line at 63 bytes, and a list
  // keeps 63 bytes of the stored text, the last of them half a character.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "词";
  const std::string first29 = forty.substr(0, 58);
  ASSERT_TRUE(
      test::WriteDictionary(dir_.File("Vocabrix.dll"), {{1, "word", "", 0, "n.\\n" + forty, 1}}));
  ASSERT_EQ(Run({"details", "1"}), kExitOk);
  EXPECT_EQ(out(),
            GbkToUtf8("word\t\t0\n    n.   " + first29 + "\n    " + forty.substr(58) + "\n"));
  ASSERT_EQ(Run({"--json", "details", "1"}), kExitOk);
  EXPECT_NE(out().find(GbkToUtf8("\"senses\":[\"n.   " + forty + "\"]")), std::string::npos);

  ASSERT_EQ(Run({"search", "word"}), kExitOk);
  EXPECT_EQ(out(), GbkToUtf8("1\tword\t\t0\n    n.   " + first29 + "\n"));
  ASSERT_EQ(Run({"--json", "search", "word"}), kExitOk);
  EXPECT_NE(out().find(GbkToUtf8("\"d_comment\":\"n.\\\\n" + first29) + "\xEF\xBF\xBD\","),
            std::string::npos)
      << out();  // the stored bytes, as they were
  EXPECT_NE(out().find(GbkToUtf8("\"senses\":[\"n.   " + first29 + "\"]")), std::string::npos);
}

TEST_F(CliTest, Speak) {
  // A dictionary with one recording (word 1) and a word without one (word 2).
  std::string tone = test::ToneBytes(test::kToneMpeg1);
  test::WriteFileBytes(dir_.File("voclib.dat"), "padding!" + tone);
  ASSERT_TRUE(
      test::WriteDictionary(dir_.File("Vocabrix.dll"),
                            {.words = {{1, "abandon", "", 1, "", 1}, {2, "ability", "", 0, "", 1}},
                             .voices = {{1, 8, static_cast<std::int64_t>(tone.size())}},
                             .extra_sql = {}}));

  std::string wav = dir_.File("abandon.wav");
  ASSERT_EQ(Run({"speak", "1", "--wav", wav}), kExitOk) << err();
  EXPECT_NEAR(test::ReadWavInfo(wav).Seconds(), test::kToneMpeg1Seconds, 0.012);
  EXPECT_EQ(Run({"speak", "2", "--wav", wav}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: word 2 has no recording\n");
  EXPECT_EQ(Run({"speak", "1", "--mp3", wav}), kExitUsage);
  EXPECT_EQ(Run({"speak", "one"}), kExitUsage);

  // Without the voice file: the program's message, before the dictionary is even looked for.
  std::remove(dir_.File("voclib.dat").c_str());
  std::remove(dir_.File("Vocabrix.dll").c_str());
  EXPECT_EQ(Run({"speak", "1", "--wav", wav}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: " + GbkToUtf8(kNoVoiceLibraryText) + "\n");
  EXPECT_FALSE(test::FileExists(dir_.File("Vocabrix.dll")));
}

TEST_F(CliTest, ArchiveCreate) {
  ASSERT_EQ(Run({"--json", "archive", "create", GbkToUtf8("四级"), "2", "1"}), kExitOk) << err();
  std::string path = out().substr(15, out().find('"', 15) - 15);
  EXPECT_TRUE(path.starts_with(dir_.File("study/idx_"))) << path;
  EXPECT_EQ(out().substr(15 + path.size()),
            GbkToUtf8("\",\"name\":\"四级\",\"category\":2,\"created\":\"") +
                out().substr(out().size() - 13));
  EXPECT_EQ(Run({"archive", "create", std::string(254, 't'), "10", "0"}), kExitOk);
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case bad[] = {
      {"theme_of_one_byte", {"x", "2", "0"}},
      {"theme_of_255_bytes", {std::string(255, 't'), "2", "0"}},
      {"category_0", {"theme", "0", "0"}},
      {"category_11", {"theme", "11", "0"}},
      {"order_2", {"theme", "2", "2"}},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"archive", "create"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), kExitUsage);
  }
  std::filesystem::remove_all(dir_.File("study"));
  EXPECT_EQ(Run({"archive", "create", "theme", "2", "0"}), kExitFailure);
}

TEST_F(CliTest, ArchiveList) {
  std::string first = CreateArchive();
  std::string second = CreateArchive();
  ASSERT_EQ(Run({"archive", "list"}), kExitOk);
  EXPECT_NE(out().find(first + "\ttheme\t2\t"), std::string::npos);
  EXPECT_NE(out().find(second + "\ttheme\t2\t"), std::string::npos);
  ASSERT_EQ(Run({"--json", "archive", "list"}), kExitOk);
  EXPECT_TRUE(out().starts_with("[{\"index_path\":\"")) << out();
}

// A study folder that cannot be listed is reported, never shown as an empty list; an empty
// one lists nothing.
TEST_F(CliTest, ArchiveListReportsAStudyFolderItCannotList) {
  ExpectArchiveList(dir_.path(), "");
  for (const UnusableStudy& study : UnusableStudies()) {
    SCOPED_TRACE(study.name);
    MakeUnusable(study);
    ExpectArchiveList(study.dir, study.list_failure);
  }
}

// Where permission bits bind (not for root), a study folder without read permission cannot be
// listed either.
TEST_F(CliTest, ArchiveListReportsAStudyFolderWithoutReadPermission) {
  const std::string study = dir_.File("study");
  std::filesystem::permissions(
      study, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
  DIR* listing = opendir(study.c_str());
  const bool bits_bind = listing == nullptr;
  if (listing) closedir(listing);
  if (bits_bind) {
    ExpectArchiveList(dir_.path(),
                      "cannot list the study folder " + study + "/: " + std::strerror(EACCES));
  }
  std::filesystem::permissions(study, std::filesystem::perms::owner_all);
  if (!bits_bind) GTEST_SKIP() << "permission bits do not stop this process from reading";
}

// The other archive commands already fail on a study folder they cannot use: none succeeds on
// nothing, prints a result or leaves anything behind.
TEST_F(CliTest, ArchiveCommandsFailWithoutAUsableStudyFolder) {
  const std::vector<std::string> commands[] = {
      {"archive", "create", "theme", "2", "0"},
      {"archive", "show", "idx_x"},
      {"archive", "mark", "idx_x", "0", "hard", "1"},
      {"archive", "delete", "idx_x"},
      {"archive", "export", "idx_x"},
  };
  for (const UnusableStudy& study : UnusableStudies()) {
    SCOPED_TRACE(study.name);
    MakeUnusable(study);
    const std::set<std::string> files = FileNames(dir_.path());
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command[1]);
      EXPECT_EQ(RunIn(study.dir, command), kExitFailure);
      EXPECT_EQ(out(), "");
      EXPECT_TRUE(err().starts_with("vocabrix-cli: ")) << err();
      EXPECT_NE(err().find(study.dir + "/"), std::string::npos) << err();  // names the place
      EXPECT_EQ(FileNames(dir_.path()), files);
    }
  }
}

// Without --dir the tool keeps the archives where the program does: in the study folder beside
// it when that can be written (a portable copy), else per user under XDG_DATA_HOME, made when
// missing. Each case runs a copy of the tool from a program directory of its own, creates an
// archive and lists it from a second process.
TEST_F(CliTest, WithoutDirTheArchivesLiveWhereTheProgramKeepsThem) {
  const std::string program = dir_.File("installed");
  const std::string data = dir_.File("data");
  const std::string file = dir_.File("a-file");
  std::filesystem::create_directory(program);
  std::filesystem::copy_file(VOCABRIX_CLI_PATH, program + "/vocabrix-cli");
  std::filesystem::copy_file(dir_.File("Vocabrix.dll"), program + "/Vocabrix.dll");
  test::WriteFileBytes(file, "");
  // --dir still chooses the program directory and its study folder, even one that is missing.
  const ProcessResult chosen =
      RunExecutable({"--dir", program, "archive", "list"}, dir_.path(), 0,
                    {.environment = {"XDG_DATA_HOME=" + data}, .read_only = {}});
  EXPECT_EQ(chosen.status, kExitFailure);
  EXPECT_EQ(chosen.err, "vocabrix-cli: there is no study folder " + program + "/study/\n");
  EXPECT_FALSE(test::FileExists(data));

  struct Case {
    const char* name;
    bool study_folder;  // beside the program
    bool read_only;     // the program directory, as installed
    std::string xdg_data_home;
    std::string folder;   // where the archive must appear
    std::string failure;  // else the message
  };
  const Case cases[] = {
      {"portable_copy", true, false, data, program + "/study/", ""},
      {"no_study_folder", false, false, data, data + "/vocabrix/study/", ""},
      {"xdg_data_home_is_a_file", false, false, file, "",
       "cannot make the study folder " + file + "/vocabrix/study/: " + std::strerror(ENOTDIR)},
      // Last: where no private mount can be made, the test ends skipped here.
      {"read_only_program_directory", true, true, data, data + "/vocabrix/study/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(program + "/study");
    if (c.study_folder) std::filesystem::create_directory(program + "/study");
    const RunOptions options{.executable = program + "/vocabrix-cli",
                             .environment = {"XDG_DATA_HOME=" + c.xdg_data_home},
                             .read_only = c.read_only ? program : ""};
    const ProcessResult created =
        RunExecutable({"archive", "create", "theme", "2", "0"}, dir_.path(), 0, options);
    if (created.status == test::kSkippedStatus) GTEST_SKIP() << "no private read-only mount here";
    if (!c.failure.empty()) {
      EXPECT_EQ(created.status, kExitFailure);
      EXPECT_EQ(created.err, "vocabrix-cli: " + c.failure + "\n");
      EXPECT_FALSE(test::FileExists(program + "/study/"));
      continue;
    }
    ASSERT_EQ(created.status, kExitOk) << created.err;
    const std::string index = created.out.substr(0, created.out.find('\t'));
    EXPECT_EQ(index.rfind(c.folder + "idx_", 0), 0u) << index;
    const ProcessResult listed =
        RunExecutable({"--json", "archive", "list"}, dir_.path(), 0, options);
    EXPECT_NE(listed.out.find("\"index_path\":\"" + index + "\""), std::string::npos) << listed.out;
    // Only the place it chose holds anything.
    EXPECT_EQ(test::FileExists(data), c.folder.starts_with(data));
  }
}

// A program folder and an index file whose names are not UTF-8 (GBK, from a Windows zip): JSON
// stays UTF-8 and gives the bytes back through \udcXX, the text form shows them as \xNN, and
// the name given on the command line as the same bytes finds the archive.
TEST_F(CliTest, PathsThatAreNotUtf8AreWrittenRecoverably) {
  const std::string program =
      dir_.File("\xE8\xAF\x8D_\xB3\xCC\xD0\xF2");  // 词 in UTF-8, 程序 in GBK
  const std::string study = program + "/study/";
  std::filesystem::create_directories(study);
  std::filesystem::copy_file(dir_.File("Vocabrix.dll"), program + "/Vocabrix.dll");
  ASSERT_EQ(RunIn(program, {"archive", "create", "theme", "2", "0"}), kExitOk) << err();
  const std::string shown_study = dir_.path() + "/\xE8\xAF\x8D_\\xb3\\xcc\\xd0\\xf2/study/";
  EXPECT_TRUE(out().starts_with(shown_study + "idx_")) << out();
  const std::string name = "idx_\xD6\xD0\xCE\xC4";  // 中文 in GBK
  const std::string index = study + name;
  for (const std::string& file : FileNames(study)) {
    if (file.starts_with("idx_")) std::filesystem::rename(study + file, index);
  }
  // A header text that is not ASCII is GBK like every other (a date as a Chinese system's
  // clock might have written it).
  const DictConnection no_connection;
  const CArchiveStore store(no_connection, program);
  StudyArchive archive;
  ASSERT_TRUE(store.OpenArchive(archive, index));
  CopyToField(archive.header.created, "2024年");
  ASSERT_TRUE(store.SaveHeader(archive));

  ASSERT_EQ(RunIn(program, {"archive", "list"}), kExitOk);
  EXPECT_EQ(out(), shown_study + GbkToUtf8("idx_\\xd6\\xd0\\xce\\xc4\ttheme\t2\t2024年\n"));
  ASSERT_EQ(RunIn(program, {"--json", "archive", "list"}), kExitOk);
  EXPECT_NE(out().find("\xE8\xAF\x8D_\\udcb3\\udccc\\udcd0\\udcf2/study/"
                       "idx_\\udcd6\\udcd0\\udcce\\udcc4\""),
            std::string::npos)
      << out();
  // Qt's parser refuses a document that is not UTF-8.
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out()), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject entry = json.array().at(0).toObject();
  EXPECT_EQ(SurrogateEscapedBytes(entry[QStringLiteral("index_path")].toString()), index);
  EXPECT_EQ(entry[QStringLiteral("created")].toString().toStdString(), GbkToUtf8("2024年"));

  // The name as bytes, alone (found in study/; through a real argv) and in its path.
  ProcessResult shown = RunExecutable({"--dir", program, "archive", "show", name}, dir_.path());
  ASSERT_EQ(shown.status, kExitOk) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("2\t2\t0\t2\t0\t0\ttheme\t")) << shown.out;
  ASSERT_EQ(RunIn(program, {"archive", "mark", index, "0", "hard", "1"}), kExitOk) << err();
  ASSERT_EQ(RunIn(program, {"archive", "delete", name}), kExitOk) << err();
  EXPECT_TRUE(std::filesystem::is_empty(study));
  EXPECT_EQ(RunIn(program, {"archive", "show", name}), kExitFailure);
  EXPECT_TRUE(err().ends_with(shown_study + "idx_\\xd6\\xd0\\xce\\xc4\n")) << err();
}

TEST_F(CliTest, ArchiveShow) {
  std::string index = CreateArchive();
  std::string name = index.substr(index.rfind('/') + 1);
  ASSERT_EQ(Run({"archive", "show", name}), kExitOk) << err();  // a name is found in study/
  std::istringstream lines(out());
  std::string header, first, first_pos, first_pos2, second, second_pos;
  for (std::string* line : {&header, &first, &first_pos, &first_pos2, &second, &second_pos}) {
    std::getline(lines, *line);
  }
  EXPECT_TRUE(header.starts_with("2\t2\t0\t2\t0\t0\ttheme\t")) << header;
  EXPECT_EQ(first, "1\t0\t1\t0\t1\t0\tabandon\t[" + kIpaAbandon + "]");
  EXPECT_EQ(first_pos, GbkToUtf8("    vt.  放弃, 抛弃"));
  EXPECT_EQ(first_pos2, GbkToUtf8("    n.   放任"));
  EXPECT_EQ(second, "2\t139\t3\t0\t2\t0\tdon't\t[" + kIpaDont + "]");
  EXPECT_EQ(second_pos, GbkToUtf8("    abbr.不要\t(缩写)"));

  ASSERT_EQ(Run({"--json", "archive", "show", index, "2"}), kExitOk);
  EXPECT_TRUE(
      out().starts_with("{\"header\":{\"total_words\":2,\"unlearned_count\":2,"
                        "\"hard_count\":0,\"category\":2,\"order\":0,"
                        "\"last_learned\":0,\"name\":\"theme\",\"created\":\""))
      << out();
  EXPECT_TRUE(out().ends_with("\"},\"records\":[]}\n")) << out();
  EXPECT_EQ(Run({"archive", "show", index, "0"}), kExitUsage);
  EXPECT_EQ(Run({"archive", "show", "idx_missing"}), kExitFailure);
}

TEST_F(CliTest, ArchiveMark) {
  std::string index = CreateArchive();
  ASSERT_EQ(Run({"archive", "mark", index, "139", "hard", "1"}), kExitOk) << err();
  ASSERT_EQ(Run({"archive", "mark", index, "139", "hard", "1"}), kExitOk);  // no change
  ASSERT_EQ(Run({"archive", "mark", index, "0", "learned", "1"}), kExitOk);
  ASSERT_EQ(Run({"--json", "archive", "show", index, "--hard"}), kExitOk);
  EXPECT_TRUE(
      out().starts_with("{\"header\":{\"total_words\":2,\"unlearned_count\":1,"
                        "\"hard_count\":1,"))
      << out();
  EXPECT_NE(out().find("\"records\":[{\"position\":2,\"offset\":139,\"word_id\":3,"
                       "\"learned\":0,\"voice\":2,\"hard\":1,\"word\":\"don't\""),
            std::string::npos)
      << out();
  EXPECT_EQ(Run({"archive", "mark", index, "140", "hard", "1"}), kExitFailure);
  EXPECT_EQ(Run({"archive", "mark", index, "0", "easy", "1"}), kExitUsage);
  EXPECT_EQ(Run({"archive", "mark", index, "0", "hard", "2"}), kExitUsage);
}

TEST_F(CliTest, ArchiveDelete) {
  std::string index = CreateArchive();
  ASSERT_EQ(Run({"archive", "delete", index}), kExitOk);
  ASSERT_EQ(Run({"archive", "list"}), kExitOk);
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("study")));
  EXPECT_EQ(Run({"archive", "delete", index}), kExitFailure);
}

TEST_F(CliTest, ArchiveCommandsRefuseADataFileAsIndex) {
  // A data file named by mistake must never be read as a header, nor deleted as an archive
  // (twelve records: longer than a header, so its bytes would read as one).
  ASSERT_EQ(Run({"archive", "create", "theme", "3", "0"}), kExitOk) << err();
  std::string index = out().substr(0, out().find('\t'));
  std::string data;
  for (const auto& file : std::filesystem::directory_iterator(dir_.File("study"))) {
    if (file.path().filename().string().rfind("dat_", 0) == 0) data = file.path().string();
  }
  ASSERT_FALSE(data.empty());
  const std::string bytes = test::ReadFileBytes(data);
  const std::string name = std::filesystem::path(data).filename().string();
  for (const std::string& arg : {data, name}) {
    EXPECT_EQ(Run({"archive", "delete", arg}), kExitFailure) << arg;
    EXPECT_NE(err().find("not an archive index file"), std::string::npos) << err();
    EXPECT_EQ(Run({"archive", "show", arg}), kExitFailure) << arg;
  }
  EXPECT_EQ(test::ReadFileBytes(data), bytes);
  EXPECT_EQ(Run({"archive", "show", index}), kExitOk);
}

TEST_F(CliTest, ArchiveExport) {
  std::string index = CreateArchive();
  ASSERT_EQ(Run({"archive", "mark", index, "0", "learned", "1"}), kExitOk);
  ASSERT_EQ(Run({"archive", "mark", index, "0", "hard", "1"}), kExitOk);
  ASSERT_EQ(Run({"archive", "export", index}), kExitOk);
  // Phonetics in IPA; explanations one part of speech a line; fields with commas, quotes or
  // line breaks quoted; CR LF between records.
  const std::string ipa_abandon =
      "\xC9\x99\xCB\x88"
      "b\xC3\xA6nd\xC9\x99n";                          // əˈbændən
  const std::string ipa_dont = "d\xC9\x99\xCA\x8Ant";  // dəʊnt
  EXPECT_EQ(out(), "abandon," + ipa_abandon +
                       GbkToUtf8(",\"vt.  放弃, 抛弃\nn.   放任\",learned hard\r\n") + "don't," +
                       ipa_dont + GbkToUtf8(",abbr.不要\t(缩写),\r\n"));
}

// The CSV cut explanations where the archive record's 63 bytes end. It gives the dictionary's
// explanation as the details panel shows it, and the record's text only for a word the
// dictionary no longer has.
TEST_F(CliTest, ExportGivesTheDictionarysWholeExplanation) {
  // 28 characters after "abbr.\\n" fill the record's 63 bytes exactly.
  std::string chars;
  for (int i = 0; i < 40; ++i) chars += i % 2 ? "弃" : "放";
  const std::string long_abandon = "vt.\\n" + chars + "\\nn.\\n放任, 无拘束, 狂热";
  const std::string long_dont = "abbr.\\n" + chars + "\\n(缩写)";
  ASSERT_TRUE(test::WriteDictionary(dir_.File("Vocabrix.dll"),
                                    {{1, "abandon", "XPbCndXn", 1, long_abandon, 1 | 4},
                                     {3, "don't", "dXUnt", 2, long_dont, 1 | 4}}));
  const std::string index = CreateArchive();
  // don't leaves the dictionary after the archive was made.
  ASSERT_TRUE(test::WriteDictionary(dir_.File("Vocabrix.dll"),
                                    {{1, "abandon", "XPbCndXn", 1, long_abandon, 1 | 4}}));
  ASSERT_EQ(Run({"archive", "export", index}), kExitOk) << err();
  EXPECT_EQ(out(), "abandon," + kIpaAbandon +
                       GbkToUtf8(",\"vt.  " + chars + "\nn.   放任, 无拘束, 狂热\",\r\n") +
                       "don't," + kIpaDont + GbkToUtf8(",abbr." + chars.substr(0, 56) + ",\r\n"));
}

// An export to a device, a FIFO or a socket replaced it with a regular file and reported
// success (as root, a system's device node was lost), and an export into a folder no file can
// be made in said the folder did not exist. Each is refused now, saying what stands there or
// why the folder takes no file, and left as it was; nothing else appears.
TEST_F(CliTest, ExportRefusesTargetsThatAreNotRegularFiles) {
  const std::string index = CreateArchive();
  const std::string place = dir_.File("place");
  std::filesystem::create_directory(place);
  test::WriteFileBytes(place + "/file", "a file");
  std::filesystem::create_directory(place + "/read-only");
  std::filesystem::create_directory(place + "/locked");
  ::chmod((place + "/locked").c_str(), 0555);
  // A node of its own where this process may make one (a mistake cannot harm the system's);
  // else the system's /dev/null, which such a process cannot replace either.
  std::string device = place + "/null";
  if (!test::MakeCharDevice(device)) device = ::geteuid() == 0 ? "" : "/dev/null";
  auto not_a_file = [](const std::string& out, const char* what) {
    return "cannot write " + out + ": it is " + what + ", not a regular file";
  };
  auto no_file_in = [](const std::string& out, const std::string& folder, int error) {
    return "cannot write " + out + ": no file can be made in the folder " + folder + ": " +
           std::strerror(error);
  };
  struct Case {
    const char* name;
    std::string out;
    std::function<bool()> make;
    std::string message;
    RunOptions options = {};
  };
  const Case cases[] = {
      {"char_device", device, [] { return true; }, not_a_file(device, "a character device")},
      {"fifo", place + "/fifo", [&] { return ::mkfifo((place + "/fifo").c_str(), 0600) == 0; },
       not_a_file(place + "/fifo", "a FIFO")},
      {"socket", place + "/socket", [&] { return test::MakeSocketFile(place + "/socket"); },
       not_a_file(place + "/socket", "a socket")},
      {"folder", place + "/locked", [] { return true; }, not_a_file(place + "/locked", "a folder")},
      {"link_to_a_device", place + "/link",
       [&] { return ::symlink(device.c_str(), (place + "/link").c_str()) == 0; },
       not_a_file(place + "/link", "a character device")},
      {"missing_folder", place + "/missing/out.apkg", [] { return true; },
       no_file_in(place + "/missing/out.apkg", place + "/missing/", ENOENT)},
      {"folder_is_a_file", place + "/file/out.apkg", [] { return true; },
       no_file_in(place + "/file/out.apkg", place + "/file/", ENOTDIR)},
      {"read_only_folder",
       place + "/read-only/out.apkg",
       [] { return true; },
       no_file_in(place + "/read-only/out.apkg", place + "/read-only/", EROFS),
       {.environment = {}, .read_only = place + "/read-only"}},
      {"folder_without_permission",
       place + "/locked/out.apkg",
       [] { return true; },
       no_file_in(place + "/locked/out.apkg", place + "/locked/", EACCES),
       {.environment = {}, .read_only = {}, .obey_permission_bits = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No device here as root without CAP_MKNOD: the system's own is never put at risk.
    if (device.empty() && (c.out.empty() || std::string_view(c.name) == "link_to_a_device")) {
      continue;
    }
    ASSERT_TRUE(c.make());
    struct stat before {};
    const bool existed = ::lstat(c.out.c_str(), &before) == 0;
    struct stat target_before {};
    ::stat(c.out.c_str(), &target_before);
    const std::set<std::string> names = FileNames(place);
    // Skipped without a private mount or capabilities.
    if (!ExpectExportFails(index, c.out, c.message, c.options)) continue;
    struct stat after {};
    EXPECT_EQ(::lstat(c.out.c_str(), &after) == 0, existed);
    if (existed) {
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      struct stat target_after {};
      ::stat(c.out.c_str(), &target_after);
      EXPECT_EQ(target_after.st_mode, target_before.st_mode);
      EXPECT_EQ(target_after.st_rdev, target_before.st_rdev);
    }
    EXPECT_EQ(FileNames(place), names);
    EXPECT_EQ(FileNames(place + "/locked"), std::set<std::string>{});
    EXPECT_EQ(FileNames(place + "/read-only"), std::set<std::string>{});
  }

  // A link to a regular file: the file it leads to takes the package, the link stays.
  ASSERT_EQ(::symlink("file", (place + "/to-file").c_str()), 0);
  const ProcessResult written = RunExecutable(
      {"--dir", dir_.path(), "archive", "export", "--apkg", place + "/to-file", index},
      dir_.path());
  EXPECT_EQ(written.status, kExitOk) << written.err;
  EXPECT_TRUE(std::filesystem::is_symlink(place + "/to-file"));
  EXPECT_EQ(test::ReadFileBytes(place + "/file").substr(0, 2), "PK");
  ::chmod((place + "/locked").c_str(), 0755);
}

// A voice library that could not be read gave a package without sound and exit status 0, and
// a package that could not be made was told as "out of memory, or the voice file cannot be
// read", a guess. The tool names the cause now and leaves no package.
TEST_F(CliTest, AnExportThatFailsSaysWhy) {
  const std::string tone = test::ToneBytes(test::kToneMpeg1);
  const std::string voice = dir_.File("voclib.dat");
  test::WriteFileBytes(voice, "padding!" + tone);
  ASSERT_TRUE(test::WriteDictionary(
      dir_.File("Vocabrix.dll"),
      {.words = {{1, "abandon", "", 1, "vt.\\n放弃", 1 | 4}, {3, "don't", "", 0, "", 1 | 4}},
       .voices = {{1, 8, static_cast<std::int64_t>(tone.size())}},
       .extra_sql = {}}));
  const std::string index = CreateArchive();
  const std::string place = dir_.File("place");
  struct Case {
    const char* name;
    std::string out;
    std::string message;
    RunOptions options;
  };
  const Case cases[] = {
      {"voice_library_without_read_permission",
       place + "/out.apkg",
       "cannot read the voice library " + voice + ": " + std::strerror(EACCES),
       {.environment = {}, .read_only = {}, .obey_permission_bits = true}},
      {"full_disk",
       place + "/out.apkg",
       "cannot write " + place + "/out.apkg: " + std::strerror(ENOSPC),
       {.environment = {}, .read_only = {}, .obey_permission_bits = false, .full_disk = place}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(voice.c_str(), c.options.obey_permission_bits ? 0 : 0644);
    std::filesystem::remove_all(place);
    std::filesystem::create_directory(place);
    // Skipped without capabilities or a private mount.
    if (!ExpectExportFails(index, c.out, c.message, c.options)) continue;
    EXPECT_EQ(FileNames(place), std::set<std::string>{});
  }
  ::chmod(voice.c_str(), 0644);
}

TEST_F(CliTest, FailuresAndUsage) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args = {"count", "1"};
  EXPECT_EQ(RunCli(args, dir_.File("missing/"), out, err), kExitFailure);
  EXPECT_NE(err.str().find("cannot open the dictionary"), std::string::npos);
  EXPECT_EQ(Run({"frobnicate"}), kExitUsage);
  EXPECT_EQ(Run({"--bogus", "count", "1"}), kExitUsage);
  EXPECT_EQ(Run({"details"}), kExitUsage);
  EXPECT_EQ(Run({"details", "1", "2"}), kExitUsage);
  EXPECT_EQ(Run({"details", "1x"}), kExitUsage);
}

// --dir, --json and --at stand anywhere on the line, a command's own options too: each row's
// line gives what the same line with its options first gives, byte for byte (the built
// executable, as a shell hands it the words).
TEST_F(CliTest, OptionsStandAnywhereOnTheLine) {
  const std::string index = CreateArchive();
  const std::string apkg = dir_.File("cards.apkg");
  const std::string dir = dir_.path();
  const struct {
    const char* name;
    std::vector<std::string> line;
    std::vector<std::string> options_first;
  } cases[] = {
      {"json after the argument", {"count", "2", "--json"}, {"--json", "count", "2"}},
      {"json between the arguments", {"page", "2", "--json", "1"}, {"--json", "page", "2", "1"}},
      {"dir and json at the end",
       {"search", "don'", "--json", "--dir", dir},
       {"--dir", dir, "--json", "search", "don'"}},
      {"json between a group's words",
       {"archive", "--json", "list"},
       {"--json", "archive", "list"}},
      {"at and json before the command",
       {"--at", "1700000000", "--json", "archive", "due", index},
       {"--json", "archive", "due", index, "--at", "1700000000"}},
      {"at between the command and INDEX",
       {"archive", "due", "--at", "1700000000", index},
       {"archive", "due", index, "--at", "1700000000"}},
      {"hard before INDEX",
       {"archive", "show", "--hard", index},
       {"archive", "show", index, "--hard"}},
      {"the last dir counts",
       {"--dir", dir_.File("missing"), "count", "2", "--dir", dir},
       {"--dir", dir, "count", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected_line = c.options_first;
    if (std::find(expected_line.begin(), expected_line.end(), "--dir") == expected_line.end()) {
      expected_line.insert(expected_line.begin(), {"--dir", dir});
    }
    std::vector<std::string> line = c.line;
    if (std::find(line.begin(), line.end(), "--dir") == line.end()) {
      line.insert(line.end(), {"--dir", dir});  // after everything
    }
    const ProcessResult expected = RunExecutable(expected_line, dir);
    ASSERT_EQ(expected.status, kExitOk) << expected.err;
    ASSERT_FALSE(expected.out.empty());
    const ProcessResult result = RunExecutable(line, dir);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, "");
  }
  // A command's own option, before or after INDEX, with --json last.
  for (const auto& line : {std::vector<std::string>{"archive", "export", "--apkg", apkg, index},
                           std::vector<std::string>{"archive", "export", index, "--json", "--apkg",
                                                    apkg, "--dir", dir}}) {
    std::filesystem::remove(apkg);
    std::vector<std::string> args = line;
    if (args.back() != dir) args.insert(args.begin(), {"--dir", dir});
    const ProcessResult result = RunExecutable(args, dir);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(test::ReadFileBytes(apkg).substr(0, 2), "PK");
  }
}

// A line the parser refuses: exit 2, what is wrong on the first line of stderr, then the usage
// (the command's where the line names one), and nothing done.
TEST_F(CliTest, BadOptionsAreToldBeforeTheUsage) {
  const std::string index = CreateArchive();
  const std::string apkg = dir_.File("cards.apkg");
  const std::string count_usage = "usage: vocabrix-cli [--dir DIR] [--json] count CATEGORY\n";
  const std::string full_usage = "usage: vocabrix-cli [--dir DIR] [--json] COMMAND ...\n";
  const struct {
    const char* name;
    std::vector<std::string> line;
    std::string message;
    std::string usage;  // the start of what follows the message
  } cases[] = {
      {"unknown before the command",
       {"--bogus", "count", "1"},
       "unknown option --bogus",
       count_usage},
      {"unknown after the arguments",
       {"count", "1", "--bogus"},
       "unknown option --bogus",
       count_usage},
      {"unknown with no command", {"--bogus"}, "unknown option --bogus", full_usage},
      {"another command's option",
       {"count", "1", "--at", "1700000000"},
       "count takes no option --at",
       count_usage},
      {"a value glued on", {"count", "1", "--dir=/tmp"}, "unknown option --dir=/tmp", count_usage},
      {"dir without its value",
       {"count", "1", "--dir"},
       "--dir needs its value: --dir DIR",
       count_usage},
      {"a target named twice",
       {"archive", "export", index, "--apkg", apkg, "--apkg", apkg + "2"},
       "--apkg is given twice",
       "usage: vocabrix-cli [--dir DIR] [--json] archive export [--apkg OUT.apkg] INDEX"},
      {"hard with a page",
       {"archive", "show", index, "2", "--hard"},
       "--hard shows no PAGE",
       "usage: vocabrix-cli [--dir DIR] [--json] archive show INDEX [PAGE | --hard]"},
      {"an argument too many", {"count", "1", "2"}, "unexpected argument 2", count_usage},
      {"too few",
       {"archive", "export", "--apkg", apkg},
       "archive export needs more arguments",
       "usage: vocabrix-cli [--dir DIR] [--json] archive export"},
      {"unknown command", {"--json", "frobnicate"}, "unknown command frobnicate", full_usage},
      {"unknown command of a group",
       {"archive", "frob", "--json"},
       "unknown command archive frob",
       full_usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> line = {"--dir", dir_.path()};
    line.insert(line.end(), c.line.begin(), c.line.end());
    const ProcessResult result = RunExecutable(line, dir_.path());
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), "vocabrix-cli: " + c.message + "\n");
    EXPECT_EQ(result.err.substr(result.err.find('\n') + 1, c.usage.size()), c.usage);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(test::FileExists(apkg));
  }
}

// An archive command takes INDEX as the archive's place in archive list's order (from 1) as well
// as its index file; an entry of the study folder named like a number is still that entry.
TEST_F(CliTest, ArchiveCommandsTakeTheNumberArchiveListGives) {
  const struct {
    const char* name;
    std::vector<std::string> args;  // INDEX stands as "#"
  } reading[] = {
      {"show", {"archive", "show", "#"}},
      {"show a page as json", {"--json", "archive", "show", "#", "1"}},
      {"export", {"archive", "export", "#"}},
      {"due", {"archive", "due", "#", "--at", "1700000000"}},
  };
  for (const char* theme : {"first", "second", "third"}) {
    ASSERT_EQ(Run({"archive", "create", theme, std::string(theme) == "second" ? "3" : "2", "0"}),
              kExitOk);
  }
  ASSERT_EQ(Run({"archive", "list"}), kExitOk);
  std::vector<std::string> listed;  // index files in the listing's order
  std::istringstream lines(out());
  for (std::string line; std::getline(lines, line);)
    listed.push_back(line.substr(0, line.find('\t')));
  ASSERT_EQ(listed.size(), 3u);
  const auto with = [](std::vector<std::string> args, const std::string& index) {
    std::replace(args.begin(), args.end(), std::string("#"), index);
    return args;
  };
  for (const auto& c : reading) {
    for (std::size_t place = 1; place <= listed.size(); ++place) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(place));
      ASSERT_EQ(Run(with(c.args, listed[place - 1])), kExitOk) << err();
      const std::string by_path = out();
      for (const std::string& number : {std::to_string(place), "0" + std::to_string(place)}) {
        EXPECT_EQ(Run(with(c.args, number)), kExitOk) << err();
        EXPECT_EQ(out(), by_path);
      }
    }
  }

  // Numbers that name no archive.
  const std::string range = ": archive list numbers them 1 to 3\n";
  for (const std::string number : {"0", "4", "18446744073709551617"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Run({"archive", "show", number}), kExitFailure);
    EXPECT_EQ(err(), "vocabrix-cli: there is no archive " + number + range);
    EXPECT_EQ(out(), "");
  }

  // An entry named "3" leading to the first archive is taken as before numbers were: the first
  // archive, not the third; a file named "2" that is no index file is refused as one.
  std::filesystem::create_symlink(listed[0], dir_.File("study/3"));
  test::WriteFileBytes(dir_.File("study/2"), "not an archive");
  ASSERT_EQ(Run({"archive", "show", listed[0]}), kExitOk);
  const std::string first = out();
  ASSERT_EQ(Run({"archive", "show", "3"}), kExitOk) << err();
  EXPECT_EQ(out(), first);
  EXPECT_EQ(Run({"archive", "show", "2"}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: not an archive index file: 2\n");
  std::filesystem::remove(dir_.File("study/3"));
  std::filesystem::remove(dir_.File("study/2"));

  // The commands that change an archive change the numbered one.
  ASSERT_EQ(Run({"archive", "mark", "2", "0", "hard", "1"}), kExitOk) << err();
  ASSERT_EQ(Run({"archive", "rate", "3", "1", "3", "--at", "1700000000"}), kExitOk) << err();
  ASSERT_EQ(Run({"--json", "archive", "show", listed[1]}), kExitOk);
  EXPECT_NE(out().find("\"hard_count\":1"), std::string::npos) << out();
  EXPECT_TRUE(test::FileExists(CArchiveStore::ReviewLogPath(listed[2])));
  EXPECT_FALSE(test::FileExists(CArchiveStore::ReviewLogPath(listed[1])));
  ASSERT_EQ(Run({"archive", "delete", "2"}), kExitOk) << err();
  EXPECT_FALSE(test::FileExists(listed[1]));
  EXPECT_TRUE(test::FileExists(listed[0]));
  EXPECT_TRUE(test::FileExists(listed[2]));
  for (const std::string& index : {listed[0], listed[2]}) {
    ASSERT_EQ(Run({"archive", "delete", index}), kExitOk) << err();
  }
  EXPECT_EQ(Run({"archive", "delete", "1"}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: there is no archive 1: the study folder " + dir_.File("study/") +
                       " holds none\n");
}

TEST_F(CliTest, BuiltExecutableSpeaksUtf8AndReportsStatus) {
  ProcessResult result =
      RunExecutable({"--dir", dir_.path(), "search", GbkToUtf8("放弃")}, dir_.path());
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out,
            "1\tabandon\t[" + kIpaAbandon +
                "]\t1\n"
                "    vt.  \xE6\x94\xBE\xE5\xBC\x83, \xE6\x8A\x9B\xE5\xBC\x83\n"  // 放弃, 抛弃
                "    n.   \xE6\x94\xBE\xE4\xBB\xBB\n");                          // 放任
}

// render hands its arguments to vocabrix-render beside the executable: its output and exit
// status come through, and bad usage gets both programs' usage lines.
TEST_F(CliTest, RenderRunsTheRendererBesideTheExecutable) {
  const std::string markup = dir_.File("in.txt");
  const std::string png = dir_.File("out.png");
  {
    std::ofstream file(markup);
    file << "<b>abandon</b> \xE6\x94\xBE\xE5\xBC\x83";  // 放弃
  }
  ProcessResult drawn = RunExecutable(
      {"--dir", dir_.path(), "render", "--back", "#FFFFE0", markup, "--out", png}, dir_.path());
  EXPECT_EQ(drawn.status, kExitOk) << drawn.err;
  int width = 0;
  int height = 0;
  EXPECT_EQ(std::sscanf(drawn.out.c_str(), "%d %d", &width, &height), 2) << drawn.out;
  EXPECT_GT(width, 40);
  EXPECT_GT(height, 8);
  std::ifstream written(png, std::ios::binary);
  std::string signature(8, '\0');
  written.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1A\n");

  ProcessResult usage = RunExecutable({"render", markup}, dir_.path());
  EXPECT_EQ(usage.status, kExitUsage);
  EXPECT_NE(usage.err.find("usage: vocabrix-render"), std::string::npos) << usage.err;
  EXPECT_NE(usage.err.find("usage: vocabrix-cli [--dir DIR] [--json] render"), std::string::npos);
}

// Each row: a damaged or unusual situation, the command on it, and the failure it must report.
// Every row runs the built executable: some need a process of their own (a file size limit).
TEST_F(CliTest, FailuresAreReportedAsFailures) {
  // A program directory with a recording of word 1, for the WAV rows.
  const std::string voice = dir_.File("voice");
  std::filesystem::create_directory(voice);
  const std::string tone = test::ToneBytes(test::kToneMpeg1);
  test::WriteFileBytes(voice + "/voclib.dat", "padding!" + tone);
  ASSERT_TRUE(test::WriteDictionary(voice + "/Vocabrix.dll",
                                    {.words = {{1, "abandon", "", 1, "", 1}},
                                     .voices = {{1, 8, static_cast<std::int64_t>(tone.size())}},
                                     .extra_sql = {}}));
  const std::string wav = voice + "/abandon.wav";
  const std::string tmp = dir_.File("tmp");
  std::filesystem::create_directory(tmp);

  // Dictionaries that open but cannot be counted: no word table; damaged pages after the first
  // (which holds the schema).
  const std::string no_table = dir_.File("no_table");
  std::filesystem::create_directory(no_table);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((no_table + "/Vocabrix.dll").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE words (d_id INTEGER)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string damaged = dir_.File("damaged");
  std::filesystem::create_directory(damaged);
  std::string bytes = test::ReadFileBytes(dir_.File("Vocabrix.dll"));
  const std::size_t page_size =
      static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
  ASSERT_GT(bytes.size(), page_size);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page_size), bytes.end(), '\xFF');
  test::WriteFileBytes(damaged + "/Vocabrix.dll", bytes);

  // Archives: one whose data file is gone, one whose data file lost its last record, and a
  // copy of a sound one kept outside the study folder.
  const DictConnection no_connection;
  const CArchiveStore store(no_connection, dir_.path());
  auto create = [&] {
    EXPECT_EQ(Run({"archive", "create", "theme", "2", "0"}), kExitOk) << err();
    StudyArchive archive;
    EXPECT_TRUE(store.OpenArchive(archive, out().substr(0, out().find('\t'))));
    return std::pair(archive.index_path, CArchiveStore::DataFilePath(archive));
  };
  auto [no_data, no_data_file] = create();
  std::filesystem::remove(no_data_file);
  auto [short_data, short_data_file] = create();
  std::filesystem::resize_file(short_data_file, kWordRecordSize);  // one of two records
  auto [sound, sound_data] = create();
  const std::string backup = dir_.File("backup");
  std::filesystem::create_directory(backup);
  const std::string sound_name = sound.substr(sound.rfind('/') + 1);
  std::filesystem::copy(sound, backup + "/" + sound_name);
  std::filesystem::copy(sound_data, backup + "/" + sound_data.substr(sound_data.rfind('/') + 1));
  std::filesystem::create_symlink(backup + "/" + sound_name, dir_.File("study/idx_link"));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;  // part of stderr
    rlim_t file_limit = 0;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";
  const Case cases[] = {
      {"wav_to_a_full_device",
       {"--dir", voice, "speak", "1", "--wav", "/dev/full"},
       kExitFailure,
       "cannot write /dev/full"},
      {"wav_onto_a_full_disk",
       {"--dir", voice, "speak", "1", "--wav", wav},
       kExitFailure,
       "cannot write " + wav,
       4096},
      {"wav_into_a_missing_folder",
       {"--dir", voice, "speak", "1", "--wav", voice + "/no/x.wav"},
       kExitFailure,
       "cannot write " + voice + "/no/x.wav"},
      {"count_without_word_table", {"--dir", no_table, "count", "0"}, kExitFailure, "cannot count"},
      {"count_on_damaged_pages", {"--dir", damaged, "count", "2"}, kExitFailure, "cannot count"},
      {"show_hard_without_data_file",
       {"archive", "show", no_data, "--hard"},
       kExitFailure,
       "the data file " + no_data_file + " of the archive " +
           std::filesystem::canonical(no_data).string() + " is missing"},
      {"export_without_data_file", {"archive", "export", no_data}, kExitFailure, "is missing"},
      {"export_of_short_data_file",
       {"archive", "export", short_data},
       kExitFailure,
       "the data file " + short_data_file + " holds 1 of the 2 records"},
      {"show_of_short_data_file",
       {"archive", "show", short_data},
       kExitFailure,
       "holds 1 of the 2 records"},
      {"search_for_an_emoji", {"search", emoji}, kExitUsage, "GBK cannot write"},
      {"search_with_a_gbk_word_and_an_emoji",
       {"search", GbkToUtf8("放") + emoji},
       kExitUsage,
       "GBK cannot write"},
      {"search_for_invalid_utf8", {"search", "ab\xFF"}, kExitUsage, "not UTF-8"},
      {"search_for_a_lone_surrogate", {"search", "\xED\xA0\x80"}, kExitUsage, "not UTF-8"},
      {"theme_with_an_emoji",
       {"archive", "create", "theme" + emoji, "2", "0"},
       kExitUsage,
       "GBK cannot write"},
      {"index_copy_outside_study",
       {"archive", "show", backup + "/" + sound_name},
       kExitFailure,
       "is not in the study folder"},
      {"index_through_dot_dot",
       {"archive", "export", dir_.File("study/../backup/" + sound_name)},
       kExitFailure,
       "is not in the study folder"},
      {"index_by_link_in_study",
       {"archive", "show", "idx_link"},
       kExitFailure,
       "is not in the study folder"},
      {"delete_index_outside_study",
       {"archive", "delete", backup + "/" + sound_name},
       kExitFailure,
       "is not in the study folder"},
  };
  const std::set<std::string> voice_files = FileNames(voice);
  const std::set<std::string> study_files = FileNames(dir_.File("study"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--dir", dir_.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult result = RunExecutable(args, tmp, c.file_limit);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // Nothing is left behind: no WAV, no temporary file, no archive, the copy kept.
    EXPECT_EQ(FileNames(voice), voice_files);
    EXPECT_TRUE(FileNames(tmp).empty());
    EXPECT_EQ(FileNames(dir_.File("study")), study_files);
    EXPECT_TRUE(test::FileExists(backup + "/" + sound_name));
  }

  // A failed write leaves a WAV that was there as it was; with room, the WAV is written whole.
  test::WriteFileBytes(wav, "old");
  ProcessResult full = RunExecutable({"--dir", voice, "speak", "1", "--wav", wav}, tmp, 4096);
  EXPECT_EQ(full.status, kExitFailure);
  EXPECT_EQ(test::ReadFileBytes(wav), "old");
  ProcessResult room = RunExecutable({"--dir", voice, "speak", "1", "--wav", wav}, tmp);
  EXPECT_EQ(room.status, kExitOk) << room.err;
  EXPECT_TRUE(IsWholeWav(wav));
  EXPECT_NEAR(test::ReadWavInfo(wav).Seconds(), test::kToneMpeg1Seconds, 0.012);
  EXPECT_TRUE(FileNames(tmp).empty());
  // Into a pipe (no file to seek back in), the WAV arrives whole too.
  ProcessResult piped = RunExecutable({"--dir", voice, "speak", "1", "--wav", "/dev/stdout"}, tmp);
  EXPECT_EQ(piped.status, kExitOk) << piped.err;
  EXPECT_EQ(piped.out, test::ReadFileBytes(wav));
  EXPECT_TRUE(FileNames(tmp).empty());
}

}  // namespace
}  // namespace vocabrix::cli
