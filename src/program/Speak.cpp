/*
 * Speaks a word through the lookup and, only when it reports a missing voice file, shows the
 * learner's message before returning the outcome.
 */
#include "program/Speak.h"

#include "platform/desktop/MessageBox.h"

namespace vocabrix {

SpeakOutcome SpeakWord(CVoicePlayer& player, const DictConnection& db,
                       const std::string& program_dir, int word_id) {
  SpeakOutcome outcome = SpeakWordOutcome(player, db, program_dir, word_id);
  if (outcome == SpeakOutcome::kNoVoiceFile) ShowMessageBox(kNoVoiceLibraryText, MB_OK);
  return outcome;
}

}  // namespace vocabrix
