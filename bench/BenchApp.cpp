/*
 * Creates one QApplication for the process on the first call, on the offscreen platform unless
 * QT_QPA_PLATFORM is already set; later calls do nothing.
 */
#include "BenchApp.h"

#include <QApplication>

namespace vocabrix::bench {

void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "vocabrix_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace vocabrix::bench
