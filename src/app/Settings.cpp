/*
 * Loads the system table's eight settings into a SystemSettings record, resetting the record first
 * so that a failure leaves the defaults.
 */
#include "app/Settings.h"

namespace vocabrix {

void LoadSettings(const DictConnection& db, SystemSettings& settings) {
  settings = SystemSettings{};
  QueryTable table;
  // Note the column order: miniskin before minitrans, unlike the record's fields.
  if (!table.Run(db,
                 "SELECT autostart, minitray, mainskin, miniskin, minitrans, minitop, "
                 "minitimeout, minifile FROM system")) {
    return;
  }
  // These pointers follow the SELECT's column order, so entry i receives column i; column 7,
  // minifile, is text and is copied separately.
  int* const numbers[] = {&settings.autostart,  &settings.minitray,  &settings.mainskin,
                          &settings.miniskin,   &settings.minitrans, &settings.minitop,
                          &settings.minitimeout};
  for (int row = 0; row < table.rows(); ++row) {
    for (int column = 0; column < 7; ++column) {
      if (table.Cell(row, column)) *numbers[column] = table.IntCell(row, column);
    }
    if (table.Cell(row, 7)) table.CopyCell(row, 7, settings.minifile);
  }
}

}  // namespace vocabrix
