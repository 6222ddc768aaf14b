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
#include "shell/MainDlg.h"

namespace vocabrix {

class CVoicePlayer;

// The options of the program's main window. The connection and the player must outlive it;
// `program_dir` ends with '/' (or is empty for the current directory), and so does `study_home`,
// the folder whose study/ holds the archives (app/StudyHome.h).
CMainDlg::Options ProgramWindowOptions(const DictConnection& db, CVoicePlayer& player,
                                       const std::string& program_dir,
                                       const std::string& study_home);

}  // namespace vocabrix
