// Window style bits the program's controls read and change: the values their dialog templates
// have always used. A control keeps its style as a plain 32-bit value (style()); what each bit
// does is the control's business.
#pragma once

#include <cstdint>

namespace vocabrix {

using WindowStyle = std::uint32_t;

// Every window.
inline constexpr WindowStyle WS_DISABLED = 0x08000000;
inline constexpr WindowStyle WS_VSCROLL = 0x00200000;
inline constexpr WindowStyle WS_HSCROLL = 0x00100000;
inline constexpr WindowStyle WS_TABSTOP = 0x00010000;

// Extended styles: the window's edge.
inline constexpr WindowStyle WS_EX_STATICEDGE = 0x00020000;
inline constexpr WindowStyle WS_EX_CLIENTEDGE = 0x00000200;

// Static controls (labels, the display control): the type in the low five bits.
inline constexpr WindowStyle SS_LEFT = 0x0;
inline constexpr WindowStyle SS_CENTER = 0x1;
inline constexpr WindowStyle SS_RIGHT = 0x2;
inline constexpr WindowStyle SS_LEFTNOWORDWRAP = 0xC;
inline constexpr WindowStyle SS_TYPEMASK = 0x1F;
inline constexpr WindowStyle SS_NOTIFY = 0x100;
inline constexpr WindowStyle SS_CENTERIMAGE = 0x200;

// Buttons: the type in the low four bits.
inline constexpr WindowStyle BS_PUSHBUTTON = 0x0;
inline constexpr WindowStyle BS_DEFPUSHBUTTON = 0x1;
inline constexpr WindowStyle BS_CHECKBOX = 0x2;
inline constexpr WindowStyle BS_AUTOCHECKBOX = 0x3;
inline constexpr WindowStyle BS_OWNERDRAW = 0xB;
inline constexpr WindowStyle BS_TYPEMASK = 0xF;

}  // namespace vocabrix
