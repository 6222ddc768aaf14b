// Modal message boxes with the program's GBK texts.
//
// ShowMessageBox converts the GBK text at the edge and shows a modal Qt message box with the
// program's caption and the icon the type asks for, centred over the window it belongs to
// (OwnerWindow.h: the main window wherever it was moved, or the dialog open over it), or at the
// centre of the screen when no window is shown (hidden to the notification area). Tests (and the
// command-line companion) replace the presenter with SetMessageBoxPresenter to record messages
// instead of showing them. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QString>

namespace vocabrix {

// Message box types, with the values of the Windows flags they stand in for.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
// Results.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

using MessageBoxPresenter =
    std::function<int(std::string_view gbk_text, const QString& caption, unsigned type)>;

// The caption of every message box (the program's title).
void SetMessageBoxCaption(const QString& caption);
const QString& MessageBoxCaption();

// Replaces how message boxes are presented; an empty function restores the Qt message box.
// Returns the previous presenter.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

int ShowMessageBox(std::string_view gbk_text, unsigned type = MB_OK);
// The same with a caption of its own (GBK) instead of the program's title.
int ShowMessageBox(std::string_view gbk_text, std::string_view gbk_caption, unsigned type);

}  // namespace vocabrix
