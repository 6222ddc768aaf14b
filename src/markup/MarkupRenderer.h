// MarkupRenderer: draws the program's small HTML-like markup into a device context.
//
// One class, one file per concern: the vocabulary and the styles (MarkupRenderer.cpp: text
// preparation, values, the style sheet, the style stack, tag effects, fonts), the layout of
// text, rules and images in two passes (MarkupLayout.cpp, MarkupImages.cpp), tables
// (MarkupTables.cpp) and links, hover and animation steps (MarkupLinks.cpp). The tokenizer lives
// in MarkupText.h and is used directly.
//
// Measure lays the text out and records its lines, tables and animated strips; Draw lays it
// out again into a rectangle from those records and paints, recording where each linked piece
// went (hot areas) for the pointer operations. A Draw without a new Measure draws the same
// layout (a hover redraw).
//
// A device context is bound for exactly one pass by a DeviceScope: the renderer never keeps a
// context after the pass, so its owner may delete the context as soon as the pass returns.
//
// The renderer is used on the user-interface thread by the control that owns it. It does not
// own the device context it is given; it owns the fonts it creates and keeps them (a small
// cache by description) until it is destroyed. Nothing reports errors: what cannot be
// read is skipped.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qnamespace.h>

#include "drawing/EffectPainter.h"
#include "markup/FontCache.h"
#include "markup/LayoutRecords.h"
#include "markup/MarkupNotice.h"
#include "markup/MarkupValues.h"
#include "markup/PassState.h"
#include "markup/StyleRecord.h"
#include "markup/StyleSheet.h"
#include "markup/TableAttributes.h"
#include "markup/TagTable.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiIcon.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {

class MarkupRenderer : private LengthMetrics {
 public:
  MarkupRenderer();
  ~MarkupRenderer() override;
  MarkupRenderer(const MarkupRenderer&) = delete;
  MarkupRenderer& operator=(const MarkupRenderer&) = delete;

  // ---- text and values ----
  // On by default: line feeds break the line and tabs advance to the next tab stop.
  void SetNewlineMode(bool on) { newline_mode_ = on; }
  bool newline_mode() const { return newline_mode_; }
  std::string PrepareText(std::string_view raw) const;

  COLORREF ParseColor(std::string_view value, COLORREF fallback) const {
    return values_.ParseColor(value, fallback);
  }
  COLORREF LookupColorName(std::string_view name, COLORREF fallback) const {
    return values_.LookupColorName(name, fallback);
  }
  // Relative units are measured in the device context and font currently selected.
  int ParseLength(std::string_view value, int fallback, bool size_steps) const {
    return values_.ParseLength(value, fallback, size_steps);
  }
  // The count of a "br" or "t" tag: its attribute text without the first byte, as a length
  // (default 1), so "br=3" counts 3 and "br 3" counts 1.
  int ReadTagCount(std::string_view attributes) const;
  // Image style letters with this renderer's shadow settings.
  int ImageStyle(std::string_view letters) const;
  const MarkupValues& values() const { return values_; }

  // ---- style sheet ----
  // nullopt installs the default style sheet.
  void SetStyleSheet(std::optional<std::string_view> text) { sheet_.SetStyleSheet(text); }
  void SetStyleRule(std::string_view selector, std::string_view declarations) {
    sheet_.SetStyleRule(selector, declarations);
  }
  std::optional<std::string_view> FindStyleRule(std::string_view name) const {
    return sheet_.FindStyleRule(name);
  }
  void ApplyStyleRule(std::string_view name, StyleRecord& record) const;
  void ParseDeclarations(std::string_view text, StyleRecord& record) const;

  // ---- current style and its stack ----
  StyleRecord& style() { return style_; }
  const StyleRecord& style() const { return style_; }
  // Saves a copy of the current record under `key`.
  void PushStyle(std::string_view key);
  // Restores the last saved record when its key is `key`; otherwise changes nothing.
  bool PopStyle(std::string_view key);
  void ClearStyleStack() { stack_.clear(); }
  std::size_t style_depth() const { return stack_.size(); }

  // The effect of a formatting tag (one whose kind has a style key) on the current record: a
  // start tag saves the record, changes it by its kind and attributes, and selects the font; an
  // end tag restores the record its start saved, when that is the last one saved. Returns false
  // for tags without a style key, which this does not handle.
  bool ApplyTagStyle(const TagInfo& tag, bool end_tag, std::string_view attributes);

