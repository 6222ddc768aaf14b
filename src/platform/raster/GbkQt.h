// GBK text at Qt's edge: the program's GBK byte strings to and from QString, for drawing a
// text, a widget's text or a message box, and for what the learner types. Conversions never
// fail: undecodable bytes become U+FFFD, and a character GBK lacks is dropped (counted in
// `dropped` when given). Thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

namespace vocabrix {

QString GbkToQString(std::string_view gbk);
std::string QStringToGbk(const QString& text, std::size_t* dropped = nullptr);

}  // namespace vocabrix
