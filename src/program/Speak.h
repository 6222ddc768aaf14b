// The program's request to speak a word: the lookup of app/SpeakWord.h, and the learner's
// message when the voice library is not installed (shown on every such request, before any
// database access). Everything else that keeps a word from playing is silent. User-interface
// thread only.
#pragma once

#include <string>

#include "app/Database.h"
#include "app/SpeakWord.h"
#include "app/VoicePlayer.h"

namespace vocabrix {

SpeakOutcome SpeakWord(CVoicePlayer& player, const DictConnection& db,
                       const std::string& program_dir, int word_id);

}  // namespace vocabrix
