// The program's window end to end, as a learner drives it, on a small program directory: a
// category, paging, searches in English and in Chinese, a word's details and its speaker (the
// player writes what it decodes to a WAV file), then the study tab: an archive created and
// opened through the manager, words marked learned and hard from the pop-up menu, columns
// hidden, the hard-words list, and the exit through the tray menu's question. It checks what
// the learner sees and what reaches the disk.
#include "shell/ProgramWindow.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "DictionaryFixture.h"
#include "SoundSupport.h"
#include "TestSupport.h"
#include "app/VoicePlayer.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "library/view/WordLibDlg.h"
#include "markup/MarkupLabel.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/GbkQt.h"
#include "resources/Menus.h"
#include "review/view/CardPage.h"
#include "review/view/ReviewDlg.h"
#include "settings/ProgramSettings.h"
#include "settings/view/SettingsDlg.h"
#include "shell/TrayArea.h"
#include "shell/TrayIcon.h"
#include "study/view/ArchiveDlg.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {
namespace {

constexpr std::int64_t kVoiceOffset = 16;

// The menu choices the test makes, in order; each menu shown takes the next one.
std::deque<unsigned> g_choices;
unsigned ChooseNext(const CPopupMenu&, QPoint) {
  if (g_choices.empty()) return 0;
  const unsigned choice = g_choices.front();
  g_choices.pop_front();
  return choice;
}

// 25 words of category 2 ("apple" with a recording, "apply", then w03 to w25) and 5 of
// category 3 only.
test::DictionaryContents Contents(std::int64_t voice_length) {
  test::DictionaryContents contents;
  contents.words.push_back({1, "apple", "'\\pl", 1, "n.\\n苹果", 1 | CategoryBit(2)});
  contents.words.push_back({2, "apply", "E'plai", 0, "v.\\n申请, 应用", 1 | CategoryBit(2)});
  for (int i = 3; i <= 25; ++i) {
    contents.words.push_back({i, "w" + std::string(i < 10 ? "0" : "") + std::to_string(i), "", 0,
                              "n.\\n词", 1 | CategoryBit(2)});
  }
  for (int i = 26; i <= 30; ++i) {
    contents.words.push_back({i, "z" + std::to_string(i), "", 0, "n.\\n字", 1 | CategoryBit(3)});
  }
  contents.voices.push_back({1, kVoiceOffset, voice_length});
  return contents;
}

// Clicks the link whose msg is `msg` in a display control, where the control drew it.
void ClickLink(CMarkupLabel& label, const std::string& msg) {
  for (const HotArea& area : label.renderer().hot_areas()) {
    if (area.target != msg) continue;
    const QPoint at((area.rect.left + area.rect.right) / 2, (area.rect.top + area.rect.bottom) / 2);
    QTest::mouseMove(&label, at);
    QTest::mouseClick(&label, Qt::LeftButton, {}, at);
    return;
  }
  ADD_FAILURE() << "no link " << msg;
}

void ClickCell(CGridCtrl& grid, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
  const QPoint at = grid.CellRect(row, column).center();
  QWidget* target = grid.childAt(at);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, button, {}, target->mapFrom(&grid, at));
}

std::vector<std::string> Column(CGridCtrl& grid, int column) {
  std::vector<std::string> texts;
  for (int r = 1; r < grid.GetRowCount(); ++r) texts.push_back(grid.GetItemText(r, column));
  return texts;
}

// Runs `act` on the modal window of type T once it is up (it opens inside the call that follows),
// looking every ten milliseconds; gives up after twenty seconds.
template <typename T>
void WhenModalOpens(std::function<void(T&)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    if (auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      timer->deleteLater();
      timer->stop();
      act(*modal);
    } else if (++*tries == 2000) {
      timer->deleteLater();
      timer->stop();
      ADD_FAILURE() << "no such window opened";
    }
  });
  timer->start(10);
}

