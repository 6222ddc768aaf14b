// Opening the target of a document link ("a href=...") with the desktop, and asking the desktop
// for its default application.
//
// The target is GBK text from the markup. A target with a scheme is an address as it is; any
// other is a file: an absolute path, or a path relative to the program directory (so "help.html"
// is the help page beside the program, never a web host). It is opened with the desktop's
// handler for it (QDesktopServices: a web address in the browser, a file with its application);
// when that fails, the desktop's default application for HTML is started with it as its one
// argument. Finding that application asks another program (xdg-mime), which the user interface
// never waits for: the answer arrives through the event loop. Programs are started with an
// argument list, never through a shell or a command line to parse, so no character of the
// target means anything to a shell, and no length overflows. User-interface thread (a
// QGuiApplication must exist).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vocabrix {

// The address a link's target stands for (see above); `base_dir` is the folder a relative path
// starts from.
QUrl DocumentUrl(const QString& target, const QString& base_dir);

// Opens the target, a relative path from `base_dir` (by default the program directory: the
// executable's folder). True when the desktop took it or the search for its default HTML
// application has started; false for an empty target.
bool OpenDocumentWithDesktop(std::string_view gbk_target, const QString& base_dir = {});

// The desktop's default application for a MIME type or an address scheme
// ("x-scheme-handler/mailto"), as `xdg-mime query default` names it: `done` receives the
// desktop entry's id, an empty text when the desktop has none, or nullopt when the desktop could
// not be asked (no xdg-mime, a failure, no answer within 3 seconds). Returns at once; `done` runs
// later, from the event loop.
void QueryDefaultApplication(const QString& type,
                             std::function<void(const std::optional<QString>& id)> done);

// The program and arguments of a desktop entry's Exec value with `target` as the file or URL
// (the field codes %f %F %u %U; appended when the value has none). Quoting follows the desktop
// entry rules; other field codes are dropped and "%%" is one "%". nullopt for an empty or
// unreadable value.
std::optional<QStringList> HandlerCommand(const QString& exec, const QString& target);

}  // namespace vocabrix