  // Links met so far in the pass (-1 before the first) and the link under the pointer (-2 when
  // none); a link whose number is the hovered one takes the "a:hover" rule.
  int link_counter() const { return pass_.link; }
  int hovered_link() const { return hovered_link_; }
  void set_hovered_link(int value) { hovered_link_ = value; }

  // ---- device context ----
  // Binds a device context (not owned) to the renderer for one pass: empties the style stack,
  // resets the current record, applies the "body" rule and selects its font and colours. On
  // leaving it puts back the font, background mode and colours the context had, empties the
  // style stack and forgets the context. One scope at a time; the
  // context must outlive the scope.
  class DeviceScope {
   public:
    DeviceScope(MarkupRenderer& renderer, HDC dc);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

   private:
    MarkupRenderer& renderer_;
  };
  // The context of the running pass; nullptr outside a pass.
  HDC device_context() const { return dc_; }
  // Makes the current record's font and colours current in the bound context (nothing when
  // none is bound).
  void SelectStyleFont();
  // Text metrics of the font selected last.
  const TEXTMETRIC& text_metrics() const { return text_metrics_; }

  // ---- layout and drawing ----
  // Lines are wrapped at this width while measuring; 0 (the default) never wraps.
  void SetWrapWidth(int width) { wrap_width_ = std::max(width, 0); }
  int wrap_width() const { return wrap_width_; }
  static constexpr int kTabWidth = 32;
  // Prepares and lays out the text, records its layout and returns its size in pixels (plus one
  // each way). The context is used only during the call.
  SIZE Measure(HDC dc, std::string_view text);
  // Draws the text last measured into the rectangle, top-left aligned; the rectangle's width is
  // the line width for alignment, justification, rule percentages and wrapping.
  void Draw(HDC dc, const RECT& rect);
  const std::string& prepared_text() const { return text_; }
  const std::vector<LineRecord>& lines() const { return lines_; }
  const std::vector<std::unique_ptr<TableLayout>>& tables() const { return tables_; }

  // One cut of a run that does not fit the room left on the line (a bound context measures):
  // the piece to place and its width; `run` keeps the rest. Cuts after a break byte when a
  // piece up to one fits, else between characters when the line is empty (never inside a
  // double-byte character), else gives an empty piece so that the caller starts a new line.
  struct RunPiece {
    std::string_view text;
    int width = 0;
  };
  RunPiece BreakRun(std::string_view& run, int room, bool line_empty);

  // ---- images ----
  // Pictures the "handle" attribute of "bmp"/"ilst" (bitmaps) and "icon" (icons) may name by
  // number. Not owned: the program keeps them alive while registered; nullptr unregisters.
  void RegisterBitmap(int number, HBITMAP bitmap);
  void RegisterIcon(int number, HICON icon);
  const std::vector<AnimationState>& animations() const { return animations_; }

  // ---- links, hover and animation steps ----
  // The pieces of links drawn by the last drawing pass, in drawing order.
  const std::vector<HotArea>& hot_areas() const { return hot_areas_; }
  // The first hot area that holds the point (its right and bottom edges included), or -1.
  int HitTest(POINT point) const;
  // Follows the pointer: a change of the hovered link (to -2 when off every link) sends the
  // hover notice. True when the pointer is over a link with a target: the owner then shows
  // kLinkCursor.
  bool TrackPointer(POINT point);
  static constexpr Qt::CursorShape kLinkCursor = Qt::PointingHandCursor;
  // Opens a document link, or gives the link notice the message link's text. Links without a
  // target do nothing.
  void ClickAt(POINT point);
  // Opens the target with the desktop (DocumentOpener.h: a target without a scheme is a file
  // from the program directory), or with the opener set for it; true when it was opened.
  bool OpenDocument(std::string_view target);
  void SetDocumentOpener(std::function<bool(std::string_view)> opener) {
    document_opener_ = std::move(opener);
  }
  // An empty callback switches the notice off.
  void SetHoverNotify(HoverNotice notice);
  void SetLinkNotify(LinkNotice notice);
  // One timer step for every animated strip; true when a frame changed (draw again, without
  // measuring).
  bool AdvanceAnimations();

  // ---- disabled look ----
  void SetColorsEnabled(bool on) { values_.SetColorsEnabled(on); }
  bool colors_enabled() const { return values_.colors_enabled(); }
  void SetDisabledColor(COLORREF color) { values_.SetDisabledColor(color); }
  COLORREF disabled_color() const { return values_.disabled_color(); }

