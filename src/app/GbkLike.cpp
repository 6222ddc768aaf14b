#include "app/GbkLike.h"

#include <sqlite3.h>

#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Implements a LIKE that steps through GBK text one character at a time and registers it as the
// connection's like(). SQLite passes the pattern and the text to LikeFunction, which hands them to
// GbkLikeMatch as byte views; SameChar compares one character from each side.
bool SameChar(std::string_view a, std::size_t pa, std::size_t na, std::string_view b,
              std::size_t pb, std::size_t nb) {
  // A single-byte character never matches a double-byte one; single bytes compare ignoring ASCII
  // case, and double bytes must match byte for byte.
  if (na != nb) return false;
  if (na == 1) return FoldAscii(a[pa]) == FoldAscii(b[pb]);
  return a[pa] == b[pb] && a[pa + 1] == b[pb + 1];
}

void LikeFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const unsigned char* pattern = sqlite3_value_text(args[0]);
  const unsigned char* text = sqlite3_value_text(args[1]);
  // Returning without setting a result leaves SQLite's default of NULL.
  if (!pattern || !text) return;  // NULL
  std::string_view p(reinterpret_cast<const char*>(pattern),
                     static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
  std::string_view t(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_value_bytes(args[1])));
  sqlite3_result_int(context, GbkLikeMatch(p, t) ? 1 : 0);
}

}  // namespace

bool GbkLikeMatch(std::string_view pattern, std::string_view text) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star_p = kNone;  // pattern position after the last '%'
  std::size_t star_t = 0;      // text position that '%' is currently taken to end at
  while (t < text.size()) {
    // Matching is greedy, with the last '%' as the only backtrack point. For pattern "a%c" and
    // text "abc", '%' first takes nothing, 'c' fails against 'b', then '%' swallows 'b' and 'c'
    // matches.
    if (p < pattern.size() && pattern[p] == '%') {
      star_p = ++p;
      star_t = t;
      continue;
    }
    std::size_t nt = CharLengthAt(text, t);
    if (p < pattern.size()) {
      std::size_t np = CharLengthAt(pattern, p);
      if ((np == 1 && pattern[p] == '_') || SameChar(pattern, p, np, text, t, nt)) {
        p += np;
        t += nt;
        continue;
      }
    }
    if (star_p == kNone) return false;
    // Let the last '%' swallow one more character and try again from there.
    star_t += CharLengthAt(text, star_t);
    t = star_t;
    p = star_p;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

bool InstallGbkLike(sqlite3* handle) {
  return sqlite3_create_function(handle, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 LikeFunction, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace vocabrix
