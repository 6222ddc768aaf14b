/*
 * Keeps fonts made by CreateFontIndirect in a map keyed by height, weight, italic, underline,
 * strike-out, character set and face name. Find and Add share this key, so two descriptions that
 * differ only in other LOGFONT fields map to the same font.
 */
#include "markup/FontCache.h"

namespace vocabrix {

FontCache::Key FontCache::KeyOf(const LOGFONT& d) {
  return Key{d.lfHeight,
             d.lfWeight,
             d.lfItalic,
             d.lfUnderline,
             d.lfStrikeOut,
             d.lfCharSet,
             std::string(d.lfFaceName)};
}

HFONT FontCache::Find(const LOGFONT& description) const {
  const auto it = fonts_.find(KeyOf(description));
  return it != fonts_.end() ? it->second : nullptr;
}

HFONT FontCache::Add(const LOGFONT& description) {
  // When the cache is full it refuses before making anything.
  if (fonts_.size() >= kCapacity) return nullptr;
  HFONT font = CreateFontIndirect(&description);
  if (font != nullptr) fonts_.emplace(KeyOf(description), font);
  return font;
}

void FontCache::Clear() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  fonts_.clear();
}

}  // namespace vocabrix
