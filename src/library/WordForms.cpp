/*
 * Looks up which dictionary words a typed form belongs to, and turns the answer into the learner's
 * relation line. FindFormBases rejects an empty form or one with a NUL, then LookUp reads the
 * word_forms rows for the exact form in rowid order. It merges them into one FormBase per d_id,
 * ordered by each word's first row, and sorts each word's kind letters into kKinds order.
 * FormRelationText names those letters through FormKindName.
 */
#include "library/WordForms.h"

#include <algorithm>

#include "platform/text/Format.h"

namespace vocabrix {
namespace {

// Both the only kind letters that are kept and the order they are sorted into.
constexpr std::string_view kKinds = "pdi3srtf";

std::vector<FormBase> LookUp(const DictConnection& db, std::string_view form) {
  std::vector<FormBase> bases;
  QueryTable table;
  if (!table.Run(db, FormatSql("SELECT d_id, kind FROM word_forms WHERE form = '%s' ORDER BY rowid",
                               DoubleQuotes(form).c_str()))) {
    return bases;
  }
  for (int r = 0; r < table.rows(); ++r) {
    const int id = table.IntCell(r, 0);
    const char* kind = table.Cell(r, 1);
    if (kind == nullptr || kind[0] == '\0' || kKinds.find(kind[0]) == std::string_view::npos) {
      continue;
    }
    // Rows (5,'d'), (5,'p') and (5,'d') give one base 5 whose kinds are "dp" before sorting,
    // because a repeated letter is added once.
    auto base =
        std::find_if(bases.begin(), bases.end(), [id](const FormBase& b) { return b.d_id == id; });
    if (base == bases.end()) base = bases.insert(bases.end(), FormBase{id, ""});
    if (base->kinds.find(kind[0]) == std::string::npos) base->kinds += kind[0];
  }
  for (FormBase& base : bases) {
    // Sorts by position in kKinds, so "dp" becomes "pd". Every letter kept here is in kKinds, so
    // no find returns npos.
    std::sort(base.kinds.begin(), base.kinds.end(),
              [](char a, char b) { return kKinds.find(a) < kKinds.find(b); });
  }
  return bases;
}

}  // namespace

std::vector<FormBase> FindFormBases(const DictConnection& db, std::string_view form) {
  // A NUL would end the SQL's text early: no form holds one.
  if (form.empty() || form.find('\0') != std::string_view::npos) return {};
  return LookUp(db, form);
}

std::string_view FormKindName(char kind) {
  switch (kind) {
    case 'p':
      return "过去式";
    case 'd':
      return "过去分词";
    case 'i':
      return "现在分词";
    case '3':
      return "第三人称单数";
    case 's':
      return "复数";
    case 'r':
      return "比较级";
    case 't':
      return "最高级";
    case 'f':
      return "变化形式";
    default:
      return {};
  }
}

std::string FormRelationText(std::string_view form, std::string_view base, std::string_view kinds) {
  std::string text(form);
  text += ": ";
  text += base;
  text += " 的";
  bool first = true;
  for (char kind : kinds) {
    std::string_view name = FormKindName(kind);
    if (name.empty()) continue;
    // The separator goes only between names, so an unknown letter skipped above leaves no doubled
    // "、". Kinds with no known letter leave the text ending in " 的".
    if (!first) text += "、";
    text += name;
    first = false;
  }
  return text;
}

}  // namespace vocabrix
