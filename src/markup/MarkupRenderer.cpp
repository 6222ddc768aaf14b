/*
 * Implements the vocabulary and style half of the renderer: binding a device context for a pass,
 * the style stack that formatting tags push and pop, each tag kind's change to the current record,
 * and font selection. A DeviceScope empties the stack, resets the record and applies the "body"
 * rule. Each start tag then saves the record under its style key, edits it and selects the
 * matching font; an end tag restores only what its own key saved. SelectStyleFont captures the
 * context's font and colours once per binding so that RestoreDeviceContext can put them back. The
 * renderer is also the LengthMetrics for its values, answering from the bound context.
 */
#include "markup/MarkupRenderer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "markup/Declarations.h"
#include "markup/MarkupText.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

MarkupRenderer::MarkupRenderer() {
  // Relative lengths parsed by values_ are measured through this object's LengthMetrics overrides,
  // which read dc_ or fall back when none is bound.
  values_.SetMetrics(this);
}

MarkupRenderer::~MarkupRenderer() {
  // Does nothing unless a context is still bound and its original state was captured.
  RestoreDeviceContext();
}

MarkupRenderer::DeviceScope::DeviceScope(MarkupRenderer& renderer, HDC dc) : renderer_(renderer) {
  // Restores first, so that any context still bound gets its own font and colours back before dc_
  // is replaced.
  renderer_.RestoreDeviceContext();
  renderer_.dc_ = dc;
  SetTextJustification(dc, 0, 0);
  renderer_.stack_.clear();
  ResetStyle(renderer_.style_);
  renderer_.ApplyStyleRule("body", renderer_.style_);
  renderer_.SelectStyleFont();
}

MarkupRenderer::DeviceScope::~DeviceScope() {
  SetTextJustification(renderer_.dc_, 0, 0);
  renderer_.RestoreDeviceContext();
  renderer_.stack_.clear();
  // Cleared after restoring, so SelectStyleFont and the metrics do nothing outside a pass.
  renderer_.dc_ = nullptr;
}

std::string MarkupRenderer::PrepareText(std::string_view raw) const {
  return vocabrix::PrepareText(raw, newline_mode_);
}

int MarkupRenderer::ReadTagCount(std::string_view attributes) const {
  if (attributes.empty()) return 1;
  return ParseLength(attributes.substr(1), 1, false);
}

int MarkupRenderer::ImageStyle(std::string_view letters) const {
  // With the fixed constants (mode 1, offsets 4 and 4) both flags are true.
  return ImageStyleLetters(letters, kShadowMode != 0, kShadowOffsetX != 0 || kShadowOffsetY != 0);
}

void MarkupRenderer::ApplyStyleRule(std::string_view name, StyleRecord& record) const {
  if (auto declarations = FindStyleRule(name)) ParseDeclarations(*declarations, record);
}

void MarkupRenderer::ParseDeclarations(std::string_view text, StyleRecord& record) const {
  vocabrix::ParseDeclarations(text, record, values_);
}

void MarkupRenderer::PushStyle(std::string_view key) {
  stack_.push_back(style_);
  stack_.back().style_key = key;
}

bool MarkupRenderer::PopStyle(std::string_view key) {
  // A mismatched key leaves the stack as it is, so a stray end tag cannot undo another tag's
  // style.
  if (stack_.empty() || stack_.back().style_key != key) return false;
  style_ = std::move(stack_.back());
  stack_.pop_back();
  return true;
}

bool MarkupRenderer::ApplyTagStyle(const TagInfo& tag, bool end_tag, std::string_view attributes) {
  if (tag.style_key.empty()) return false;
  if (end_tag) {
    // The end tag still counts as handled when nothing matched; the font is reselected only after
    // a real restore.
    if (PopStyle(tag.style_key)) SelectStyleFont();
    return true;
  }
  // Saved before any change, so the end tag gets back the record from before this tag.
  PushStyle(tag.style_key);
  switch (tag.kind) {
    // Doubles the weight and caps it at 900: 400 becomes 800, and 700 becomes 900.
    case TagKind::Bold:
      // In 64 bits: the weight may be any number a "weight" attribute gave.
      style_.font_weight =
          static_cast<int>(std::clamp<long long>(2LL * style_.font_weight, INT_MIN, 900));
      break;
    case TagKind::Italic:
      // A toggle, so italic nested inside italic turns italic off again.
      style_.italic = !style_.italic;
      break;
    case TagKind::Underline:
      style_.underline = !style_.underline;
      break;
    case TagKind::Strike:
      style_.strikeout = !style_.strikeout;
      break;
    case TagKind::Font:
      ApplyFontTag(attributes);
      break;
    case TagKind::AlignLeft:
      style_.h_align = HAlign::Left;
      break;
    case TagKind::AlignCenter:
      style_.h_align = HAlign::Center;
      break;
    case TagKind::AlignRight:
      style_.h_align = HAlign::Right;
      break;
    case TagKind::AlignJustify:
      style_.h_align = HAlign::Justify;
      break;
    case TagKind::VAlignBaseline:
      style_.v_align = VAlign::Baseline;
      break;
    case TagKind::VAlignTop:
      style_.v_align = VAlign::Top;
      break;
    case TagKind::VAlignMiddle:
      style_.v_align = VAlign::Middle;
      break;
    case TagKind::VAlignBottom:
      style_.v_align = VAlign::Bottom;
      break;
    case TagKind::StyledBlock:
      ApplyStyleRule(tag.style_key, style_);
      break;
    case TagKind::Span: {
      std::size_t pos = 0;
      // Each non-empty class applies the rule named "." plus its value, in attribute order, so
      // later classes override earlier ones.
      while (auto attribute = NextAttribute(attributes, pos)) {
        if (attribute->name == "class" && !attribute->value.empty()) {
          ApplyStyleRule("." + std::string(attribute->value), style_);
        }
      }
      break;
    }
    case TagKind::Link:
      ApplyLinkTag(attributes);
      break;
    default:
      break;
  }
  SelectStyleFont();
  return true;
}

