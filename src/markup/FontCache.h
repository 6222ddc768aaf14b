// The fonts a renderer has made, kept by their description: a tag that asks for a font made
// before, in this pass or an earlier one, gets the same font again, with the glyphs it has
// already prepared, instead of a new one.
//
// The cache owns its fonts and deletes them when it is cleared or destroyed; none of them may be
// selected into a device context then. It holds at most kCapacity fonts; Find answers nullptr
// for a description it does not hold, and Add refuses (answers nullptr, making nothing) when it
// is full, so that the owner can first select its fonts out and Clear. UI thread only.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/raster/GdiText.h"

namespace vocabrix {

class FontCache {
 public:
  static constexpr std::size_t kCapacity = 32;

  FontCache() = default;
  ~FontCache() { Clear(); }
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  HFONT Find(const LOGFONT& description) const;
  // Makes and keeps the font; nullptr when the cache is full or the font cannot be made.
  HFONT Add(const LOGFONT& description);
  void Clear();
  std::size_t size() const { return fonts_.size(); }

 private:
  using Key = std::tuple<int, int, int, int, int, int, std::string>;
  static Key KeyOf(const LOGFONT& description);

  std::map<Key, HFONT> fonts_;
};

}  // namespace vocabrix
