// vocabrix-render: see RenderCommand.h.
#include <iostream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "RenderCommand.h"
#include "app/ProgramDir.h"

int main(int argc, char** argv) {
  // Nothing is shown: the offscreen platform serves without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::vector<std::string> args(argv + 1, argv + argc);
  QGuiApplication app(argc, argv);
  const std::string dir = vocabrix::ProgramDirFromPath(vocabrix::ExecutablePath());
  return vocabrix::render::RunRender(args, dir, std::cout, std::cerr);
}
