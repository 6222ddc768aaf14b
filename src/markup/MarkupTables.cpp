// Tables: grids of cells sized from their content while measuring; stretched, aligned, filled,
// framed and drawn cell by cell while drawing.
#include <algorithm>
#include <numeric>
#include <utility>

#include "markup/Declarations.h"
#include "markup/MarkupRenderer.h"
#include "markup/MarkupText.h"
#include "markup/TableAttributes.h"
#include "markup/TableSearch.h"
#include "platform/raster/GdiResource.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

// Where the columns and rows of a drawn table start: the widths and heights before each.
struct MarkupRenderer::GridOffsets {
  // Entry c is the total width of the columns before c, so entry c + span minus entry c is the
  // width that a span covers. The vector is empty while measuring.
  std::vector<std::int64_t> columns;  // columns + 1 entries
  // The same for the row heights, rows + 1 entries, which LayoutRow reads for the top and bottom
  // of each cell.
  std::vector<std::int64_t> rows;
};

namespace {

// Grows the columns (or rows) of every cell by span, spans of 1 first, each span in row order.
// `extent` gives the cell's full size, `span` its span (covered positions have none) and
// `grow` receives (first, span, missing) when the spanned sizes fall short.
template <typename Span, typename Extent, typename Grow>
void SizeBySpan(const TableLayout& table, Span span, Extent extent, Grow grow) {
  // Positions with a span below 1 are covered by a spanning cell and left out, so only the cells
  // that hold content are sized.
  std::vector<std::pair<int, int>> cells;  // (row, column) of every cell, row by row
  for (int r = 0; r < table.rows; ++r) {
    for (int c = 0; c < table.columns; ++c) {
      if (span(table.cell(r, c)) >= 1) cells.emplace_back(r, c);
    }
  }
  // The stable sort keeps row-then-column order within each span. Single-span cells set their own
  // columns first, so a spanning cell only adds what the narrower cells left short.
  std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
    return span(table.cell(a.first, a.second)) < span(table.cell(b.first, b.second));
  });
  for (const auto& [r, c] : cells) grow(r, c, table.cell(r, c), extent(table.cell(r, c)));
}

// Turns the measured cell records into column widths and row heights. Sizes only grow from what
// they hold, and each shortfall is spread evenly over the positions it spans.
void SizeGrid(TableLayout& t) {
  SizeBySpan(
      t, [](const CellLayout& cell) { return cell.colspan; },
      [](const CellLayout& cell) { return cell.full_width; },
      [&t](int, int c, const CellLayout& cell, int full) {
        // Points at the first spanned column. LayoutCell already cut the span to the grid, so the
        // s entries from here stay inside the vector.
        auto* widths = t.column_widths.data() + c;
        const int s = cell.colspan;
        // A cell with its own width marks every column it spans as fixed, even when it needs no
        // growth. LayoutTable then gives those columns none of the spare room.
        for (int k = 0; k < s && cell.fixed; ++k) t.fixed_columns[c + k] = true;
        const std::int64_t sum = std::accumulate(widths, widths + s, std::int64_t{0});
        if (sum >= full) return;
        // Example: spanned columns of 10, 20 and 5 with a full width of 51 fall short by 16. Each
        // column gets 5 and the last also the remaining 1, giving 15, 25 and 11.
        const std::int64_t d = full - sum;
        for (int k = 0; k < s; ++k) widths[k] = ClampCoordinate(widths[k] + d / s);
        widths[s - 1] = ClampCoordinate(widths[s - 1] + d % s);  // the odd pixels go right
      });
  SizeBySpan(
      t, [](const CellLayout& cell) { return cell.rowspan; },
      [](const CellLayout& cell) { return cell.full_height; },
      [&t](int r, int, const CellLayout& cell, int full) {
        // Rows get no fixed marks: only columns take spare room while drawing.
        auto* heights = t.row_heights.data() + r;
        const int s = cell.rowspan;
        const std::int64_t sum = std::accumulate(heights, heights + s, std::int64_t{0});
        if (sum >= full) return;
        const std::int64_t d = full - sum;
        // Example: a rowspan of 2 that is short by 7 gives the top row 1 first, then 3 to each
        // row.
        heights[0] = ClampCoordinate(heights[0] + d % s);  // the odd pixels go to the top
        for (int k = 0; k < s; ++k) heights[k] = ClampCoordinate(heights[k] + d / s);
      });
}

