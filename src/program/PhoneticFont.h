// The phonetic font at start-up: transcriptions are stored as bytes that only "Vocabrix Phonetic
// Plain" draws as IPA (app/Phonetic.h holds the table).
#pragma once

#include <string>

namespace vocabrix {

// Makes the phonetic font in `program_dir` (ending with '/') available to the program's drawing
// (a Qt application font; a QGuiApplication must exist). False when the file is missing or is no
// font: transcriptions are then drawn in a fallback face and show their ASCII bytes.
bool LoadPhoneticFont(const std::string& program_dir);

}  // namespace vocabrix
