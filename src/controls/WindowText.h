// The window-text messages as the controls answer them: the text is a GBK byte string kept by
// the control; WM_GETTEXT copies it into the caller's buffer.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/WindowMessage.h"

namespace vocabrix {

// WM_GETTEXT: copies at most size - 1 bytes of `text` into `buffer` (lParam), never splitting
// a double-byte character, then a NUL. Returns the bytes copied without the NUL; 0 (and nothing
// written) for a null buffer or a size of 0.
LRESULT CopyWindowText(std::string_view text, WPARAM size, LPARAM buffer);

// WM_SETTEXT's lParam as a text: the zero-terminated GBK string it points to, empty for null.
std::string WindowTextArgument(LPARAM text);

}  // namespace vocabrix
