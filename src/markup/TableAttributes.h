// The attributes of the "table", "tr" and "td" start tags, applied to the style record of that
// level.
//
// These follow the table rules, not the style declarations': "border" is a plain length,
// "bgcolor" switches the box background on (an effect below 0 becomes solid) without touching
// the text background, and afterwards the border is made consistent (no style or no width means
// neither; a style other than solid is one pixel wide; rows and cells draw one-pixel borders).
// "cellpadding", "cellspacing" and "background" are read on tables only. While the values'
// colours are off, the background attributes are ignored and the border colours are the
// disabled colour. Spans are at least 1 and at most kMaxSpan, sizes at most kMaxExtent. Never
// fails.
#pragma once

#include <string_view>

#include "markup/MarkupValues.h"
#include "markup/StyleRecord.h"

namespace vocabrix {

enum class TableTag { Table, Row, Cell };

struct CellSpans {
  int colspan = 1;
  int rowspan = 1;
};

// Reads `attributes` (the text after the tag name) into `record`; answers the spans.
CellSpans ApplyTableAttributes(std::string_view attributes, TableTag tag, StyleRecord& record,
                               const MarkupValues& values);

// "transparent", "solid", "hgradient" ... "metal", or a number.
BackgroundEffect ParseBackgroundEffect(std::string_view value, BackgroundEffect fallback,
                                       const MarkupValues& values);

}  // namespace vocabrix