// Sizes plus the gaps of a grid: n sizes, (n + 1) spacings, n - 1 one-pixel lines and the
// border on both sides; never negative.
int GridExtent(std::int64_t sizes, int count, int spacing, int border) {
  // Example: three columns of 100 pixels in all, with spacing 2 and border 1, give 100 + 4 × 2 + 2
  // + 2 = 112.
  return ClampCoordinate(std::max<std::int64_t>(
      0, sizes + std::int64_t{count + 1} * spacing + count - 1 + 2 * std::int64_t{border}));
}

// Example: sizes {10, 20, 5} give {0, 10, 30, 35}.
std::vector<std::int64_t> Prefix(const std::vector<int>& sizes) {
  std::vector<std::int64_t> prefix(sizes.size() + 1, 0);
  std::partial_sum(sizes.begin(), sizes.end(), prefix.begin() + 1,
                   [](std::int64_t a, int b) { return a + b; });
  return prefix;
}

RECT Inset(const RECT& r, int by) {
  return RECT{AddClamped(r.left, by), AddClamped(r.top, by), AddClamped(r.right, -by),
              AddClamped(r.bottom, -by)};
}

}  // namespace

// Reads only the tag that the text begins with and applies its attributes to `record`. It returns
// the byte position just past that tag, where the element's contents start. `spans`, when given,
// receives the spans that the attributes declared.
std::size_t MarkupRenderer::ReadTableTag(std::string_view text, TableTag tag, StyleRecord& record,
                                         CellSpans* spans) const {
  std::size_t pos = 0;
  const MarkupToken token = NextToken(text, pos);
  const CellSpans read =
      ApplyTableAttributes(SplitTagName(token.tag).attributes, tag, record, values_);
  if (spans != nullptr) *spans = read;
  return pos;
}

// `visit` gets each "<tr" element from `from` on. It returns false to stop early, and the scan
// also stops when no further row tag is found.
template <typename Visit>
void MarkupRenderer::ForEachRow(std::string_view table, std::size_t from, Visit visit) const {
  for (std::size_t pos = from; pos < table.size();) {
    const std::size_t row = FindTag(table, pos, "tr");
    if (row == std::string_view::npos) return;
    const std::size_t end = FindRowEnd(table, row);
    if (!visit(table.substr(row, end - row))) return;
    // Resumes five bytes past the row end, the length of "</tr>", clamped so that the loop ends at
    // the end of the text.
    pos = std::min(end + 5, table.size());  // past "</tr>"
  }
}

// A cell counts only when it starts before the next "</tr>" after the current position, so cells
// that follow the row's end tag are not taken.
template <typename Visit>
void MarkupRenderer::ForEachCell(std::string_view row, std::size_t from, Visit visit) const {
  TagCursor cells(row, "td");
  TagCursor row_ends(row, "/tr");
  for (std::size_t pos = from; pos < row.size();) {
    const std::size_t cell = cells.NextFrom(pos);
    if (cell >= row_ends.NextFrom(pos)) return;
    const std::size_t end = FindCellEnd(row, cell);
    visit(row.substr(cell, end - cell));
    pos = end;
  }
}

// Counts a table's grid before any layout. The columns are the largest sum of declared colspans in
// any row, and the rows are the number of "<tr" elements; both are capped at kMaxGridCells.
// Attributes go into a scratch record that is then dropped.
SIZE MarkupRenderer::CountTableGrid(std::string_view table) const {
  SIZE grid;  // (columns, rows)
  ForEachRow(table, 0, [&](std::string_view row) {
    std::int64_t width = 0;
    StyleRecord scratch;
    ForEachCell(row, ReadTableTag(row, TableTag::Row, scratch, nullptr),
                [&](std::string_view cell) {
                  CellSpans spans;
                  ReadTableTag(cell, TableTag::Cell, scratch, &spans);
                  width += spans.colspan;
                });
    grid.cx = static_cast<int>(
        std::min<std::int64_t>(std::max<std::int64_t>(grid.cx, width), kMaxGridCells));
    ++grid.cy;
    return grid.cy < kMaxGridCells;
  });
  return grid;
}

