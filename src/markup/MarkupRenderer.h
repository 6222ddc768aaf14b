// MarkupRenderer: draws the program's small HTML-like markup into a device context.
//
// This part of the renderer holds the vocabulary and the styles: text preparation (entities,
// newline mode), colour and length values, the style sheet, the current style record with its
// stack of saved records, the effects of formatting tags, and the selection of the current
// style's font and colours into the device context. The tokenizer itself lives in MarkupText.h
// and is used directly.
//
// A device context is bound for exactly one pass by a DeviceScope: the renderer never keeps a
// context after the pass, so its owner may delete the context as soon as the pass returns.
//
// The renderer is used on the user-interface thread by the control that owns it. It does not
// own the device context it is given; it owns the fonts it creates and deletes them when it
// restores the context, replaces them, or is destroyed. Nothing reports errors: what cannot be
// read is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/MarkupValues.h"
#include "markup/PassState.h"
#include "markup/StyleRecord.h"
#include "markup/StyleSheet.h"
#include "markup/TagTable.h"
#include "platform/raster/Gdi.h"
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
  // leaving it puts back the font, background mode and colours the context had, deletes the
  // fonts made, empties the style stack and forgets the context. One scope at a time; the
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

  // ---- disabled look ----
  void SetColorsEnabled(bool on) { values_.SetColorsEnabled(on); }
  bool colors_enabled() const { return values_.colors_enabled(); }
  void SetDisabledColor(COLORREF color) { values_.SetDisabledColor(color); }
  COLORREF disabled_color() const { return values_.disabled_color(); }

  // ---- image shadows, fixed at construction ----
  static constexpr int kShadowOffsetX = 4;
  static constexpr int kShadowOffsetY = 4;
  static constexpr int kShadowMode = 1;  // 1: the "s" letter asks for the soft shadow

 private:
  // LengthMetrics, from the device context.
  int PixelsPerInchY() const override;
  int FontHeight() const override;
  int XHeight() const override;

  void ApplyFontTag(std::string_view attributes);
  void ApplyLinkTag(std::string_view attributes);
  // Puts back the font and colours the context had, and deletes the font made last.
  void RestoreDeviceContext();

  bool newline_mode_ = true;
  MarkupValues values_;
  StyleSheet sheet_;
  StyleRecord style_;
  std::vector<StyleRecord> stack_;
  PassState pass_;
  int hovered_link_ = -2;

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;           // made by SelectStyleFont, owned
  HFONT original_font_ = nullptr;  // the context's font before ours
  bool saved_context_ = false;
  int original_bk_mode_ = OPAQUE;
  COLORREF original_text_color_ = 0;
  COLORREF original_bk_color_ = 0xFFFFFF;
  TEXTMETRIC text_metrics_;
};

}  // namespace vocabrix
