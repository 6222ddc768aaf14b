/*
 * Moves a control's GBK text to and from the raw WM_GETTEXT and WM_SETTEXT parameters.
 */
#include "controls/WindowText.h"

#include <cstring>

#include "platform/text/Gbk.h"

namespace vocabrix {

LRESULT CopyWindowText(std::string_view text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (out == nullptr || size == 0) return 0;
  // For example, with size 3 and a text of 'a' then a double-byte character, 2 bytes fit. The cut
  // drops the half character, so 1 is returned.
  const std::string_view copied = CutAtCharBoundary(text, size - 1);
  std::memcpy(out, copied.data(), copied.size());
  out[copied.size()] = '\0';
  return static_cast<LRESULT>(copied.size());
}

std::string WindowTextArgument(LPARAM text) {
  const char* in = reinterpret_cast<const char*>(text);
  return in != nullptr ? std::string(in) : std::string();
}

}  // namespace vocabrix
