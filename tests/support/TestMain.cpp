// The tests' entry point: one QApplication (on the offscreen platform unless told otherwise)
// for the widget tests, then every test, with a settings folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test reads or writes the learner's own settings: $XDG_CONFIG_HOME is a fresh folder, which
  // a test may fill or point elsewhere.
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