SIZE MarkupRenderer::LayoutTable(std::string_view table, const RECT& rect) {
  // Returning before a table number is taken keeps the numbering of the two passes in step.
  if (pass_.table_depth >= kMaxTableDepth) return {};  // skipped whole, in both passes
  // Tables are numbered in the order they are met, nested ones included. The drawing pass meets
  // them in the same order, so the number finds the layout that measuring pushed for the same
  // table.
  const int number = ++pass_.table;
  if (pass_.measuring()) {
    // The grid is cut to what the pass may still give to grids.
    SIZE grid = CountTableGrid(table);
    // Example: with 10 cells left and a counted grid of 4 × 5, the grid becomes 4 × 2 and 2 cells
    // remain. Once nothing is left the grid is 0 wide and uses nothing.
    grid.cx = static_cast<int>(std::min<std::int64_t>(grid.cx, pass_.grid_cells_left));
    if (grid.cx > 0) {
      grid.cy = static_cast<int>(std::min<std::int64_t>(grid.cy, pass_.grid_cells_left / grid.cx));
    }
    pass_.grid_cells_left -= std::int64_t{grid.cx} * grid.cy;
    tables_.push_back(std::make_unique<TableLayout>(grid.cx, grid.cy));
  }
  TableLayout empty(0, 0);
  const auto index = static_cast<std::size_t>(number);
  // A number with no layout falls back to the local empty grid, whose zero rows and columns make
  // the row loop below do nothing.
  TableLayout& layout = index < tables_.size() ? *tables_[index] : empty;
  ++pass_.table_depth;

  PushStyle("table");
  ApplyStyleRule("table", style_);
  const std::size_t rows_from = ReadTableTag(table, TableTag::Table, style_, nullptr);
  SelectStyleFont();
  const int spacing = ClampExtent(style_.spacing);
  const int border = ClampExtent(style_.border_width);
  const bool double_border = style_.border_style == BorderStyle::Double;
  const int inset = double_border ? 3 : border;

  RECT inner = rect;
  SIZE size;
  GridOffsets offsets;
  if (!pass_.measuring()) {
    std::vector<int>& widths = layout.column_widths;
    const std::int64_t rows_height =
        std::accumulate(layout.row_heights.begin(), layout.row_heights.end(), std::int64_t{0});
    // Width of the whole box from the current column widths. It is read again after the spare room
    // has been shared out.
    auto natural = [&] {
      return GridExtent(std::accumulate(widths.begin(), widths.end(), std::int64_t{0}),
                        layout.columns, spacing, inset);
    };
    const std::int64_t room = std::int64_t{rect.right} - rect.left;
    // Extra room goes to the columns without a width, shared out in column order.
    std::int64_t extra = room - natural();
    int free = static_cast<int>(
        std::count(layout.fixed_columns.begin(), layout.fixed_columns.end(), false));
    // Example: 61 spare pixels over three free columns give 20 (61 / 3), then 20 (41 / 2), and the
    // last free column takes all 21 that are left, so no pixel is lost to rounding.
    for (int c = 0; c < layout.columns && extra > 0 && free > 0; ++c) {
      if (layout.fixed_columns[static_cast<std::size_t>(c)]) continue;
      const std::int64_t share = free == 1 ? extra : extra / free;
      widths[static_cast<std::size_t>(c)] =
          ClampCoordinate(widths[static_cast<std::size_t>(c)] + share);
      extra -= share;
      --free;
    }
    // When the natural width already exceeds the room, the box keeps its natural width and starts
    // at the left edge, whatever the alignment.
    const int width = natural();
    int left = rect.left;
    if (width < room && style_.h_align == HAlign::Center)
      left = AddClamped(left, (room - width) / 2);
    if (width < room && style_.h_align == HAlign::Right) left = AddClamped(rect.right, -width);
    const RECT box{left, rect.top, AddClamped(left, width),
                   AddClamped(rect.top, GridExtent(rows_height, layout.rows, spacing, inset))};
    PaintBox(box, /*cell=*/false);
    inner = Inset(box, inset);
    size = {RectWidth(box), RectHeight(box)};
    // Offsets are taken after the spare room was added, so the cells line up with the grown
    // columns.
    offsets.columns = Prefix(layout.column_widths);
    offsets.rows = Prefix(layout.row_heights);
  }

  // While measuring, `inner` is the rectangle as passed in and the offsets are empty; LayoutRow
  // only reads offsets while drawing.
  if (layout.rows > 0 && layout.columns > 0) {
    int row_number = 0;
    // The callback stops once the grid's row count is reached, so rows cut off by the grid budget
    // are never visited.
    ForEachRow(table, rows_from, [&](std::string_view row) {
      LayoutRow(row, inner, layout, row_number, offsets);
      return ++row_number < layout.rows;
    });
  }
  if (pass_.measuring()) {
    // Runs only after every row has filled its cell records, because the grid sizes come from
    // their full widths and heights.
    SizeGrid(layout);
    const int frame = double_border ? 3 * border : border;
    size = {GridExtent(std::accumulate(layout.column_widths.begin(), layout.column_widths.end(),
                                       std::int64_t{0}),
                       layout.columns, spacing, frame),
            GridExtent(std::accumulate(layout.row_heights.begin(), layout.row_heights.end(),
                                       std::int64_t{0}),
                       layout.rows, spacing, frame)};
  }
  --pass_.table_depth;
  if (PopStyle("table")) SelectStyleFont();
  return size;
}

