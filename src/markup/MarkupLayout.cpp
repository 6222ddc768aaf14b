// The two passes of the renderer and the inline layout of text, breaks, tabs, rules and resource
// strings (images are in MarkupImages.cpp, tables in MarkupTables.cpp).
#include <algorithm>
#include <optional>
#include <string>

#include "markup/MarkupRenderer.h"
#include "markup/MarkupText.h"
#include "markup/RunBreaker.h"
#include "markup/TableSearch.h"
#include "platform/text/Gbk.h"
#include "resources/StringTable.h"

namespace vocabrix {
namespace {

int CountSpaces(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), ' '));
}

std::string_view TrimTrailingWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpaceByte(text.back())) text.remove_suffix(1);
  return text;
}

// Floor division, for tab stops left of the stretch's edge.
int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

// Resets the justification, then prepares the text and runs a measuring pass that rebuilds the
// line records and animations the drawing pass reads; Draw therefore depends on the last Measure.
// Without a device context the text is cleared, so the next Draw does nothing.
SIZE MarkupRenderer::Measure(HDC dc, std::string_view text) {
  SetTextJustification(dc, 0, 0);
  text_ = PrepareText(text);
  SIZE size;
  if (dc == nullptr) text_.clear();  // nothing to measure with: nothing to draw either
  if (text_.empty()) return size;
  tables_.clear();
  // The height of 0 does not bound the pass; only a non-zero wrap width limits where runs are cut.
  size = RunPass(PassKind::Measuring, dc, RECT{0, 0, wrap_width_, 0});
  // Content that measures 0 by 0 is dropped, so Draw also draws nothing.
  if (size.cx == 0 && size.cy == 0) text_.clear();
  if (wrap_width_ != 0 && wrap_width_ < size.cx) size.cx = wrap_width_;
  // One pixel is added in each direction, with clamping. For example, 120 by 16 becomes 121 by 17.
  size.cx = AddClamped(size.cx, 1);
  size.cy = AddClamped(size.cy, 1);
  return size;
}

void MarkupRenderer::Draw(HDC dc, const RECT& rect) {
  if (text_.empty() || dc == nullptr) return;
  RunPass(PassKind::Drawing, dc, rect);
}

// Splits the text into inline stretches and tables and lays them out in order. Widths combine by
// maximum and heights add up.
SIZE MarkupRenderer::RunPass(PassKind kind, HDC dc, const RECT& rect) {
  // Each drawing pass records the hot areas afresh, so redraws without measuring (hover,
  // animation steps) do not pile up copies.
  hot_areas_.clear();
  // Line records and animations are rebuilt only when measuring. A drawing pass reads the line
  // records by index, so it must follow a measure of the same text.
  if (kind == PassKind::Measuring) {
    lines_.clear();
    animations_.clear();
  }
  pass_ = PassState{};
  pass_.kind = kind;
  DeviceScope scope(*this, dc);
  const std::string_view text = text_;
  RECT area = rect;
  SIZE size;
  const auto add = [&](SIZE part) {
    size.cx = std::max(size.cx, part.cx);
    size.cy = AddClamped(size.cy, part.cy);
    // While drawing, each stretch or table starts below the previous one. While measuring, the
    // area stays put and only the summed size matters.
    if (!pass_.measuring()) area.top = AddClamped(area.top, part.cy);
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t table = FindTag(text, pos, "table");
    const std::size_t stretch_end = table == std::string_view::npos ? text.size() : table;
    if (stretch_end > pos) add(LayoutInline(text.substr(pos, stretch_end - pos), area));
    if (table == std::string_view::npos) break;
    // The end tag of the table begins the next stretch, where it has no effect.
    const std::size_t end = FindTableEnd(text, table);
    add(LayoutTable(text.substr(table, end - table), area));
    pos = end;
  }
  return size;
}

