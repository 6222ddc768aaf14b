// Vocabrix: the program-wide objects and the application's life.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Database.h"
#include "app/VoicePlayer.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/Format.h"
#include "program/DictApp.h"

namespace {

// Stands in for the main window until it is built: a modal dialog that returns when closed.
void RunStandInWindow(vocabrix::CDictApp& app) {
  using namespace vocabrix;
  int words = QueryInt(app.dictionary(), "SELECT COUNT(d_id) FROM dict");
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Vocabrix"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(GbkToQString(FormatText("词库共有 %d 个单词", words)), &dialog);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  dialog.resize(360, 160);
  dialog.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Program-wide objects, in their order: the program directory (a static text), the player
  // holder, then the application object; they go in the reverse order. The main window destroys
  // the player when it closes; otherwise the holder's destructor stops what still plays, waits
  // for the watcher and frees the player.
  vocabrix::CVoicePlayer voice;
  vocabrix::CDictApp app({.lock_dir = {}, .exe_path = {}, .run_main_window = RunStandInWindow});
  app.InitInstance();
  return app.ExitInstance();
}
