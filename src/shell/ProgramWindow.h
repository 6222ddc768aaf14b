// The main window as the program runs it: the word library view and the study view in it, both
// speaking a word through the program's SpeakWord (which tells the learner when the voice
// library is missing); the study view's "复习" opens the review window (review/view), which
// takes the daily number of new words last set in it, and its archive manager exports Anki
// packages (anki/AnkiExport.h) with the program directory's voice library, reading the
// dictionary through a connection of the export's own. This is the one place the views are wired
// together: no view library knows another. The program's start-up and the end-to-end tests
// build it alike.
#pragma once

#include <string>

#include "app/Database.h"
#include "settings/ProgramSettings.h"
#include "shell/MainDlg.h"

namespace vocabrix {

class CVoicePlayer;

// The options of the program's main window. The connection, the player and the settings must
// outlive it; `program_dir` ends with '/' (or is empty for the current directory), and so does
// `study_home`, the folder whose study/ holds the archives (app/StudyHome.h).
//
// The learner's settings (settings/ProgramSettings.h) reach the views here: the window starts
// with the view and at the place of the last session and keeps them; the study view reopens the
// last archive; the review opens with the daily number of new words, the hour days begin and
// the window's size last kept, and keeps them; the Anki export starts in the folder of the last
// one; the website timer follows 启动后打开网站; the menu's 设置 opens the settings page, whose
// 开机时启动 writes the autostart entry $XDG_CONFIG_HOME/autostart/<app id>.desktop for the
// program at `program`.
CMainDlg::Options ProgramWindowOptions(const DictConnection& db, CVoicePlayer& player,
                                       const std::string& program_dir,
                                       const std::string& study_home,
                                       settings::ProgramSettings& settings,
                                       const std::string& program);

}  // namespace vocabrix
