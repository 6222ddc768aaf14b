// Opening the target of a document link ("a href=...") with the desktop.
//
// The target is GBK text from the markup. It is opened with the desktop's handler for it
// (QDesktopServices: a web address in the browser, a file with its application); when that
// fails, the desktop's default application for HTML is started with the target as its one
// argument. Programs are started with an argument list, never through a shell or a command line
// to parse, so no character of the target means anything to a shell, and no length overflows.
// User-interface thread (a QGuiApplication must exist).
#pragma once

#include <optional>
#include <string_view>

#include <QString>
#include <QStringList>

namespace vocabrix {

// True when the target was handed to a program.
bool OpenDocumentWithDesktop(std::string_view gbk_target);

// The program and arguments of a desktop entry's Exec value with `target` as the file or URL
// (the field codes %f %F %u %U; appended when the value has none). Quoting follows the desktop
// entry rules; other field codes are dropped and "%%" is one "%". nullopt for an empty or
// unreadable value.
std::optional<QStringList> HandlerCommand(const QString& exec, const QString& target);

}  // namespace vocabrix
