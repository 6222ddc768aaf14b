// The small texts of an Anki collection: a field's HTML, a JSON string, a note's checksum and
// its guid. Plain functions on UTF-8 bytes; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabrix::anki {

// `text` with &, <, >, " and ' written as entities, for a field Anki shows as HTML.
std::string HtmlEscape(std::string_view text);
// `text` as a quoted JSON string with only the escapes JSON requires (quotes, backslashes and C0
// control characters; JsonEscapes::kRequired), every other byte as it is.
std::string JsonString(std::string_view text);
// `value` (finite) as a JSON number as Anki writes its options: the shortest text that reads back
// as the same double, a whole number with ".0" ("10.0", "0.9", "36500.0").
std::string JsonNumber(double value);
// Anki's duplicate check: the first 32 bits of the SHA-1 of the sort field's plain text.
std::int64_t FieldChecksum(std::string_view plain);
// The 40 hexadecimal digits of the SHA-1 of `bytes`.
std::string Sha1Hex(std::string_view bytes);
// A note's guid, the same for the same `key` in every export (so that importing a package again
// updates the notes instead of doubling them): ten characters of Anki's base-91 alphabet.
std::string StableGuid(std::string_view key);

}  // namespace vocabrix::anki
