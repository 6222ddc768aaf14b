// The program's menus by resource id: menu 130 holds the tray icon's pop-up (0) and the study
// list's pop-up (1). Entries carry the command numbers the windows answer and GBK texts.
#pragma once

#include <span>

#include "platform/desktop/MenuEntry.h"

namespace vocabrix {

inline constexpr int IDR_MENUS = 130;

// Commands of the tray pop-up.
inline constexpr unsigned ID_TRAY_EXIT = 32771;
inline constexpr unsigned ID_TRAY_WEBSITE = 32785;
inline constexpr unsigned ID_TRAY_ABOUT = 32786;
inline constexpr unsigned ID_TRAY_VOICE_DOWNLOAD = 32792;
inline constexpr unsigned ID_TRAY_FEEDBACK = 32793;
inline constexpr unsigned ID_TRAY_SETTINGS = 32794;
// Commands of the study list's pop-up.
inline constexpr unsigned ID_STUDY_SPEAK = 32772;
inline constexpr unsigned ID_STUDY_MARK_HARD = 32773;
inline constexpr unsigned ID_STUDY_HARD_ONLY = 32779;
inline constexpr unsigned ID_STUDY_MARK_LEARNED = 32781;

// Pop-up `index` of menu `id`; empty when there is none.
std::span<const MenuEntry> LoadMenuPopup(int id, int index);

}  // namespace vocabrix
