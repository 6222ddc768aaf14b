// The archive manager's "导出到Anki" as a learner uses it: a click on an archive's row, a click on
// the button, a file chosen (the file dialog replaced through the options), and the package
// written by the program's export on a worker thread, or the learner told why not; the window
// answering and the export cancelled while a large archive is written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

#include "ArchiveStoreFixture.h"
#include "anki/AnkiExport.h"
#include "platform/raster/GbkQt.h"
#include "study/view/ArchiveDlg.h"

namespace vocabrix {
namespace {

// A progress report held on the export's thread until the test lets it go. Were the report made
// on the window's own thread, nothing could let it go: it then goes on after a long while, no
// longer held, and the test fails for what the window did not do meanwhile.
class Hold {
 public:
  // Holds the calling thread the first time only.
  void Here() {
    std::unique_lock lock(mutex_);
    if (held_) return;
    held_ = true;
    let_go_.wait_for(lock, std::chrono::seconds(60), [this] { return gone_; });
    over_ = true;
  }
  // The report is being held now.
  bool holding() {
    std::lock_guard lock(mutex_);
    return held_ && !over_;
  }
  void LetGo() {
    {
      std::lock_guard lock(mutex_);
      gone_ = true;
    }
    let_go_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable let_go_;
  bool held_ = false;
  bool gone_ = false;
  bool over_ = false;
};

class ArchiveExportTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    WriteWords(3);
    entry_ = Create(store_);
  }
  // The manager with the file dialog answered by `answer_` (each question recorded) and the
  // program's export to Anki with the test's voice library and clock; `on_report_` sees each of
  // the export's progress reports, on the export's thread, before the manager does.
  std::unique_ptr<CArchiveDlg> Manager() {
    CArchiveDlg::Options options;
    options.choose_file = [this](QWidget*, const QString& suggested) {
      suggestions_.push_back(suggested);
      return answer_;
    };
    options.export_package = [this](const CArchiveStore& store, const StudyArchive& archive,
                                    const std::string& out,
                                    const CArchiveDlg::ExportProgress& progress) {
      anki::ExportFailure failure;
      const anki::ExportStatus status = anki::ExportAnkiPackage(
          store, db_, voice_file_, archive, out, test::kNow,
          [&](int done, int total) {
            if (on_report_) on_report_(done, total);
            return progress(done, total);
          },
          nullptr, &failure);
      return CArchiveDlg::ExportEnd{.written = status == anki::ExportStatus::kOk,
                                    .failure = anki::ExportFailureText(status, failure)};
    };
    auto dialog = std::make_unique<CArchiveDlg>(nullptr, store_, chosen_, false, options);
    dialog->show();
    return dialog;
  }
  void ClickRow(CArchiveDlg& dialog, int row) {
    QTreeWidget& list = dialog.archive_list();
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
  }
  static bool IsPackage(const std::string& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) return false;
    const bool has = zip_name_locate(zip, "collection.anki2", 0) >= 0;
    zip_close(zip);
    return has;
  }

  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      names.insert(file.path().filename().string());
    }
    return names;
  }

  // Replaces the archive of SetUp with one of `count` words, each with a recording of `bytes`
  // bytes in the voice library.
  void LargeArchive(int count, std::int64_t bytes) {
    test::DictionaryContents contents;
    for (int id = 1; id <= count; ++id) {
      char word[16];
      std::snprintf(word, sizeof word, "w%05d", id);
      contents.words.push_back({id, word, "s", 1, "n.\\n词", 1 | 16});
      contents.voices.push_back({id, 16 + (id - 1) * bytes, bytes});
    }
    test::WriteFileBytes(voice_file_, std::string(16, 'V') + test::RandomBytes(count * bytes, 7));
    CloseDictionary(db_);
    ASSERT_TRUE(DictionaryTest::Write(contents));
    ASSERT_TRUE(store_.DeleteArchive(entry_.index_path));
    entry_ = Create(store_);
  }

  std::string voice_file_ = dir_.File("voclib.dat");
  std::function<void(int done, int total)> on_report_;
  CArchiveStore store_ = Store();
  ArchiveEntry entry_;
  ArchiveEntry chosen_;
  QString answer_;
  std::vector<QString> suggestions_;
};

