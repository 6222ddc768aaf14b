#include "markup/DocumentOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

// The desktop's default application for HTML, as the desktop entry's Exec value.
QString DefaultHtmlHandler() {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  if (!query.waitForFinished(3000) || query.exitCode() != 0) return {};
  const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
  if (id.isEmpty() || id.contains(u'/')) return {};
  QFile entry(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id));
  if (!entry.open(QIODevice::ReadOnly)) return {};
  bool in_entry = false;
  while (!entry.atEnd()) {
    const QString line = QString::fromUtf8(entry.readLine()).trimmed();
    if (line.startsWith(u'[')) in_entry = line == QStringLiteral("[Desktop Entry]");
    if (!in_entry || !line.startsWith(QStringLiteral("Exec="))) continue;
    // The string escapes of desktop entry values.
    QString value;
    const QString raw = line.mid(5);
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] != u'\\' || i + 1 == raw.size()) {
        value += raw[i];
        continue;
      }
      const QChar next = raw[++i];
      value += next == u's'   ? QChar(u' ')
               : next == u'n' ? QChar(u'\n')
               : next == u't' ? QChar(u'\t')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return value;
  }
  return {};
}

bool IsTargetCode(QChar c) {
  return c == u'f' || c == u'F' || c == u'u' || c == u'U';
}

}  // namespace

std::optional<QStringList> HandlerCommand(const QString& exec, const QString& target) {
  QStringList words;
  QString word;
  bool in_word = false;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == u'\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else if (c == u'"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == u'"') {
      quoted = in_word = true;
    } else if (c == u' ' || c == u'\t') {
      if (in_word) words << word;
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) return std::nullopt;
  if (in_word) words << word;

  QStringList command;
  bool placed = false;
  for (const QString& w : words) {
    QString expanded;
    bool dropped = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
      if (w[i] != u'%' || i + 1 == w.size()) {
        expanded += w[i];
        continue;
      }
      const QChar code = w[++i];
      if (code == u'%') {
        expanded += u'%';
      } else if (IsTargetCode(code)) {
        expanded += target;
        placed = true;
      } else if (w.size() == 2) {
        dropped = true;  // a field code of its own (%i, %c, %k ...) that gives nothing here
      }
    }
    if (!dropped) command << expanded;
  }
  if (command.isEmpty() || command.front().isEmpty()) return std::nullopt;
  if (!placed) command << target;
  return command;
}

bool OpenDocumentWithDesktop(std::string_view gbk_target) {
  const QString target = GbkToQString(gbk_target);
  if (target.isEmpty()) return false;
  const QUrl url = QUrl::fromUserInput(target);
  if (url.isValid() && QDesktopServices::openUrl(url)) return true;
  const std::optional<QStringList> command = HandlerCommand(DefaultHtmlHandler(), target);
  if (!command) return false;
  return QProcess::startDetached(command->front(), command->mid(1));
}

}  // namespace vocabrix
