// The window a message box or a dialog opened now belongs to, so that it opens centred over
// that window, on its screen, wherever the learner moved it: the dialog running modally, else
// the active window, else the program's only window on the screen. A window that is hidden (to
// the notification area) or minimised owns nothing: the box then opens at the centre of the
// screen, as the learner, who just chose from the notification area's menu, has no window to
// look at. User-interface thread only.
#pragma once

class QWidget;

namespace vocabrix {

// The owner's top-level window, or nullptr when none is shown.
QWidget* OwnerWindow();

}  // namespace vocabrix