TEST_F(ArchiveExportTest, TheSelectedArchiveIsSavedWhereTheLearnerChooses) {
  const std::string out = dir_.File("chosen.apkg");
  answer_ = QString::fromStdString(out);
  test::MessageRecorder messages;
  auto dialog = Manager();
  ClickRow(*dialog, 0);
  QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
  ASSERT_EQ(suggestions_.size(), 1u);
  EXPECT_EQ(suggestions_[0], QDir::homePath() + QStringLiteral(u"/主题.apkg"));
  EXPECT_TRUE(IsPackage(out));
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, kExportDoneText);
  EXPECT_TRUE(dialog->isVisible()) << "the manager stays open";
}

TEST_F(ArchiveExportTest, NothingIsWrittenWithoutASelectionAChoiceOrAWritableFolder) {
  test::WriteFileBytes(dir_.File("plain-file"), "x");
  struct Case {
    const char* name;
    bool select;
    QString answer;
    const char* message;  // GBK; nullptr: none
  };
  const Case cases[] = {
      {"no archive selected", false, QStringLiteral("/never/asked.apkg"), kExportChooseText},
      {"the file dialog cancelled", true, QString(), nullptr},
      {"a folder that is a file", true, QString::fromStdString(dir_.File("plain-file/x.apkg")),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer_ = c.answer;
    suggestions_.clear();
    test::MessageRecorder messages;
    auto dialog = Manager();
    if (c.select) ClickRow(*dialog, 0);
    QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
    EXPECT_EQ(suggestions_.size(), c.select ? 1u : 0u);
    if (c.message != nullptr) {
      ASSERT_EQ(messages.messages().size(), 1u);
      EXPECT_EQ(messages.messages()[0].text, c.message);
    } else if (!c.answer.isEmpty()) {
      ASSERT_EQ(messages.messages().size(), 1u);
      EXPECT_EQ(messages.messages()[0].text,
                anki::ExportFailureText(anki::ExportStatus::kWriteFailed, ENOTDIR));
      EXPECT_EQ(messages.messages()[0].caption, GbkToQString(kErrorCaption));
    } else {
      EXPECT_TRUE(messages.messages().empty());
    }
  }
  EXPECT_FALSE(test::FileExists(dir_.File("plain-file/x.apkg")));
}

// The button wrote its package over a device, a FIFO or a socket the learner chose (a system's
// device, as root), and told a folder it could not write in as missing. Each is refused now in
// Chinese, saying what is wrong, and left as it was.
TEST_F(ArchiveExportTest, TargetsThatAreNotRegularFilesAreLeftAsTheyAre) {
  const std::string place = dir_.File("place");
  std::filesystem::create_directory(place);
  test::WriteFileBytes(place + "/file", "a file");
  std::filesystem::create_directory(place + "/folder");
  const bool device = test::MakeCharDevice(place + "/null");
  const char* const kSpecial =
      "导出到Anki失败: 该名称是设备、管道或套接字, 不是普通文件, 不能覆盖!";
  struct Case {
    const char* name;
    std::string out;
    std::function<bool()> make;  // false: cannot be made here, the row is skipped
    const char* message;         // GBK
  };
  const Case cases[] = {
      {"char device", place + "/null", [&] { return device; }, kSpecial},
      {"FIFO", place + "/fifo", [&] { return ::mkfifo((place + "/fifo").c_str(), 0600) == 0; },
       kSpecial},
      {"socket", place + "/socket", [&] { return test::MakeSocketFile(place + "/socket"); },
       kSpecial},
      {"link to a device", place + "/link",
       [&] { return device && ::symlink("null", (place + "/link").c_str()) == 0; }, kSpecial},
      {"folder", place + "/folder", [] { return true; }, "导出到Anki失败: 该名称已是一个文件夹!"},
      {"missing folder", place + "/missing/x.apkg", [] { return true; },
       "导出到Anki失败: 保存的文件夹不存在!"},
      {"folder that is a file", place + "/file/x.apkg", [] { return true; },
       "导出到Anki失败: 保存的路径中有一项不是文件夹!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.make()) continue;  // a device node needs CAP_MKNOD
    struct stat before {};
    const bool existed = ::lstat(c.out.c_str(), &before) == 0;
    const std::set<std::string> names = Names(place);
    answer_ = QString::fromStdString(c.out);
    test::MessageRecorder messages;
    auto dialog = Manager();
    ClickRow(*dialog, 0);
    QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, c.message);
    EXPECT_EQ(messages.messages()[0].caption, GbkToQString(kErrorCaption));
    struct stat after {};
    EXPECT_EQ(::lstat(c.out.c_str(), &after) == 0, existed);
    if (existed) {
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(Names(place), names);
  }
}

// The export ran on the window's thread: while a large archive was written the manager and the
// window behind it answered only where the export stopped to report how far it was. It runs on a
// worker now. Held half-way through writing the file, the export waits while the window's thread
// runs a timer, shows the progress dialog, keeps the manager's buttons from acting and takes a
// click on 取消; let go, the export stops there, and the package there before stays as it was with
// nothing beside it.
TEST_F(ArchiveExportTest, TheWindowAnswersWhileALargeArchiveIsWrittenAndACancelLeavesNothing) {
  LargeArchive(2000, 2048);  // a package of four megabytes, written a megabyte at a time
  const std::string folder = dir_.File("packages");
  std::filesystem::create_directory(folder);
  const std::string out = folder + "/words.apkg";
  test::WriteFileBytes(out, "the old package");
  answer_ = QString::fromStdString(out);
  Hold hold;
  on_report_ = [&](int, int) {
    if (test::BytesBeingWrittenIn(folder, out) > 0) hold.Here();
  };
  test::MessageRecorder messages;
  auto dialog = Manager();
  ClickRow(*dialog, 0);
  bool answered = false;
  QTimer::singleShot(0, dialog.get(), [&] {
    auto* progress = dialog->findChild<QProgressDialog*>();
    if (QTest::qWaitFor([&] { return hold.holding(); }, 60'000) && progress != nullptr) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 60'000));
      // The manager's own buttons wait for the export's end.
      QTest::mouseClick(&dialog->button(IDC_DELETE_ARCHIVE), Qt::LeftButton);
      QTest::mouseClick(&dialog->button(IDC_CLOSE_ARCHIVES), Qt::LeftButton);
      EXPECT_TRUE(dialog->isVisible());
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      EXPECT_TRUE(progress->wasCanceled());
      answered = hold.holding();  // all of it while the export was held
    }
    hold.LetGo();
  });
  QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
  EXPECT_TRUE(answered) << "the window's thread did nothing while the export was held";
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_TRUE(test::ReadFileBytes(out) == "the old package") << "the old package was replaced";
  EXPECT_EQ(Names(folder), std::set<std::string>{"words.apkg"});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(store_.ListArchives().size(), 1u);

  // Let alone, the same export writes the package and says so.
  on_report_ = {};
  QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, kExportDoneText);
  EXPECT_TRUE(IsPackage(out));
  EXPECT_EQ(Names(folder), std::set<std::string>{"words.apkg"});
}

