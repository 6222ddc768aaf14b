/*
 * Keeps the two pop-ups as constant arrays and hands them out as spans by menu id and index. The
 * arrays are static, so the spans stay valid for the whole program.
 */
#include "resources/Menus.h"

#include <array>

namespace vocabrix {
namespace {

constexpr std::array kTrayPopup = {
    MenuEntry{ID_TRAY_WEBSITE, "Vocabrix之家网站"},
    MenuEntry{},
    MenuEntry{ID_TRAY_VOICE_DOWNLOAD, "下载朗读语音库"},
    MenuEntry{},
    MenuEntry{ID_TRAY_FEEDBACK, "邮件反馈或建议"},
    MenuEntry{},
    MenuEntry{ID_TRAY_SETTINGS, "设置"},
    MenuEntry{},
    MenuEntry{ID_TRAY_ABOUT, "关于"},
    MenuEntry{},
    MenuEntry{ID_TRAY_EXIT, "退出"},
};

constexpr std::array kStudyPopup = {
    MenuEntry{ID_STUDY_SPEAK, "朗读单词"},
    MenuEntry{},
    MenuEntry{ID_STUDY_MARK_LEARNED, "标记为【已学习】"},
    MenuEntry{ID_STUDY_MARK_HARD, "标记为【困难单词】"},
    MenuEntry{},
    MenuEntry{ID_STUDY_HARD_ONLY, "只显示难记单词"},
};

}  // namespace

std::span<const MenuEntry> LoadMenuPopup(int id, int index) {
  // An unknown menu id or index gives an empty span, never an error.
  if (id != IDR_MENUS) return {};
  if (index == 0) return kTrayPopup;
  if (index == 1) return kStudyPopup;
  return {};
}

}  // namespace vocabrix
