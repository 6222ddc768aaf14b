// The archive manager's "导出到Anki" as a learner uses it: a click on an archive's row, a click on
// the button, a file chosen (the file dialog replaced through the options), and the package
// written, or the learner told why not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <set>

#include "ArchiveStoreFixture.h"
#include "anki/AnkiExport.h"
#include "platform/raster/GbkQt.h"
#include "study/view/ArchiveDlg.h"

namespace vocabrix {
namespace {

class ArchiveExportTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    WriteWords(3);
    entry_ = Create(store_);
  }
  // The manager with the file dialog answered by `answer_`, each question recorded.
  std::unique_ptr<CArchiveDlg> Manager() {
    CArchiveDlg::Options options;
    options.choose_file = [this](QWidget*, const QString& suggested) {
      suggestions_.push_back(suggested);
      return answer_;
    };
    options.voice_file = dir_.File("voclib.dat");
    options.clock = [] { return std::int64_t{test::kNow}; };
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

}  // namespace
}  // namespace vocabrix