// Every failure to make the package was told as "生成Anki卡片包失败(内存不足或语音库无法读取)!", a
// guess. The message now says what failed and why, as the export found it, and the package there
// before stays as it was.
TEST_F(ArchiveExportTest, AFailureIsToldWithItsCause) {
  LargeArchive(50, 512);
  const std::string voice = test::ReadFileBytes(voice_file_);
  const std::string out = dir_.File("out.apkg");
  answer_ = QString::fromStdString(out);
  struct Case {
    const char* name;
    std::function<void()> at_first_report;  // the recordings are mapped by then
    const char* message;                    // GBK
  };
  const Case cases[] = {
      {"voice library gone during the export", [&] { std::filesystem::remove(voice_file_); },
       "导出到Anki失败: 无法读取语音库: 文件已不存在!"},
      {"SQLite out of memory", [] { sqlite3_hard_heap_limit64(sqlite3_memory_used() + 16 * 1024); },
       "生成Anki卡片包失败: 卡片数据库出错(out of memory)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(voice_file_, voice);
    test::WriteFileBytes(out, "the old package");
    bool first = true;
    on_report_ = [&](int, int) {
      if (first) c.at_first_report();
      first = false;
    };
    test::MessageRecorder messages;
    auto dialog = Manager();
    ClickRow(*dialog, 0);
    QTest::mouseClick(&dialog->button(IDC_EXPORT_ANKI), Qt::LeftButton);
    sqlite3_hard_heap_limit64(0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, c.message);
    EXPECT_EQ(messages.messages()[0].caption, GbkToQString(kErrorCaption));
    EXPECT_EQ(test::ReadFileBytes(out), "the old package");
  }
}

}  // namespace
}  // namespace vocabrix
