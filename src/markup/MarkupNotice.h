// How the renderer tells its owner about the pointer: a window message sent synchronously
// through the message interface (platform/desktop/WindowMessage.h), so that the receiver runs
// before the renderer's call returns.
//
// The display control registers itself for the hover notice (WM_MARKUP_HOVER, wParam the new
// hovered link number or -2) and its parent for link notices (wParam the address of the link's
// zero-terminated msg text, valid during the call only). Targets are not owned and must
// outlive their registration.
#pragma once

#include "platform/desktop/WindowMessage.h"

namespace vocabrix {

// A target, the message it is sent and the lParam that goes with it.
struct NoticeTarget {
  MessageTarget* receiver = nullptr;
  unsigned message = 0;
  LPARAM lparam = 0;

  // Sent only when a target and a non-zero message are set.
  void Send(WPARAM wparam) const {
    if (message != 0) SendMessage(receiver, message, wparam, lparam);
  }
};

}  // namespace vocabrix
