// The archive manager's "导出到Anki" as a learner uses it: a click on an archive's row, a click on
// the button, a file chosen (the file dialog replaced through the options), and the package
// written, or the learner told why not.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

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

}  // namespace
}  // namespace vocabrix
