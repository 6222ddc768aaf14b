// A parent widget for control tests: it records every window message its children send it
// through the message interface, in order, and answers each with `answer`.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <QWidget>

#include "controls/GridCtrl.h"
#include "platform/desktop/WindowMessage.h"

namespace vocabrix::test {

struct RecordedMessage {
  unsigned message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  std::string text;  // for link messages: the zero-terminated text wParam points to
};

class ParentRecorder : public QWidget, public MessageTarget {
 public:
  // Messages whose wParam is read as a text while the call lasts.
  explicit ParentRecorder(std::vector<unsigned> text_messages = {WM_CATEGORY_LINK, WM_SPEAK_LINK})
      : text_messages_(std::move(text_messages)) {}

  LRESULT WindowProc(unsigned message, WPARAM wparam, LPARAM lparam) override {
    RecordedMessage record{message, wparam, lparam, {}};
    if (wparam != 0 && std::ranges::find(text_messages_, message) != text_messages_.end()) {
      record.text = reinterpret_cast<const char*>(wparam);
    }
    if (message == WM_NOTIFY && lparam != 0) {  // the grids' notices, copied while they live
      notices.push_back(*reinterpret_cast<const NM_GRIDVIEW*>(lparam));
    }
    messages.push_back(record);
    return answer;
  }

  int Count(unsigned message) const {
    return static_cast<int>(std::ranges::count(messages, message, &RecordedMessage::message));
  }

  std::vector<RecordedMessage> messages;
  std::vector<NM_GRIDVIEW> notices;
  LRESULT answer = 0;

 private:
  std::vector<unsigned> text_messages_;
};

}  // namespace vocabrix::test
