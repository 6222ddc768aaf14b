// The program's window messages and the one interface they travel through.
//
// A window that answers messages (a control, a view, the main window) derives from
// MessageTarget and handles them in WindowProc. SendMessage delivers a message synchronously,
// as the Windows call of that name does: the target's handler has run when it returns, and its
// result is the call's result. Nothing is queued, so a test can count what a window received.
// Message numbers keep the values the program's windows have always used. User-interface
// thread only; targets are never owned by a sender.
//
// Qt's own events still serve where Qt has the concept (paint, mouse, keys, timers, focus); a
// widget that is also a MessageTarget finds its parent's target with TargetOf(parentWidget()).
#pragma once

#include <cstdint>

namespace vocabrix {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Standard messages the program's controls answer.
inline constexpr unsigned WM_ENABLE = 0x000A;
inline constexpr unsigned WM_SETTEXT = 0x000C;  // lParam: const char* (GBK, zero-terminated)
inline constexpr unsigned WM_GETTEXT = 0x000D;  // wParam: buffer size, lParam: char* buffer
inline constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
inline constexpr unsigned WM_SYSCOLORCHANGE = 0x0015;
inline constexpr unsigned WM_SETFONT = 0x0030;  // wParam: HFONT, lParam: redraw
inline constexpr unsigned WM_GETFONT = 0x0031;
inline constexpr unsigned WM_NOTIFY = 0x004E;   // wParam: the control's id, lParam: NMHDR*
inline constexpr unsigned WM_COMMAND = 0x0111;  // wParam: command id (a menu item, a button)
inline constexpr unsigned WM_TIMER = 0x0113;    // wParam: timer id
inline constexpr unsigned BM_GETCHECK = 0x00F0;
inline constexpr unsigned BM_SETCHECK = 0x00F1;
inline constexpr unsigned BM_SETSTYLE = 0x00F4;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_USER = 0x0400;

// The header of a control's notification (WM_NOTIFY); controls extend it with their own fields.
struct NMHDR {
  const void* hwndFrom = nullptr;  // the control that sends it
  unsigned idFrom = 0;
  int code = 0;
};
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;

// Button check states.
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;

// The program's own messages.
inline constexpr unsigned WM_MARKUP_HOVER = 0x8064;    // to a display control: hover changed
inline constexpr unsigned WM_CATEGORY_LINK = 0x8100;   // category menu link; wParam: msg text
inline constexpr unsigned WM_SPEAK_LINK = 0x8101;      // speaker link; wParam: msg text
inline constexpr unsigned WM_SEARCH_CHANGED = 0x13A0;  // WM_USER + 4000: search text changed
inline constexpr unsigned WM_TRAYNOTIFY = 1224;        // tray icon: lParam the mouse message

class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // Answers one message; 0 for a message the window does not handle.
  virtual LRESULT WindowProc(unsigned message, WPARAM wparam, LPARAM lparam) = 0;
};

// Delivers the message to `target` at once and returns its answer; 0 without a target.
inline LRESULT SendMessage(MessageTarget* target, unsigned message, WPARAM wparam = 0,
                           LPARAM lparam = 0) {
  return target != nullptr ? target->WindowProc(message, wparam, lparam) : 0;
}

// The message target behind an object (a QWidget, say), or nullptr when it is none.
template <class T>
MessageTarget* TargetOf(T* object) {
  return dynamic_cast<MessageTarget*>(object);
}

}  // namespace vocabrix
