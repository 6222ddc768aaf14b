#include "platform/desktop/ChineseTexts.h"

#include <cstring>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace vocabrix {
namespace {

struct Text {
  const char* context;
  const char* source;
  const char16_t* chinese;
};

// Qt's source texts, by the class that asks for them, and what qtbase_zh_CN says for them.
constexpr Text kTexts[] = {
    // The standard buttons of message boxes and button boxes.
    {"QPlatformTheme", "OK", u"确定"},
    {"QPlatformTheme", "Cancel", u"取消"},
    {"QPlatformTheme", "&Yes", u"是(&Y)"},
    {"QPlatformTheme", "&No", u"否(&N)"},
    {"QPlatformTheme", "Close", u"关闭"},
    // Qt's GNOME theme words these its own way.
    {"QGnomeTheme", "&OK", u"确定(&O)"},
    {"QGnomeTheme", "&Cancel", u"取消(&C)"},
    {"QGnomeTheme", "&Close", u"关闭(&C)"},
    // The edit menu of a text box (search box, archive theme).
    {"QLineEdit", "&Undo", u"撤消(&U)"},
    {"QLineEdit", "&Redo", u"重做(&R)"},
    {"QLineEdit", "Cu&t", u"剪切(&T)"},
    {"QLineEdit", "&Copy", u"复制(&C)"},
    {"QLineEdit", "&Paste", u"粘贴(&P)"},
    {"QLineEdit", "Delete", u"删除"},
    {"QLineEdit", "Select All", u"全选"},
};

class BuiltInTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (context == nullptr || source == nullptr) return {};
    for (const Text& text : kTexts) {
      if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, source) == 0) {
        return QString::fromUtf16(text.chinese);
      }
    }
    return {};
  }

  bool isEmpty() const override { return false; }
};

}  // namespace

CChineseTexts::CChineseTexts(const QString& qt_translations_dir)
    : own_(std::make_unique<BuiltInTexts>()) {
  // Translators are asked last installed first: Qt's, where it is, before our table.
  QCoreApplication::installTranslator(own_.get());
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
               QStringLiteral("_"), qt_translations_dir)) {
    QCoreApplication::installTranslator(qt.get());
    qt_ = std::move(qt);
  }
}

CChineseTexts::~CChineseTexts() {
  if (qt_) QCoreApplication::removeTranslator(qt_.get());
  QCoreApplication::removeTranslator(own_.get());
}

}  // namespace vocabrix