void MarkupRenderer::PaintBox(const RECT& box, bool cell) {
  // Effects from Solid upward are painted by the painter. Below Solid, only a table can tile an
  // image instead.
  if (style_.bk_effect >= BackgroundEffect::Solid) {
    painter_.FillBackground(dc_, box,
                            {.effect = style_.bk_effect,
                             .start = style_.bk_color,
                             .middle = style_.bk_mid_color,
                             .end = style_.bk_end_color,
                             .grain = 5});
  } else if (!cell && !style_.bk_image.empty()) {
    TileTableBackground(box, style_.bk_image);
  }
  COLORREF light = style_.border_light_color;
  COLORREF dark = style_.border_dark_color;
  // With colors disabled both edges take the disabled color, so the frame shows no light side or
  // dark side.
  if (!colors_enabled()) light = dark = disabled_color();
  // A table is framed raised, its cells sunken: the cell takes the colours the other way round.
  if (cell) std::swap(light, dark);
  const BorderStyle style = style_.border_style;
  // A cell draws a one-pixel frame whenever it has a border style. The table draws one only when
  // its border width is positive, and then at that width.
  if (cell ? style != BorderStyle::None : style_.border_width > 0) {
    painter_.DrawBorder(dc_, box, light, dark, style, cell ? 1 : ClampExtent(style_.border_width));
  }
}

// `c` walks the grid columns while the row's text cells are read in order, all with the row's
// style pushed.
void MarkupRenderer::LayoutRow(std::string_view row, const RECT& inner, TableLayout& table,
                               int row_number, const GridOffsets& offsets) {
  PushStyle("tr");
  ApplyStyleRule("tr", style_);
  const std::size_t cells_from = ReadTableTag(row, TableTag::Row, style_, nullptr);
  SelectStyleFont();
  const std::int64_t s = ClampExtent(style_.spacing);
  const int n = row_number;
  int c = 0;
  ForEachCell(row, cells_from, [&](std::string_view cell) {
    while (c < table.columns && table.cell(n, c).colspan == kCoveredCell) ++c;
    if (c >= table.columns) return;  // past the last column: dropped
    // While measuring, the area is an empty rectangle at the inner top-left, since only the
    // content's size matters then.
    RECT area{inner.left, inner.top, inner.left, inner.top};
    if (!pass_.measuring()) {
      const CellLayout& record = table.cell(n, c);
      const int colspan = std::max(record.colspan, 1);
      const int rowspan = std::max(record.rowspan, 1);
      const auto& x = offsets.columns;
      const auto& y = offsets.rows;
      // Each earlier column adds its width, one spacing and a one-pixel line. Example: with
      // spacing 2 and widths 30 and 40, column 1 starts at inner.left + 2 + 30 + 3 = inner.left +
      // 35.
      area.left = ClampCoordinate(inner.left + s + x[c] + c * (s + 1));
      area.top = ClampCoordinate(inner.top + s + y[n] + n * (s + 1));
      // A span covers its columns' widths plus one spacing and one line between each pair: columns
      // of 30 and 40 with spacing 2 give 73.
      area.right = ClampCoordinate(area.left + x[c + colspan] - x[c] + (s + 1) * (colspan - 1));
      area.bottom = ClampCoordinate(area.top + y[n + rowspan] - y[n] + (s + 1) * (rowspan - 1));
    }
    LayoutCell(cell, area, table, n, c);
    const CellLayout& record = table.cell(n, c);
    if (pass_.measuring()) {
      // Marks every other position the cell spans as covered, using the spans LayoutCell just cut
      // to the grid. Later rows then skip those positions and SizeBySpan leaves them out.
      for (int r = n; r < n + record.rowspan; ++r) {
        for (int k = c; k < c + record.colspan; ++k) {
          if (r == n && k == c) continue;
          table.cell(r, k).colspan = table.cell(r, k).rowspan = kCoveredCell;
        }
      }
    }
    // At least one column is stepped, so the loop moves on even when a span is below 1.
    c += std::max(record.colspan, 1);
  });
  if (PopStyle("tr")) SelectStyleFont();
}