// Creates an archive of the second category named `theme` in the study view's manager and opens
// it in the view.
void CreateAndOpenArchive(CStudyDlg& study, const QString& theme) {
  WhenModalOpens<CArchiveDlg>([theme](CArchiveDlg& dialog) {
    dialog.theme_box().setText(theme);
    dialog.category_box().setCurrentIndex(1);  // category 2
    QTest::mouseClick(&dialog.button(IDC_ADD_ARCHIVE), Qt::LeftButton);
    dialog.archive_list().setCurrentItem(
        dialog.archive_list().topLevelItem(dialog.archive_list().topLevelItemCount() - 1));
    QTest::mouseClick(&dialog.button(IDC_CHOOSE_ARCHIVE), Qt::LeftButton);
    if (dialog.isVisible()) dialog.reject();  // a failure above leaves the manager open
  });
  QTest::mouseClick(study.button(IDC_NEW_STUDY_ARCHIVE), Qt::LeftButton);
}

class ProgramWindowTest : public test::DictionaryTest {
 protected:
  // Writes the program directory (Contents, apple's recording in the voice library) and the
  // archives' home apart from it, as an installed program's is; returns the recording.
  std::string WriteProgram() {
    const std::string tone = test::ToneBytes(test::kToneMpeg1);
    EXPECT_TRUE(Write(Contents(static_cast<std::int64_t>(tone.size()))));
    test::WriteFileBytes(dir_.File("voclib.dat"), std::string(kVoiceOffset, '\0') + tone);
    std::filesystem::create_directories(study_home_ + "study");
    return tone;
  }

  const std::string study_home_ = dir_.File("data/");
};

