// How the renderer tells its owner about the pointer: a receiver of window-style notices
// (message number, wParam, lParam), delivered synchronously, as SendMessage delivers them, so
// that the receiver runs before the renderer's call returns.
//
// The display control registers itself for the hover notice (WM_MARKUP_HOVER, wParam the new
// hovered link number or -2) and its parent for link notices (wParam the address of the link's
// zero-terminated msg text, valid during the call only). Receivers are not owned and must
// outlive their registration.
#pragma once

#include <cstdint>

namespace vocabrix {

inline constexpr unsigned WM_MARKUP_HOVER = 0x8064;

class NoticeReceiver {
 public:
  virtual ~NoticeReceiver() = default;
  virtual std::intptr_t OnNotice(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
};

// A receiver, the message it is sent and the lParam that goes with it.
struct NoticeTarget {
  NoticeReceiver* receiver = nullptr;
  unsigned message = 0;
  std::intptr_t lparam = 0;

  // Sent only when a receiver and a non-zero message are set.
  void Send(std::uintptr_t wparam) const {
    if (receiver != nullptr && message != 0) receiver->OnNotice(message, wparam, lparam);
  }
};

}  // namespace vocabrix