// While measuring, this fills the cell's record from its content. While drawing, it paints the
// cell and places the content using that record. Text pieces and nested tables are stacked from
// top to bottom.
void MarkupRenderer::LayoutCell(std::string_view cell, const RECT& area, TableLayout& table,
                                int row, int column) {
  CellLayout& record = table.cell(row, column);
  PushStyle("td");
  ApplyStyleRule("td", style_);
  // Clears any size set before this cell's rule and tag, so that only those two can set one.
  style_.box_width = style_.box_height = 0;
  CellSpans spans;
  const std::size_t content_from = ReadTableTag(cell, TableTag::Cell, style_, &spans);
  // The cell's font is selected by its first text piece, which starts with the body tag.
  const int frame = ClampExtent(std::int64_t{ClampExtent(style_.padding)} + style_.border_width);
  RECT content = area;
  if (pass_.measuring()) {
    // Rebuilt from scratch, so no size from an earlier record is carried over.
    record = CellLayout{};
    // Spans that reach past the grid are cut at its edge.
    record.colspan = std::min(spans.colspan, table.columns - column);
    record.rowspan = std::min(spans.rowspan, table.rows - row);
    record.content_width = style_.box_width;
    record.fixed = style_.box_width > 0;
    // While measuring, the content gets the declared width as its room, or none.
    content.right = AddClamped(content.left, style_.box_width);
  } else {
    PaintBox(area, /*cell=*/true);
    content = Inset(area, frame);
    // Example: 100 pixels of room and 40 measured pixels leave 60. Middle alignment moves the top
    // down 30, and bottom alignment starts the content 40 above the bottom.
    const std::int64_t free = std::int64_t{content.bottom} - record.content_height - content.top;
    if (style_.v_align == VAlign::Middle) content.top = AddClamped(content.top, free / 2);
    if (style_.v_align == VAlign::Bottom) {
      content.top = AddClamped(content.bottom, -std::int64_t{record.content_height});
    }
  }

  TagCursor cell_ends(cell, "/td");
  TagCursor tables(cell, "table");
  // While measuring, the cell becomes as wide as its widest piece and as tall as all its pieces
  // together. In both passes the top moves down past each piece.
  const auto add = [&](SIZE piece) {
    if (pass_.measuring()) {
      record.content_width = std::max(record.content_width, piece.cx);
      record.content_height = AddClamped(record.content_height, piece.cy);
    }
    content.top = AddClamped(content.top, piece.cy);
  };
  // Each step lays out the text up to the next nested table or the cell end, then the nested
  // table. The loop stops when the cell end comes first.
  for (std::size_t pos = content_from; pos < cell.size();) {
    const std::size_t end = cell_ends.NextFrom(pos);
    const std::size_t table_at = tables.NextFrom(pos);
    const std::size_t text_end = std::min(end, table_at);
    if (text_end > pos) add(LayoutInline(cell.substr(pos, text_end - pos), content));
    if (table_at >= end) break;
    // A nested table; its end tag begins the next piece of text, where it has no effect.
    const std::size_t table_end = FindTableEnd(cell, table_at);
    // Recurses through LayoutTable, which takes the next table number and one more depth level.
    add(LayoutTable(cell.substr(table_at, table_end - table_at), content));
    pos = table_end;
  }

  if (pass_.measuring()) {
    // Example: no declared width, 50 pixels of content and a frame of 4 give a full width of 58.
    record.full_width = AddClamped(std::max(style_.box_width, record.content_width), 2 * frame);
    record.full_height = AddClamped(std::max(style_.box_height, record.content_height), 2 * frame);
  }
  if (PopStyle("td")) SelectStyleFont();
}

// Tiles the bitmap named by the first declaration over the rectangle, starting from its top-left
// corner.
void MarkupRenderer::TileTableBackground(const RECT& rect, std::string_view declaration) {
  if (!colors_enabled() || declaration.size() <= 5) return;
  GdiOwner<HBITMAP> bitmap;
  bool read = false;
  ForEachDeclaration(declaration, [&](std::string_view name, std::string_view value) {
    if (read) return;  // one name and its value
    read = true;
    // "idres" reads its value as a number through ParseLength, so a leading 0 makes it octal and
    // 0x hexadecimal. "file" is a GBK path, turned into UTF-8 before loading.
    if (name == "idres") bitmap.Reset(LoadBitmap(ParseLength(value, 0, false)));
    if (name == "file") bitmap.Reset(LoadBitmapFile(GbkToUtf8(value)));
  });
  // Nothing is drawn when neither name matched or no bitmap was loaded.
  if (!bitmap) return;
  const SIZE tile = CEffectPainter::GetBitmapSize(bitmap);
  const SelectedDC source(dc_, bitmap);
  painter_.TileBitmap(dc_, rect.left, rect.top, RectWidth(rect), RectHeight(rect), source, 0, 0,
                      tile.cx, tile.cy);
}

}  // namespace vocabrix
