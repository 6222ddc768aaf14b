// The collection database of an Anki package: Anki's classic schema (version 11, the
// `collection.anki2` every Anki 2.1 and later and AnkiDroid import), with one deck, the
// "Vocabrix" note type (fields 单词, 音标, 释义, 发音, 分类; cards 单词 → 释义 and 释义 → 单词),
// its notes, cards and review log. Every value goes into SQLite as a bound parameter.
//
// WriteCollection builds the database in memory (SQLite opens no file for it) and returns its
// bytes; false when SQLite fails, with SQLite's own words for why (sqlite3_errmsg) in `error`.
// Plain values; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anki/AnkiSchedule.h"
#include "review/ScheduleParameters.h"

namespace vocabrix::anki {

// The note type's id: the same in every package, so that Anki keeps one "Vocabrix" note type
// however many packages are imported.
inline constexpr std::int64_t kNoteTypeId = 1700000000001;
inline constexpr int kFieldCount = 5;

struct NoteRow {
  std::int64_t id = 0;
  std::string guid;
  std::string fields[kFieldCount];  // UTF-8 HTML
  std::string sort_field;           // the word as plain text
  std::vector<std::string> tags;
};

struct CardRow {
  std::int64_t id = 0;
  std::int64_t note_id = 0;
  int ord = 0;  // 0 单词 → 释义, 1 释义 → 单词
  CardSchedule schedule;
};

struct Collection {
  std::int64_t crt = 0;  // the start of the collection's day 0, UTC seconds
  // The local hour its days begin (Anki's "rollover"; written only when not Anki's own 4).
  int rollover = kAnkiDayStartHour;
  // The schedule the deck's options are written from (its steps, longest interval, retention
  // and new cards a day), the one the cards' schedules were made by.
  review::ScheduleParameters parameters;
  std::int64_t now_ms = 0;   // the modification time of everything written
  std::int64_t deck_id = 0;  // not 1, which is Anki's "Default" deck
  std::string deck_name;     // UTF-8
  std::vector<NoteRow> notes;
  std::vector<CardRow> cards;
  std::vector<RevlogRow> revlog;
};

// The note type's field names and card template names, UTF-8.
std::string FieldName(int field);

bool WriteCollection(const Collection& collection, std::string& bytes,
                     std::string* error = nullptr);

}  // namespace vocabrix::anki
