// The settings row of the dictionary database, read once at start-up.
//
// The record only carries the values; nothing in the program depends on them. Every field is 0
// (minifile empty) by default and after any failure.
#pragma once

#include "app/Database.h"

namespace vocabrix {

struct SystemSettings {
  int autostart = 0;
  int minitray = 0;
  int mainskin = 0;
  int minitrans = 0;
  int miniskin = 0;
  int minitop = 0;
  int minitimeout = 0;
  char minifile[256] = {};  // GBK, at most 255 bytes
};

// Clears `settings`, then fills it from table `system`: row by row, every non-null cell replaces
// its field, so with several rows the last row wins field by field. Never fails.
void LoadSettings(const DictConnection& db, SystemSettings& settings);

}  // namespace vocabrix
