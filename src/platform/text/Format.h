// printf-style formatting into a std::string, for the texts the program shows (status lines,
// counts in messages). SQL texts have their own formatter (app/Database.h's FormatSql), so that
// a text for the learner is never mistaken for a query and the other way round.
#pragma once

#include <cstdarg>
#include <string>

namespace vocabrix {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a va_list, for other formatters built on it; `args` is used once.
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace vocabrix
