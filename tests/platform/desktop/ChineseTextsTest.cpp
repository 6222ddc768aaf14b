// Qt's own texts in the program's windows, in Chinese with Qt's zh_CN translation and where it is
// not installed (an empty translations folder): the buttons of a real message box, read and
// pressed by their shortcut keys, and the edit menu of a text box. Without a CChineseTexts they
// are Qt's English again.
#include "platform/desktop/ChineseTexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/desktop/MessageBox.h"

namespace vocabrix {
namespace {

struct Answered {
  QStringList buttons;  // sorted
  int result = 0;
};

// Shows a real message box of `type` through ShowMessageBox; once it is up, reads its buttons and
// presses `key` on it.
Answered ShowAndPress(unsigned type, Qt::Key key) {
  Answered answered;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    for (const QAbstractButton* button : box->buttons()) answered.buttons << button->text();
    answered.buttons.sort();
    QTest::keyClick(box, key);
  });
  poll.start(10);
  answered.result = ShowMessageBox("?", type);
  return answered;
}

// The entries of a text box's edit menu, as a right click opens it (without their shortcuts).
QStringList EditMenu() {
  QLineEdit edit;
  edit.show();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&edit, &click);
  QStringList texts;
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    }
    menu->close();
  }
  return texts;
}

const QStringList kEditMenu = {QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                               QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                               QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                               QStringLiteral("全选")};

TEST(ChineseTextsTest, ButtonsAndEditMenuWithAndWithoutQtsTranslation) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  struct Folder {
    const char* name;
    QString path;
    bool has_qt_translation;
  };
  const Folder folders[] = {
      // scripts/setup installs it (qt6-translations-l10n).
      {"Qt's translations", QLibraryInfo::path(QLibraryInfo::TranslationsPath), true},
      {"no translations", empty.path(), false},
  };
  for (const Folder& folder : folders) {
    SCOPED_TRACE(folder.name);
    const CChineseTexts texts(folder.path);
    EXPECT_EQ(texts.qt_translation_loaded(), folder.has_qt_translation);

    // The shortcut keys stay those of Qt's English buttons: Y and N.
    Answered no = ShowAndPress(MB_YESNO, Qt::Key_N);
    EXPECT_EQ(no.buttons, QStringList({QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
    EXPECT_EQ(no.result, IDNO);
    EXPECT_EQ(ShowAndPress(MB_YESNO, Qt::Key_Y).result, IDYES);
    Answered cancel = ShowAndPress(MB_OKCANCEL, Qt::Key_Escape);
    EXPECT_EQ(cancel.buttons, QStringList({QStringLiteral("取消"), QStringLiteral("确定")}));
    EXPECT_EQ(cancel.result, IDCANCEL);
    EXPECT_EQ(ShowAndPress(MB_OK, Qt::Key_Return).buttons, QStringList({QStringLiteral("确定")}));

    EXPECT_EQ(EditMenu(), kEditMenu);
    // On GNOME, Qt's theme asks for some buttons under its own name.
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&OK"), QStringLiteral("确定(&O)"));
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Cancel"), QStringLiteral("取消(&C)"));
  }

  // Gone with the object: Qt's English.
  EXPECT_EQ(ShowAndPress(MB_YESNO, Qt::Key_N).buttons,
            QStringList({QStringLiteral("&No"), QStringLiteral("&Yes")}));
  EXPECT_EQ(EditMenu().value(0), QStringLiteral("&Undo"));
}

}  // namespace
}  // namespace vocabrix
