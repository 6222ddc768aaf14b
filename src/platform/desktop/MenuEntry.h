// One entry of a menu: its command number and its GBK text; command 0 is a separator. Plain
// data, so that menu tables need no display library.
#pragma once

#include <string_view>

namespace vocabrix {

struct MenuEntry {
  unsigned command = 0;   // 0: a separator
  std::string_view text;  // GBK
};

}  // namespace vocabrix