TEST_F(ProgramWindowTest, ALearnersSessionFromTheWordLibraryToTheStudyArchiveAndOut) {
  const std::string tone = WriteProgram();
  const std::string& study_home = study_home_;
  const std::string wav = dir_.File("heard.wav");
  CVoicePlayer player(Mp3Output{"wav", wav});
  const MenuChooser previous_chooser = SetMenuChooser(ChooseNext);
  test::MessageRecorder messages(IDYES);

  settings::ProgramSettings kept(dir_.File("vocabrix.conf"));
  CMainDlg::Options options =
      ProgramWindowOptions(db_, player, ProgramDirText(), study_home, kept, "/opt/vocabrix");
  options.opener = [](const std::string&, const OpenResult& result) {
    if (result) result(true);
  };
  options.tray_available = [] { return true; };
  CMainDlg window(std::move(options));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto& library = *dynamic_cast<CWordLibDlg*>(window.word_library_view());
  CGridCtrl& words = library.grid();
  EXPECT_EQ(library.status_line().WindowText(), "【30】单词 【1/4】页");

  // A category, its pages.
  ClickLink(library.category_menu(), "3");
  EXPECT_EQ(library.status_line().WindowText(), "【5】单词 【1/1】页");
  EXPECT_EQ(Column(words, kWordColumn),
            (std::vector<std::string>{"z26", "z27", "z28", "z29", "z30"}));
  ClickLink(library.category_menu(), "2");
  EXPECT_EQ(library.status_line().WindowText(), "【25】单词 【1/3】页");
  QTest::mouseClick(library.page_button(IDC_LAST_PAGE), Qt::LeftButton);
  EXPECT_EQ(library.status_line().WindowText(), "【25】单词 【3/3】页");
  EXPECT_EQ(Column(words, kWordColumn).front(), "w21");
  QTest::mouseClick(library.page_button(IDC_FIRST_PAGE), Qt::LeftButton);
  EXPECT_EQ(words.GetItemText(1, kWordColumn), "apple");

  // Searches as the learner types: English, then Chinese.
  library.search_box().setFocus();
  QTest::keyClicks(&library.search_box(), QStringLiteral("appl"));
  EXPECT_EQ(Column(words, kWordColumn), (std::vector<std::string>{"apple", "apply"}));
  library.search_box().clear();
  QInputMethodEvent chinese;  // Chinese arrives from the input method, committed at once
  chinese.setCommitString(QStringLiteral(u"申请"));
  QApplication::sendEvent(&library.search_box(), &chinese);
  // The first one waits for the explanation index, which a worker builds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !library.searching(); }, 60000));
  EXPECT_EQ(Column(words, kWordColumn), std::vector<std::string>{"apply"});
  EXPECT_NE(library.details().markup_text().find("apply"), std::string::npos);

  // A word's details and its speaker: the recording is decoded to the end.
  library.search_box().clear();
  QTest::keyClicks(&library.search_box(), QStringLiteral("apple"));
  ClickCell(words, 1, kWordColumn);
  EXPECT_NE(library.details().markup_text().find("<icon idres=139"), std::string::npos);
  ClickLink(library.details(), "1");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (player.Busy() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const test::WavInfo heard = test::ReadWavInfo(wav);
  EXPECT_TRUE(heard.valid);
  EXPECT_NEAR(heard.Seconds(), test::kToneMpeg1Seconds, 0.1);
  EXPECT_TRUE(messages.messages().empty());

  // The study tab: an archive of category 2 made and opened through the manager.
  QTest::mouseClick(window.button(IDC_TAB_STUDY), Qt::LeftButton);
  auto& study = *dynamic_cast<CStudyDlg*>(window.study_view());
  ASSERT_TRUE(study.isVisible());
  CreateAndOpenArchive(study, QStringLiteral(u"四级词汇"));
  CGridCtrl& grid = study.grid();
  ASSERT_EQ(grid.GetRowCount(), 26);
  EXPECT_EQ(study.window_text(), "Vocabrix背单词 - 四级词汇");
  EXPECT_EQ(study.stats_line().WindowText(), "全部:25 难记忆:0 未记忆:25 ");

  // Marks from the pop-up menu: "apply" learned, "w03" and "w04" hard.
  g_choices = {ID_STUDY_MARK_LEARNED, ID_STUDY_MARK_HARD, ID_STUDY_MARK_HARD};
  ClickCell(grid, 2, kStudyWordColumn, Qt::RightButton);
  ClickCell(grid, 3, kStudyWordColumn, Qt::RightButton);
  ClickCell(grid, 4, kStudyWordColumn, Qt::RightButton);
  EXPECT_EQ(grid.GetItemText(2, kLearnedColumn), kLearnedText);
  EXPECT_EQ(study.stats_line().WindowText(), "全部:25 难记忆:2 未记忆:24 ");

  // Columns hidden, then the hard-words list.
  QTest::mouseClick(study.button(IDC_SHOW_WORD), Qt::LeftButton);
  QTest::mouseClick(study.button(IDC_SHOW_CHINESE), Qt::LeftButton);
  EXPECT_EQ(grid.GetColumnWidth(kStudyWordColumn), 0);
  EXPECT_EQ(grid.GetColumnWidth(kStudyChineseColumn), 0);
  g_choices = {ID_STUDY_HARD_ONLY};
  ClickCell(grid, 1, kPositionColumn, Qt::RightButton);
  EXPECT_EQ(Column(grid, kPositionColumn), (std::vector<std::string>{"3", "4"}));

  // On disk: the marks' bytes and the header's counts.
  const std::vector<ArchiveEntry> archives = study.store().ListArchives();
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(archives[0].index_path.rfind(study_home + "study/idx_", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("study")));
  StudyArchive archive;
  ASSERT_TRUE(study.store().OpenArchive(archive, archives[0].index_path));
  const std::string data = test::ReadFileBytes(CArchiveStore::DataFilePath(archive));
  ASSERT_EQ(data.size(), 25 * kWordRecordSize);
  for (int record = 0; record < 25; ++record) {
    SCOPED_TRACE(record);
    EXPECT_EQ(data[record * kWordRecordSize + kLearnedByte], record == 1 ? 1 : 0);
    EXPECT_EQ(data[record * kWordRecordSize + kHardByte], record == 2 || record == 3 ? 1 : 0);
  }
  EXPECT_EQ(archive.header.unlearned_count, 24);
  EXPECT_EQ(archive.header.hard_count, 2);

  // Out through the tray menu's exit question.
  g_choices = {ID_TRAY_EXIT};
  CTrayArea* tray = TrayIconObject();
  ASSERT_NE(tray, nullptr);
  emit tray->Activated(QSystemTrayIcon::Context, QPoint());
  QCoreApplication::processEvents();  // the tray's notice comes through the event loop
  EXPECT_FALSE(window.isVisible());
  ASSERT_FALSE(messages.messages().empty());
  EXPECT_EQ(messages.messages().back().text, kExitQuestion);
  SetMenuChooser(previous_chooser);
}

// The window's keys: the search box has them at the start; Ctrl+2 and Ctrl+1 show the views and
// hand the keys to the one shown (the study grid, the search box), Ctrl+F goes back to the search
// box with its text selected from either view; Tab goes through the view, then the tabs along
// the bottom and the hide button, and round again.
TEST_F(ProgramWindowTest, TheViewsAndTheSearchBoxByTheirKeys) {
  WriteProgram();
  CVoicePlayer player(Mp3Output{"test", ""});
  settings::ProgramSettings kept(dir_.File("keys.conf"));
  CMainDlg::Options options =
      ProgramWindowOptions(db_, player, ProgramDirText(), study_home_, kept, "/opt/vocabrix");
  options.opener = [](const std::string&, const OpenResult&) {};
  options.tray_available = [] { return true; };
  CMainDlg window(std::move(options));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto& library = *dynamic_cast<CWordLibDlg*>(window.word_library_view());
  auto& study = *dynamic_cast<CStudyDlg*>(window.study_view());
  CBitmapEdit& box = library.search_box();
  EXPECT_TRUE(box.hasFocus()) << "the search box has the keys at the start";
  const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
  };
  QTest::keyClicks(&box, QStringLiteral("appl"));
  EXPECT_EQ(Column(library.grid(), kWordColumn), (std::vector<std::string>{"apple", "apply"}));

  const struct {
    const char* name;
    int key;
    bool library_shown;
    QWidget* focus;
  } steps[] = {{"Ctrl+2: the study view, its grid", Qt::Key_2, false, &study.grid()},
               {"Ctrl+1: the word library, its search box", Qt::Key_1, true, &box},
               {"Ctrl+2 again", Qt::Key_2, false, &study.grid()},
               {"Ctrl+F from the study view", Qt::Key_F, true, &box},
               {"Ctrl+F in the word library", Qt::Key_F, true, &box}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    key(step.key, Qt::ControlModifier);
    EXPECT_EQ(library.isVisible(), step.library_shown);
    EXPECT_EQ(study.isVisible(), !step.library_shown);
    EXPECT_EQ(QApplication::focusWidget(), step.focus);
  }
  EXPECT_EQ(box.selectedText(), QStringLiteral("appl")) << "Ctrl+F selects what was typed";
  EXPECT_EQ(box.text(), QStringLiteral("appl")) << "a shortcut reached the box's text";
  key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), &library.grid());
  key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), &box);

  const std::vector<QWidget*> order = {&library.grid(),
                                       library.page_button(IDC_FIRST_PAGE),
                                       library.page_button(IDC_PREVIOUS_PAGE),
                                       library.page_button(IDC_NEXT_PAGE),
                                       library.page_button(IDC_LAST_PAGE),
                                       window.button(IDC_TAB_WORD_LIBRARY),
                                       window.button(IDC_TAB_STUDY),
                                       window.button(IDC_TAB_SPONSOR),
                                       window.button(IDC_HIDE_TO_TRAY),
                                       &box};
  for (QWidget* next : order) {
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

// The learner's settings across a restart: the window is destroyed and made again from the same
// settings file, as the program starting again would, and finds the view, the archive, the
// review's daily number of new words and its size, the window's place and 启动后打开网站 as it
// left them. Each is set the learner's way: the tab, the manager, the review's box, the settings
// page from the menu.
TEST_F(ProgramWindowTest, TheWindowStartsAgainAsTheLearnerLeftIt) {
  ASSERT_TRUE(Write(Contents(0)));
  const std::string study_home = dir_.File("data/");
  std::filesystem::create_directories(study_home + "study");
  const std::string file = dir_.File("config/vocabrix/vocabrix.conf");
  CVoicePlayer player(Mp3Output{"wav", dir_.File("heard.wav")});
  test::MessageRecorder messages;
  const MenuChooser previous_chooser = SetMenuChooser(ChooseNext);
  std::vector<std::string> opened;
  const auto make = [&](settings::ProgramSettings& kept) {
    CMainDlg::Options options =
        ProgramWindowOptions(db_, player, ProgramDirText(), study_home, kept, "/opt/vocabrix");
    options.opener = [&opened](const std::string& address, const OpenResult& result) {
      opened.push_back(address);
      if (result) result(true);
    };
    options.tray_available = [] { return true; };
    return std::make_unique<CMainDlg>(std::move(options));
  };
  // Runs `drive` on the modal dialog of type D once it is shown.
  const auto when_shown = []<typename D>(std::function<void(D&)> drive) {
    QTimer::singleShot(0, [drive] {
      auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
    });
  };
  std::string index_path;
  {
    settings::ProgramSettings kept(file);
    const auto window = make(kept);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->word_library_view()->isVisible());
    window->move(50, 60);
    QTest::mouseClick(window->button(IDC_TAB_STUDY), Qt::LeftButton);
    auto& study = *dynamic_cast<CStudyDlg*>(window->study_view());
    when_shown(std::function<void(CArchiveDlg&)>([](CArchiveDlg& dialog) {
      dialog.theme_box().setText(QStringLiteral(u"四级词汇"));
      dialog.category_box().setCurrentIndex(1);
      QTest::mouseClick(&dialog.button(IDC_ADD_ARCHIVE), Qt::LeftButton);
      dialog.archive_list().setCurrentItem(dialog.archive_list().topLevelItem(0));
      QTest::mouseClick(&dialog.button(IDC_CHOOSE_ARCHIVE), Qt::LeftButton);
    }));
    QTest::mouseClick(study.button(IDC_NEW_STUDY_ARCHIVE), Qt::LeftButton);
    index_path = study.archive().index_path;
    ASSERT_FALSE(index_path.empty());
    // The review: seven new words a day typed into its box, the window made larger.
    when_shown(std::function<void(review::CReviewDlg&)>([](review::CReviewDlg& review) {
      QSpinBox& box = review.new_per_day_box();
      box.setFocus();
      QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(&box, QStringLiteral("7"));
      QTest::keyClick(&box, Qt::Key_Return);
      review.resize(800, 650);
      review.reject();
    }));
    QTest::mouseClick(study.button(IDC_REVIEW), Qt::LeftButton);
    // 设置 from the caption band's menu: 启动后打开网站 off.
    when_shown(std::function<void(settings::CSettingsDlg&)>([](settings::CSettingsDlg& page) {
      QCheckBox& website = page.website_box();
      QTest::mouseClick(&website, Qt::LeftButton, {}, QPoint(6, website.height() / 2));
      QTest::mouseClick(&page.ok_button(), Qt::LeftButton);
    }));
    g_choices = {ID_TRAY_SETTINGS};
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(200, 12));
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_choices.empty());
    window->OnWebsiteTimer();
    EXPECT_TRUE(opened.empty()) << "the website is off from now on";
  }
  for (const auto& message : messages.messages()) {
    // The review speaks its word; this program directory has no voice library, which it says.
    EXPECT_EQ(message.text, "未安装语音库,请去官方网站下载语音库!");
  }

  settings::ProgramSettings kept(file);  // the program started again
  const auto window = make(kept);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(window->pos(), QPoint(50, 60));
  EXPECT_FALSE(window->word_library_view()->isVisible());
  auto& study = *dynamic_cast<CStudyDlg*>(window->study_view());
  EXPECT_TRUE(study.isVisible());
  EXPECT_EQ(study.archive().index_path, index_path);
  EXPECT_EQ(study.window_text(), "Vocabrix背单词 - 四级词汇");
  int new_per_day = 0;
  QSize size;
  when_shown(std::function<void(review::CReviewDlg&)>([&](review::CReviewDlg& review) {
    new_per_day = review.new_per_day_box().value();
    size = review.size();
    review.reject();
  }));
  QTest::mouseClick(study.button(IDC_REVIEW), Qt::LeftButton);
  EXPECT_EQ(new_per_day, 7);
  EXPECT_EQ(size, QSize(800, 650));
  window->OnWebsiteTimer();
  EXPECT_TRUE(opened.empty());
  // The word library tab is kept too.
  QTest::mouseClick(window->button(IDC_TAB_WORD_LIBRARY), Qt::LeftButton);
  EXPECT_EQ(settings::ProgramSettings(file).Get(settings::kLastView), "library");

  // An archive deleted meanwhile is not reopened: the view starts empty.
  std::filesystem::remove(index_path);
  settings::ProgramSettings later(file);
  const auto without = make(later);
  EXPECT_EQ(dynamic_cast<CStudyDlg*>(without->study_view())->archive().index_path, "");
  SetMenuChooser(previous_chooser);
}

