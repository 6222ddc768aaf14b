// Style declarations ("font-size: 10pt; color:blue") applied to a style record.
//
// The whole text is lower-cased first, names and values alike. Unknown properties and values
// that cannot be read leave the record as it was, except where an empty value has a meaning.
// While the values' colours are off (a disabled control) colour properties take the disabled
// colour and backgrounds become transparent. Never fails.
#pragma once

#include <functional>
#include <string_view>

#include "markup/MarkupValues.h"
#include "markup/StyleRecord.h"

namespace vocabrix {

void ParseDeclarations(std::string_view text, StyleRecord& record, const MarkupValues& values);

// Calls `apply` with each name and value of a declaration text, in order, as ParseDeclarations
// reads them (the text lowered first).
void ForEachDeclaration(std::string_view text,
                        const std::function<void(std::string_view, std::string_view)>& apply);

// Single properties, shared with the tag and table attributes that set the same things.
void ApplyFontWeight(std::string_view value, StyleRecord& record);
void ApplyBackgroundColor(std::string_view value, StyleRecord& record, const MarkupValues& values);
// Horizontal alignment "left", "center", "right"; vertical "baseline", "middle"/"vcenter",
// "top", "bottom". Empty values give left and baseline; others leave the record.
void ApplyTextAlign(std::string_view value, StyleRecord& record);
void ApplyVerticalAlign(std::string_view value, StyleRecord& record);
// Border width ("thin", "medium", "thick" or a length) and style keyword, each followed by the
// rule that keeps the two consistent (width 0 means no border, a border is at least 1 wide).
void ApplyBorderWidth(std::string_view value, StyleRecord& record, const MarkupValues& values);
void ApplyBorderStyle(std::string_view value, StyleRecord& record);

}  // namespace vocabrix