  // ---- image shadows, fixed at construction ----
  static constexpr int kShadowOffsetX = 4;
  static constexpr int kShadowOffsetY = 4;
  static constexpr int kShadowMode = 1;       // 1: the "s" letter asks for the soft shadow
  static constexpr int kShadowDarkness = 50;  // percent
  static constexpr int kShadowBlur = 7;       // the soft shadow's blur window, both ways
  // Each channel MulDiv(255, 100 - darkness, 100).
  static constexpr COLORREF kShadowColor = RGB(128, 128, 128);

 private:
  // LengthMetrics, from the device context.
  int PixelsPerInchY() const override;
  int FontHeight() const override;
  int XHeight() const override;

  void ApplyFontTag(std::string_view attributes);
  void ApplyLinkTag(std::string_view attributes);
  // Puts back the font and colours the context had.
  void RestoreDeviceContext();

  // The pass and its stretches (MarkupLayout.cpp).
  SIZE RunPass(PassKind kind, HDC dc, const RECT& rect);
  SIZE LayoutInline(std::string_view stretch, const RECT& rect);
  void StartLine();
  void EndLine(int count, bool justify);
  LineRecord& MeasuredLine() { return lines_[static_cast<std::size_t>(pass_.line)]; }
  void LayoutRun(std::string_view run);
  // Draws a piece of a text run at the pen (top at y); answers its justified width.
  int DrawPiece(std::string_view piece, int width, int y, int room);
  void LayoutTag(std::string_view contents);
  void LayoutTab(int count);
  void LayoutRule(std::string_view attributes);
  void LayoutString(std::string_view attributes);
  SIZE TextExtent(std::string_view text) const;
  // Spreads extra pixels over the spaces of the following text pieces.
  void Justify(std::int64_t extra, int spaces);
  // Vertical placement: measuring raises the line's ascent (and descent); drawing answers the
  // top of the piece.
  int PlaceText(int text_height);
  int PlaceBox(int height);
  // The top of a piece on the line being drawn, by the style's vertical alignment: centred by
  // `height`, and `above_baseline` above the line's bottom or its baseline.
  int PlaceOnLine(int height, int above_baseline) const;
  void AddHotArea(const RECT& rect);

  // Images (MarkupImages.cpp).
  void LayoutImage(TagKind kind, std::string_view attributes);
  ImageAttributes ReadImageAttributes(std::string_view attributes) const;

  // Tables (MarkupTables.cpp).
  struct GridOffsets;
  SIZE LayoutTable(std::string_view table, const RECT& rect);
  void LayoutRow(std::string_view row, const RECT& inner, TableLayout& table, int row_number,
                 const GridOffsets& offsets);
  void LayoutCell(std::string_view cell, const RECT& area, TableLayout& table, int row, int column);
  // The grid a table's text asks for: (columns, rows).
  SIZE CountTableGrid(std::string_view table) const;
  // Reads the start tag that begins `text` into `record`; answers the position after it.
  std::size_t ReadTableTag(std::string_view text, TableTag tag, StyleRecord& record,
                           CellSpans* spans) const;
  // Calls `visit` with the text of each row from `from` while it answers true.
  template <typename Visit>
  void ForEachRow(std::string_view table, std::size_t from, Visit visit) const;
  // Calls `visit` with the text of each cell of a row from `from`.
  template <typename Visit>
  void ForEachCell(std::string_view row, std::size_t from, Visit visit) const;
  // The current style's background and border on a table's or a cell's box.
  void PaintBox(const RECT& box, bool cell);
  void TileTableBackground(const RECT& rect, std::string_view declaration);

  bool newline_mode_ = true;
  MarkupValues values_;
  StyleSheet sheet_;
  StyleRecord style_;
  std::vector<StyleRecord> stack_;
  PassState pass_;
  int hovered_link_ = -2;

  int wrap_width_ = 0;
  std::string text_;  // prepared text of the last Measure
  std::vector<LineRecord> lines_;
  std::vector<std::unique_ptr<TableLayout>> tables_;
  std::vector<AnimationState> animations_;
  std::vector<HotArea> hot_areas_;
  std::map<int, HBITMAP> bitmaps_;  // registered, not owned
  std::map<int, HICON> icons_;
  CEffectPainter painter_;
  HoverNotice hover_notice_;
  LinkNotice link_notice_;
  std::function<bool(std::string_view)> document_opener_;

  HDC dc_ = nullptr;
  FontCache fonts_;                // made by SelectStyleFont
  HFONT original_font_ = nullptr;  // the context's font before ours
  bool saved_context_ = false;
  int original_bk_mode_ = OPAQUE;
  COLORREF original_text_color_ = 0;
  COLORREF original_bk_color_ = 0xFFFFFF;
  TEXTMETRIC text_metrics_;
};

}  // namespace vocabrix
