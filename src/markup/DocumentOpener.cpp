/*
 * Turns link targets into addresses and opens them through QDesktopServices, falling back to the
 * desktop's default HTML application when that fails. OpenDocumentWithDesktop builds the address
 * with DocumentUrl. On failure it starts QueryDefaultApplication, whose callback reads that
 * application's desktop entry with DesktopEntryExec. The callback then turns the entry's Exec
 * value into a program and arguments with HandlerCommand and starts it detached. The fallback runs
 * later, from the event loop, so its outcome never reaches the caller.
 */
#include "markup/DocumentOpener.h"

#include <memory>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

// How long the desktop may take to name its default application.
constexpr int kQueryTimeoutMs = 3000;

// The Exec value of the desktop entry `id` in the applications folders; empty when there is none.
QString DesktopEntryExec(const QString& id) {
  // An id containing a slash is refused, so the lookup stays a plain file name within the
  // applications folders.
  if (id.isEmpty() || id.contains(u'/')) return {};
  QFile entry(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id));
  if (!entry.open(QIODevice::ReadOnly)) return {};
  bool in_entry = false;
  while (!entry.atEnd()) {
    const QString line = QString::fromUtf8(entry.readLine()).trimmed();
    // Each group header resets the flag, so only an Exec line inside [Desktop Entry] counts, and
    // the first such line is returned.
    if (line.startsWith(u'[')) in_entry = line == QStringLiteral("[Desktop Entry]");
    if (!in_entry || !line.startsWith(QStringLiteral("Exec="))) continue;
    // The string escapes of desktop entry values.
    QString value;
    const QString raw = line.mid(5);
    for (qsizetype i = 0; i < raw.size(); ++i) {
      // A lone trailing backslash is kept. Any escape other than s, n, t and r yields its second
      // character, so two backslashes give one.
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
      // Inside quotes a backslash takes the next character literally, so an escaped quote stays in
      // the word.
      if (c == u'\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else if (c == u'"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == u'"') {
      // Setting in_word here makes an empty quoted pair count as an empty argument.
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
  // An unclosed quote makes the whole value unreadable.
  if (quoted) return std::nullopt;
  if (in_word) words << word;

  QStringList command;
  bool placed = false;
  for (const QString& w : words) {
    QString expanded;
    bool dropped = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
      // A lone % at the end of a word is copied as it is.
      if (w[i] != u'%' || i + 1 == w.size()) {
        expanded += w[i];
        continue;
      }
      const QChar code = w[++i];
      if (code == u'%') {
        expanded += u'%';
      } else if (IsTargetCode(code)) {
        // The target is inserted while the word is being scanned, and it is never scanned itself,
        // so a % inside the target is never expanded.
        expanded += target;
        placed = true;
      } else if (w.size() == 2) {
        dropped = true;  // a field code of its own (%i, %c, %k ...) that gives nothing here
      }
    }
    if (!dropped) command << expanded;
  }
  // If nothing is left, or the first word is empty (from a quoted empty pair), there is no program
  // to start.
  if (command.isEmpty() || command.front().isEmpty()) return std::nullopt;
  // When there is no target code, the target goes last: "viewer --new" gives viewer --new target,
  // while "firefox %u" gives firefox target.
  if (!placed) command << target;
  return command;
}

QUrl DocumentUrl(const QString& target, const QString& base_dir) {
  const QUrl given(target, QUrl::TolerantMode);
  if (!given.scheme().isEmpty()) return given;
  QString folder = base_dir;
  // The trailing slash makes the base a directory for resolving. Base "/opt/v" with "help.html"
  // resolves to /opt/v/help.html, not /opt/help.html. An absolute path replaces the base entirely.
  if (!folder.endsWith(u'/')) folder += u'/';
  return QUrl::fromLocalFile(folder).resolved(given);
}

bool OpenDocumentWithDesktop(std::string_view gbk_target, const QString& base_dir) {
  const QString target = GbkToQString(gbk_target);
  if (target.isEmpty()) return false;
  const QUrl url =
      DocumentUrl(target, base_dir.isEmpty() ? QCoreApplication::applicationDirPath() : base_dir);
  if (url.isValid() && QDesktopServices::openUrl(url)) return true;
  // This is the fallback's one argument: the raw text for an invalid address, the local path for a
  // file, and the address text otherwise.
  const QString argument = !url.isValid()      ? target
                           : url.isLocalFile() ? url.toLocalFile()
                                               : url.toString();
  QueryDefaultApplication(
      QStringLiteral("text/html"), [argument](const std::optional<QString>& id) {
        // Without an answer nothing is started. An empty id finds no entry, so Exec is empty and
        // no command results.
        if (!id) return;
        const std::optional<QStringList> command = HandlerCommand(DesktopEntryExec(*id), argument);
        if (command) QProcess::startDetached(command->front(), command->mid(1));
      });
  // Returns true as soon as the query has been started, whether or not a program is started later.
  return true;
}

void QueryDefaultApplication(const QString& type,
                             std::function<void(const std::optional<QString>& id)> done) {
  // Owned by the application object, so that it outlives the caller; gone once it has answered.
  auto* query = new QProcess(QCoreApplication::instance());
  // Both signal handlers share this flag so that done runs at most once. A killed query reports
  // through finished; a program that never started reports only through errorOccurred.
  auto answered = std::make_shared<bool>(false);
  auto answer = [query, answered, done = std::move(done)](const std::optional<QString>& id) {
    if (*answered) return;
    *answered = true;
    // Deletion is deferred, so the finished handler has already read the output before the object
    // goes.
    query->deleteLater();
    if (done) done(id);
  };
  QObject::connect(query, &QProcess::finished, query,
                   [query, answer](int code, QProcess::ExitStatus status) {
                     // A non-zero exit, a crash, or the kill after the timeout all answer nullopt.
                     // A normal answer is the trimmed output, which may be empty.
                     if (status != QProcess::NormalExit || code != 0) return answer(std::nullopt);
                     answer(QString::fromUtf8(query->readAllStandardOutput()).trimmed());
                   });
  QObject::connect(query, &QProcess::errorOccurred, query, [answer](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) answer(std::nullopt);
  });
  // The timer uses query as its context, so it is dropped once the query is deleted. A kill before
  // that point makes finished answer nullopt.
  QTimer::singleShot(kQueryTimeoutMs, query, [query] { query->kill(); });
  // Standard input is the null device, so xdg-mime never waits for input.
  query->setStandardInputFile(QProcess::nullDevice());
  query->start(QStringLiteral("xdg-mime"),
               {QStringLiteral("query"), QStringLiteral("default"), type});
}

}  // namespace vocabrix
