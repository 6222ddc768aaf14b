// vocabrix-render: draws a markup text with the markup renderer into a PNG, to look at what the
// display control would show, and prints the measured size.
//
//   vocabrix-render [--width W] [--height H] [--wrap] [--back #RRGGBB] [--body DECLARATIONS]
//                   [--dir DIR] FILE|- --out PNG
//
// The markup is read as UTF-8 (from stdin for "-") and converted to GBK. It is measured with
// the wrap width W when --wrap is given (else 0), drawn at (0, 0) into a W x H picture (by
// default the measured width and height) on a white background (or --back), and written as a
// PNG. stdout gets one line "WIDTH HEIGHT", the measured size. --body replaces the "body" style
// rule (as the display control does with its font); the phonetic font is loaded from DIR (the
// program directory, by default the executable's). Exit status 0; 1 with a message on stderr
// when the input cannot be read or converted or the PNG cannot be written; 2 on bad usage.
// A QGuiApplication must exist.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vocabrix::render {

int RunRender(const std::vector<std::string>& args, const std::string& program_dir,
              std::ostream& out, std::ostream& err);

}  // namespace vocabrix::render