void MarkupRenderer::ApplyFontTag(std::string_view attributes) {
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    const std::string_view name = attribute->name;
    const std::string_view value = attribute->value;
    if (name == "face") {
      // An empty face keeps the current face.
      if (!value.empty()) style_.face_name = value;
    } else if (name == "size") {
      style_.font_height = ParseLength(value, style_.font_height, true);
    } else if (name == "color") {
      // While colours are disabled, any colour attribute gives the disabled colour instead.
      style_.text_color =
          colors_enabled() ? ParseColor(value, style_.text_color) : disabled_color();
    } else if (name == "style") {
      ApplyFontStyleLetters(value, style_);
    } else if (name == "weight") {
      ApplyFontWeight(value, style_);
    } else if (name == "bkgnd") {
      ApplyBackgroundColor(value, style_, values_);
    }
  }
}

void MarkupRenderer::ApplyLinkTag(std::string_view attributes) {
  // Without href or msg the link is a message link with an empty target; when both appear, the
  // last one decides.
  style_.link_kind = LinkKind::Message;
  style_.link_target.clear();
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    if (attribute->name == "href") {
      style_.link_kind = LinkKind::Document;
      style_.link_target = attribute->value;
    } else if (attribute->name == "msg") {
      style_.link_kind = LinkKind::Message;
      style_.link_target = attribute->value;
    }
  }
  // The counter starts at -1, so the first link is number 0, which is the same numbering
  // hovered_link_ uses.
  ++pass_.link;
  ApplyStyleRule(pass_.link == hovered_link_ ? "a:hover" : "a:link", style_);
}

void MarkupRenderer::SelectStyleFont() {
  if (!dc_) return;
  LOGFONT description;
  description.lfHeight = style_.font_height;
  description.lfWeight = style_.font_weight;
  description.lfItalic = style_.italic;
  description.lfUnderline = style_.underline;
  description.lfStrikeOut = style_.strikeout;
  description.lfCharSet = DEFAULT_CHARSET;
  // Cut to fit the face field without splitting a double-byte character.
  const std::string_view face = CutAtCharBoundary(style_.face_name, LF_FACESIZE - 1);
  std::memcpy(description.lfFaceName, face.data(), face.size());
  // Captured only before the first selection of a binding; RestoreDeviceContext clears the flag.
  if (!saved_context_) {
    saved_context_ = true;
    original_font_ = GetCurrentFont(dc_);
    original_bk_mode_ = GetBkMode(dc_);
    original_text_color_ = GetTextColor(dc_);
    original_bk_color_ = GetBkColor(dc_);
  }
  HFONT font = fonts_.Find(description);
  if (font == nullptr) font = fonts_.Add(description);
  // A null result from Add means the cache is full: the cache is emptied and the font is added
  // again.
  if (font == nullptr) {
    // Full: none of the kept fonts may stay selected while they are deleted.
    SelectObject(dc_, original_font_);
    fonts_.Clear();
    font = fonts_.Add(description);
  }
  // If even that fails, the previously selected font stays selected.
  if (font != nullptr) SelectObject(dc_, font);
  // text_metrics_ follows every selection, including a failed one.
  GetTextMetrics(dc_, &text_metrics_);
  SetBkMode(dc_, style_.bk_mode);
  SetTextColor(dc_, style_.text_color);
  SetBkColor(dc_, style_.bk_color);
}

void MarkupRenderer::RestoreDeviceContext() {
  if (!dc_ || !saved_context_) return;
  SelectObject(dc_, original_font_);
  SetBkMode(dc_, original_bk_mode_);
  SetTextColor(dc_, original_text_color_);
  SetBkColor(dc_, original_bk_color_);
  saved_context_ = false;
}

int MarkupRenderer::PixelsPerInchY() const {
  // 96 pixels per inch when no context is bound.
  return dc_ ? GetDeviceCaps(dc_, LOGPIXELSY) : 96;
}

int MarkupRenderer::FontHeight() const {
  if (!dc_) return 0;
  TEXTMETRIC metrics;
  GetTextMetrics(dc_, &metrics);
  return metrics.tmHeight;
}

int MarkupRenderer::XHeight() const {
  if (!dc_) return 0;
  SIZE size;
  // cy is the height of the font's character cell for "x", not the height of the glyph itself.
  GetTextExtentPoint32(dc_, "x", 1, &size);
  return size.cy;
}

}  // namespace vocabrix