// Lays out one stretch with no table in it as wrapped lines. While measuring it returns the widest
// line and the total height; while drawing it returns only the height.
SIZE MarkupRenderer::LayoutInline(std::string_view stretch, const RECT& rect) {
  // The "body" rule applies again at the start of every stretch and every cell's text.
  std::string text;
  // The 13 reserved bytes hold "<body>" (6) and "</body>" (7).
  text.reserve(stretch.size() + 13);
  text.append("<body>").append(stretch).append("</body>");
  pass_.rect = rect;
  pass_.pen = POINT{rect.left, rect.top};
  // Remembers the stretch's first line, so the width loop below covers only this stretch's lines.
  pass_.first_line = pass_.line;
  StartLine();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const MarkupToken token = NextToken(text, pos);
    if (!token.run.empty()) LayoutRun(token.run);
    if (!token.tag.empty()) LayoutTag(token.tag);
  }
  // The last line is closed without justification, as a paragraph's last line would be.
  if (!pass_.line_empty()) EndLine(1, false);
  SetTextJustification(dc_, 0, 0);

  SIZE size{0, ClampCoordinate(std::int64_t{pass_.pen.y} - rect.top)};
  if (pass_.measuring()) {
    // A line with rules of a percentage width counts that share of the widest line before it.
    int widest = 0;
    for (int k = pass_.first_line; k < pass_.line; ++k) {
      const LineRecord& line = lines_[static_cast<std::size_t>(k)];
      // Example: widest 200, a line with a 50 percent rule and width 10 gives a share of 100, so
      // it counts as 110 and widest stays 200.
      const int share = line.rule_percent != 0 ? MulDiv(line.rule_percent, widest, 100) : 0;
      widest = std::max(widest, AddClamped(line.width, std::max(share, 0)));
    }
    size.cx = widest;
  }
  return size;
}

// Begins line pass_.line. Measuring opens a fresh record. Drawing copies the measured record into
// pass_.current and places the pen by its alignment.
void MarkupRenderer::StartLine() {
  const RECT& rect = pass_.rect;
  pass_.pen.x = rect.left;
  if (pass_.measuring()) {
    // A stretch that ended without content leaves its open record: it is this line's.
    lines_.resize(static_cast<std::size_t>(pass_.line));
    lines_.push_back(LineRecord{});
    lines_.back().alignment = style_.h_align;
  } else {
    const auto index = static_cast<std::size_t>(pass_.line);
    LineRecord& line = pass_.current;
    line = index < lines_.size() ? lines_[index] : LineRecord{};
    const int width = pass_.line_width();
    if (line.rule_percent != 0) {
      // A percentage rule's share is resolved against the line width only now, when drawing.
      line.width = AddClamped(line.width, std::max(MulDiv(width, line.rule_percent, 100), 0));
    }
    if (line.alignment == HAlign::Justify && line.justify) {
      Justify(std::int64_t{width} - line.width, line.space_count);
    } else {
      SetTextJustification(dc_, 0, 0);
    }
    const std::int64_t free = std::int64_t{width} - line.width;
    // Example: line width 300 and content 200 leave 100 free, so Center starts the pen at left +
    // 50 and Right at left + 100.
    if (line.alignment == HAlign::Center) pass_.pen.x = AddClamped(rect.left, free / 2);
    if (line.alignment == HAlign::Right) pass_.pen.x = AddClamped(rect.left, free);
    // DrawPiece counts down what remains of the line's width and spaces to spread the
    // justification.
    pass_.remaining_width = line.width;
    pass_.remaining_spaces = line.space_count;
  }
  pass_.line_start_x = pass_.pen.x;
}

// Closes the current line and moves the pen down by count lines. A count below 1 still moves it by
// one line.
void MarkupRenderer::EndLine(int count, bool justify) {
  int height = pass_.current.height;
  if (pass_.measuring()) {
    LineRecord& line = MeasuredLine();
    if (line.height == 0) line.height = text_metrics_.tmHeight;  // an empty line: one font high
    line.width = ClampCoordinate(std::int64_t{pass_.pen.x} - pass_.rect.left);
    // The stored height includes the descent, so the drawing pass sees the full line height.
    line.height = AddClamped(line.height, line.descent);
    line.justify = justify;
    height = line.height;
  }
  ++pass_.line;
  // Example: a break with a count of 3 on a 16 pixel line moves the pen down 48 pixels.
  pass_.pen.y = AddClamped(pass_.pen.y, std::int64_t{std::max(count, 1)} * height);
  StartLine();
}

