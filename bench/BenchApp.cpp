#include "BenchApp.h"

#include <QGuiApplication>

namespace vocabrix::bench {

void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "vocabrix_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace vocabrix::bench
