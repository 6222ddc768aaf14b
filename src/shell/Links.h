// The shell's two links: the product website and the feedback mail.
//
// Both go through a UrlOpener, which hands an address to the desktop (a browser, a mail
// program) and says whether that worked, at once or later from the event loop: finding out may
// mean asking another program, which the window never waits for. The program passes
// DesktopUrlOpener(); tests pass one that records, so that no test opens a browser or a mail
// program. User-interface thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vocabrix {

// Learns whether the desktop took an address.
using OpenResult = std::function<void(bool opened)>;
// Opens an address (UTF-8; spaces and other characters an address may not hold are encoded by
// the opener) and tells `result` (when given) whether the desktop took it.
using UrlOpener = std::function<void(const std::string& address, const OpenResult& result)>;

// The desktop's handler for the address (QDesktopServices), with the markup's fallback for web
// pages and files (the default HTML program started with the address as its one argument). A
// mailto: address goes to the desktop only when it names a mail program for mailto: (xdg-mime;
// xdg-open would start, and so count as opened, even where there is none); when it names none,
// the result is false. Where the desktop cannot be asked, the address goes to it as any other.
UrlOpener DesktopUrlOpener();

// Opens the product website (ShellSettings.h) under `program_dir`; the result is ignored, as a
// website that cannot be opened shows nothing.
void OpenWebsite(const UrlOpener& opener, std::string_view program_dir);

inline constexpr std::string_view kFeedbackSubject = "Vocabrix1.2 Feedback and Suggestion";

// The feedback mail: "mailto:ADDRESS?subject=SUBJECT"; when it cannot be started, the message
// "啊? 发不了邮件, 直接发我信箱吧 [ADDRESS]" with the caption "错误提示" (shown once the opener
// knows).
void SendFeedbackMail(const UrlOpener& opener);

}  // namespace vocabrix