// The study view and its manager open what the program wires in: "复习" the review window, which
// takes the daily number of new words the learner set in the review before (kept in the
// settings), and "导出到Anki" the
// export to Anki, which reads the dictionary on its own thread and takes the recordings from the
// program directory's voice library.
TEST_F(ProgramWindowTest, TheStudyViewReviewsAndExportsThroughTheProgramsOwnWindows) {
  const std::string tone = WriteProgram();
  CVoicePlayer player(Mp3Output{"wav", dir_.File("heard.wav")});
  test::MessageRecorder messages;
  settings::ProgramSettings kept(dir_.File("vocabrix.conf"));
  CMainDlg::Options options =
      ProgramWindowOptions(db_, player, ProgramDirText(), study_home_, kept, "/opt/vocabrix");
  options.tray_available = [] { return true; };
  CMainDlg window(std::move(options));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.button(IDC_TAB_STUDY), Qt::LeftButton);
  auto& study = *dynamic_cast<CStudyDlg*>(window.study_view());
  CreateAndOpenArchive(study, QStringLiteral(u"四级词汇"));
  ASSERT_EQ(study.stats_line().WindowText(), "全部:25 难记忆:0 未记忆:25 ");

  // Two reviews: the number typed in the first is the second's.
  std::vector<int> numbers;
  for (const char* typed : {"7", ""}) {
    WhenModalOpens<review::CReviewDlg>([&numbers, typed](review::CReviewDlg& review) {
      numbers.push_back(review.new_per_day());
      if (*typed != '\0') {
        QLineEdit* box = review.new_per_day_box().findChild<QLineEdit*>();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
      }
      QTest::keyClick(&review.card_page(), Qt::Key_Escape);
    });
    QTest::mouseClick(study.button(IDC_REVIEW), Qt::LeftButton);
  }
  EXPECT_EQ(numbers, (std::vector<int>{review::kDefaultNewPerDay, 7}));

  // The package through the file dialog.
  const std::string out = dir_.File("words.apkg");
  WhenModalOpens<CArchiveDlg>([&out](CArchiveDlg& manager) {
    manager.archive_list().setCurrentItem(manager.archive_list().topLevelItem(0));
    WhenModalOpens<QFileDialog>([&out](QFileDialog& files) {
      files.selectFile(QString::fromStdString(out));
      auto* buttons = files.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    QTest::mouseClick(&manager.button(IDC_EXPORT_ANKI), Qt::LeftButton);
    QTest::mouseClick(&manager.button(IDC_CLOSE_ARCHIVES), Qt::LeftButton);
  });
  QTest::mouseClick(study.button(IDC_BROWSE_ARCHIVES), Qt::LeftButton);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, kExportDoneText);
  int error = 0;
  zip_t* zip = zip_open(out.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(zip, nullptr);
  zip_stat_t recording;
  ASSERT_EQ(zip_stat(zip, "0", 0, &recording), 0);  // apple's, the one recording
  EXPECT_EQ(recording.size, tone.size());
  EXPECT_GE(zip_name_locate(zip, "collection.anki2", 0), 0);
  zip_close(zip);
}

}  // namespace
}  // namespace vocabrix