void MarkupRenderer::Justify(std::int64_t extra, int spaces) {
  // Only widening: a line that is already too wide is drawn as it is, never with spaces of
  // negative width that would draw its pieces backwards.
  SetTextJustification(dc_, ClampCoordinate(std::max<std::int64_t>(extra, 0)), spaces);
}

// The extent depends on the justification currently set on dc_, which is why callers reset it
// before measuring plain widths.
SIZE MarkupRenderer::TextExtent(std::string_view text) const {
  SIZE size;
  GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

// Measuring only widens the line's ascent and descent and returns pen.y. Drawing returns the top
// where text of the font's height sits on the line.
int MarkupRenderer::PlaceText(int text_height) {
  const TEXTMETRIC& tm = text_metrics_;
  if (!pass_.measuring()) return PlaceOnLine(tm.tmHeight, tm.tmAscent);
  LineRecord& line = MeasuredLine();
  line.height = std::max(line.height, tm.tmAscent);
  line.descent = std::max(line.descent, text_height - tm.tmAscent);
  return pass_.pen.y;
}

// A box sits wholly above the baseline: its whole height counts as ascent.
int MarkupRenderer::PlaceBox(int height) {
  if (!pass_.measuring()) return PlaceOnLine(height, height);
  LineRecord& line = MeasuredLine();
  line.height = std::max(line.height, height);
  return pass_.pen.y;
}

// line.height already includes the descent. Baseline example: height 20, descent 4, ascent 13 puts
// the text top at pen.y + 3.
int MarkupRenderer::PlaceOnLine(int height, int above_baseline) const {
  const std::int64_t y = pass_.pen.y;
  const LineRecord& line = pass_.current;
  switch (style_.v_align) {
    case VAlign::Top:
      return pass_.pen.y;
    case VAlign::Middle:
      return ClampCoordinate(y + (line.height - height) / 2);
    case VAlign::Bottom:
      return ClampCoordinate(y + line.height - above_baseline);
    case VAlign::Baseline:
      break;
  }
  return ClampCoordinate(y + line.height - line.descent - above_baseline);
}

void MarkupRenderer::AddHotArea(const RECT& rect) {
  // Only text inside a link makes a hot area. Each records the link's number, so LinkBounds can
  // gather all pieces of one link.
  if (style_.link_kind == LinkKind::None) return;
  hot_areas_.push_back(HotArea{rect, style_.link_kind, pass_.link, style_.link_target});
}

// Cuts a run in place. It returns the piece that fits in room and removes everything up to
// rest_start from run, so the bytes between the piece's end and rest_start are never drawn.
MarkupRenderer::RunPiece MarkupRenderer::BreakRun(std::string_view& run, int room,
                                                  bool line_empty) {
  const RunWidths widths(run, [this](std::string_view c) { return TextExtent(c).cx; });
  const RunCut cut = vocabrix::BreakRun(widths, 0, room, line_empty);
  const RunPiece piece{run.substr(0, cut.piece_end),
                       static_cast<int>(widths.Width(0, cut.piece_end))};
  run.remove_prefix(cut.rest_start);
  return piece;
}

// Places a run piece by piece. A piece goes on a new line only when wrapping is on, the rest does
// not fit and the line has width.
void MarkupRenderer::LayoutRun(std::string_view raw) {
  const std::string transformed = TransformText(raw, style_.text_transform);
  const std::string_view run = transformed;
  // Characters are measured one by one only once the run has to be cut.
  std::optional<RunWidths> widths;
  std::size_t start = 0;
  while (start < run.size()) {
    SetTextJustification(dc_, 0, 0);
    const std::string_view rest = run.substr(start);
    const SIZE whole =
        widths ? SIZE{ClampCoordinate(widths->Width(start, run.size())), text_metrics_.tmHeight}
               : TextExtent(rest);
    const int y = PlaceText(whole.cy);
    const int room = ClampCoordinate(std::int64_t{pass_.rect.right} - pass_.pen.x);
    std::size_t piece_end = run.size();
    std::size_t next = run.size();
    int piece_width = whole.cx;
    // Without wrapping, an overlong run simply runs past the right edge.
    if (wrap_width_ != 0 && room < whole.cx && pass_.line_width() != 0) {
      if (!widths) widths.emplace(run, [this](std::string_view c) { return TextExtent(c).cx; });
      const RunCut cut = vocabrix::BreakRun(*widths, start, room, pass_.line_empty());
      piece_end = cut.piece_end;
      next = cut.rest_start;
      piece_width = ClampCoordinate(widths->Width(start, piece_end));
    }
    const std::string_view piece = run.substr(start, piece_end - start);
    int advance = piece_width;
    if (pass_.measuring()) {
      MeasuredLine().alignment = style_.h_align;
      MeasuredLine().space_count += CountSpaces(piece);
    } else if (piece_width != 0) {
      advance = DrawPiece(piece, piece_width, y, room);
    }
    pass_.pen.x = AddClamped(pass_.pen.x, advance);
    start = next;
    // Lines broken inside a run are justified; lines ended by a break tag are not.
    if (start < run.size()) EndLine(1, true);
  }
}

// Returns the drawn width. Under justification it includes the extra space, so the pen advance
// matches what was drawn.
int MarkupRenderer::DrawPiece(std::string_view piece, int width, int y, int room) {
  // The line's last piece does not carry its trailing spaces into the justification.
  if (pass_.remaining_width == width && !piece.empty() && piece.back() == ' ') {
    piece = TrimTrailingWhiteSpace(piece);
    pass_.remaining_spaces = CountSpaces(piece);
    const int cut_width = TextExtent(piece).cx;
    pass_.remaining_width -= width - cut_width;
    width = cut_width;
  }
  if (pass_.current.alignment == HAlign::Justify && pass_.current.justify) {
    // Spreads the room still left, minus the width still to draw, over the remaining spaces.
    Justify(std::int64_t{room} - pass_.remaining_width, pass_.remaining_spaces);
  }
  const SIZE drawn = TextExtent(piece);
  const int x = pass_.pen.x;
  AddHotArea(RECT{x, y, AddClamped(x, drawn.cx), AddClamped(y, drawn.cy)});
  TextOut(dc_, x, y, piece.data(), static_cast<int>(piece.size()));
  pass_.remaining_spaces -= CountSpaces(piece);
  pass_.remaining_width -= width;
  // The overline is 1 pixel for weights below 700 and 2 pixels otherwise.
  if (style_.overline) {
    painter_.DrawStyledLine(dc_, x, y, AddClamped(x, drawn.cx), y, style_.text_color,
                            BorderStyle::Solid, style_.font_weight < 700 ? 1 : 2);
  }
  return drawn.cx;
}

void MarkupRenderer::LayoutTag(std::string_view contents) {
  const TagParts parts = SplitTagName(contents);
  const TagInfo* tag = LookupTag(parts.name);
  // Unknown tags are ignored, and so are tags that ApplyTagStyle fully handles as style changes.
  if (tag == nullptr || ApplyTagStyle(*tag, parts.end, parts.attributes)) return;
  // Content tags mean the same as end tags.
  switch (tag->kind) {
    case TagKind::Break:
      EndLine(ClampCount(ReadTagCount(parts.attributes)), false);
      break;
    case TagKind::Tab:
      LayoutTab(ClampCount(ReadTagCount(parts.attributes)));
      break;
    case TagKind::Rule:
      LayoutRule(parts.attributes);
      break;
    case TagKind::ResString:
      LayoutString(parts.attributes);
      break;
    case TagKind::Bitmap:
    case TagKind::Icon:
    case TagKind::ImageStrip:
      LayoutImage(tag->kind, parts.attributes);
      break;
    default:
      break;
  }
}

// Moves the pen to the next multiple of kTabWidth from the stretch's left edge, and that step
// counts as one tab. Example with a tab width of 32: offset 40 and a count of 2 reach 64, then 96.
void MarkupRenderer::LayoutTab(int count) {
  const int offset = pass_.pen.x - pass_.rect.left;
  if (offset % kTabWidth != 0) {
    pass_.pen.x = AddClamped(pass_.rect.left, (FloorDiv(offset, kTabWidth) + 1) * kTabWidth);
    --count;
  }
  pass_.pen.x = AddClamped(pass_.pen.x, std::int64_t{count} * kTabWidth);
}

// Starts from the current style with the "hr" rule applied. When width appears more than once, the
// last value wins.
void MarkupRenderer::LayoutRule(std::string_view attributes) {
  StyleRecord rule = style_;
  ApplyStyleRule("hr", rule);
  COLORREF color = rule.text_color;
  int thickness = 1;
  int percent = 100;
  std::optional<int> pixels;
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    const std::string_view value = attribute->value;
    if (attribute->name == "width") {
      if (!value.empty() && value.back() == '%') {
        percent = std::min(ParseLength(value, 100, false), kMaxPercent);
        pixels.reset();
      } else {
        pixels = ClampExtent(ParseLength(value, 100, false));
      }
    } else if (attribute->name == "size") {
      thickness = ClampExtent(ParseLength(value, thickness, false));
    } else if (attribute->name == "color") {
      // When disabled, the colour attribute is replaced by the disabled colour.
      color = colors_enabled() ? ParseColor(value, color) : disabled_color();
    }
  }
  if (pass_.measuring()) {
    LineRecord& line = MeasuredLine();
    // The rule's line is at least thickness plus 8 pixels high.
    line.height = std::max(line.height, thickness + 8);
    line.alignment = style_.h_align;
    if (!pixels) line.rule_percent = std::min(line.rule_percent + percent, kMaxCoordinate);
    // A percentage rule adds its share to rule_percent, resolved later, and advances the pen only
    // 1 pixel while measuring.
    pass_.pen.x = AddClamped(pass_.pen.x, pixels ? *pixels : 1);
    return;
  }
  const int length = pixels ? *pixels : ClampExtent(MulDiv(pass_.line_width(), percent, 100));
  const int x = pass_.pen.x;
  // The rule is drawn across the vertical middle of the measured line.
  const int y = ClampCoordinate(std::int64_t{pass_.pen.y} + pass_.current.height / 2);
  painter_.DrawStyledLine(dc_, x, y, AddClamped(x, length), y, color, BorderStyle::Solid,
                          thickness);
  pass_.pen.x = AddClamped(x, length);
}

// Draws a resource string as a single unwrapped piece. When both idres and iddll appear, the last
// one wins.
void MarkupRenderer::LayoutString(std::string_view attributes) {
  int id = 0;
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    if (attribute->name == "idres" || attribute->name == "iddll") {
      id = ParseLength(attribute->value, id, false);
    }
  }
  // An id of 0 or an empty string places nothing and moves no pen.
  if (id == 0) return;
  const std::string_view text = LoadResourceString(id);
  if (text.empty()) return;
  SetTextJustification(dc_, 0, 0);
  const SIZE size = TextExtent(text);
  const int y = PlaceText(size.cy);
  const int x = pass_.pen.x;
  if (pass_.measuring()) {
    MeasuredLine().alignment = style_.h_align;
  } else {
    AddHotArea(RECT{x, y, AddClamped(x, size.cx), AddClamped(y, size.cy)});
    TextOut(dc_, x, y, text.data(), static_cast<int>(text.size()));
  }
  pass_.pen.x = AddClamped(x, size.cx);
}

}  // namespace vocabrix
