/*
 * Runs the render command. It parses the arguments, reads markup from a file or standard input,
 * and converts the markup and any body style to GBK. It measures the markup with MarkupRenderer on
 * a 1x1 scratch buffer, then draws it onto a canvas of the given or measured size and saves a PNG.
 * Measuring comes first because the canvas size may depend on it. Exit codes are 2 for bad usage,
 * 1 for unreadable input, an unwritable output or characters GBK lacks, and 0 otherwise.
 */
#include "RenderCommand.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <QFile>
#include <QImage>

#include "markup/LayoutLimits.h"
#include "markup/MarkupRenderer.h"
#include "platform/raster/Gdi.h"
#include "platform/text/Gbk.h"
#include "program/PhoneticFont.h"

namespace vocabrix::render {
namespace {

constexpr const char* kUsage =
    "usage: vocabrix-render [--width W] [--height H] [--wrap] [--back #RRGGBB] "
    "[--body DECLARATIONS] [--dir DIR] FILE|- --out PNG\n";

struct Options {
  std::optional<int> width;
  std::optional<int> height;
  bool wrap = false;
  COLORREF back = RGB(255, 255, 255);
  std::optional<std::string> body;  // UTF-8
  std::string dir;
  std::string input;
  std::string output;
};

// A picture size: 1 to kMaxExtent.
std::optional<int> ReadSize(const std::string& text) {
  // from_chars must consume the whole text: "12px" and "" fail, as do 0 and values above
  // kMaxExtent.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxExtent) {
    return std::nullopt;
  }
  return value;
}

std::optional<COLORREF> ReadColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  // Exactly "#" followed by six hex digits is accepted. Example: "#FF8000" gives RGB(255, 128, 0).
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
  if (error != std::errc() || end != text.data() + 7) return std::nullopt;
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// nullopt on bad usage.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool have_input = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // has_value is checked before ++i, so an option at the end of args is bad usage instead of a
    // read past the end.
    const bool has_value = i + 1 < args.size();
    if (arg == "--wrap") {
      options.wrap = true;
    } else if (arg == "--width" || arg == "--height") {
      if (!has_value) return std::nullopt;
      const std::optional<int> size = ReadSize(args[++i]);
      if (!size) return std::nullopt;
      (arg == "--width" ? options.width : options.height) = size;
    } else if (arg == "--back") {
      if (!has_value) return std::nullopt;
      const std::optional<COLORREF> color = ReadColor(args[++i]);
      if (!color) return std::nullopt;
      options.back = *color;
    } else if (arg == "--body" || arg == "--dir" || arg == "--out") {
      if (!has_value) return std::nullopt;
      const std::string& value = args[++i];
      if (arg == "--body") options.body = value;
      if (arg == "--dir") options.dir = value;
      if (arg == "--out") options.output = value;
    } else if ((arg.empty() || arg[0] != '-' || arg == "-") && !have_input) {
      options.input = arg;
      have_input = true;
    } else {
      return std::nullopt;
    }
  }
  // --out is required, and --wrap needs --width, because the width doubles as the wrap width.
  if (!have_input || options.output.empty() || (options.wrap && !options.width)) {
    return std::nullopt;
  }
  return options;
}

std::optional<std::string> ReadInput(const std::string& name) {
  if (name == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // bad() checks the read itself; an empty file gives an empty string, not a failure.
  if (file.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace

int RunRender(const std::vector<std::string>& args, const std::string& program_dir,
              std::ostream& out, std::ostream& err) {
  const std::optional<Options> options = ParseOptions(args);
  if (!options) {
    err << kUsage;
    return 2;
  }
  const std::optional<std::string> input = ReadInput(options->input);
  if (!input) {
    err << "vocabrix-render: cannot read " << options->input << "\n";
    return 1;
  }
  std::size_t dropped = 0;
  // dropped adds up over both conversions, so a character lost in either the markup or the body
  // style fails the run instead of rendering altered text.
  const std::string markup = Utf8ToGbk(*input, &dropped);
  std::string body;
  if (options->body) body = Utf8ToGbk(*options->body, &dropped);
  if (dropped != 0) {
    err << "vocabrix-render: the markup holds characters that GBK cannot write\n";
    return 1;
  }
  std::string dir = options->dir.empty() ? program_dir : options->dir;
  // The folder is passed on ending in '/'; an empty dir stays empty.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  LoadPhoneticFont(dir);  // without it transcriptions show their stored bytes

  MarkupRenderer renderer;
  if (options->body) renderer.SetStyleRule("body", body);
  // 0 turns wrapping off; with --wrap the width option sets both the wrap width and the picture
  // width.
  renderer.SetWrapWidth(options->wrap ? *options->width : 0);
  SIZE measured;
  {
    const BackBuffer scratch(1, 1);
    measured = renderer.Measure(scratch.dc(), markup);
  }
  // The measured size is clamped into 1..kMaxExtent, so empty markup still gives a 1x1 picture; an
  // explicit size was already checked by ReadSize.
  const int width = options->width.value_or(std::clamp(measured.cx, 1, kMaxExtent));
  const int height = options->height.value_or(std::clamp(measured.cy, 1, kMaxExtent));
  const BackBuffer canvas(width, height);
  const RECT all{0, 0, width, height};
  // The background is filled before Draw, so whatever the markup leaves blank shows the --back
  // colour.
  FillRect(canvas.dc(), &all, GdiOwner<HBRUSH>(CreateSolidBrush(options->back)));
  renderer.Draw(canvas.dc(), all);
  // The output path is turned into a QString with QFile::decodeName, the conversion Qt uses for
  // local file names.
  if (!canvas.Image().save(QFile::decodeName(QByteArray::fromStdString(options->output)), "PNG")) {
    err << "vocabrix-render: cannot write " << options->output << "\n";
    return 1;
  }
  // The printed size is the measured one, even when --width or --height set the picture's size.
  out << measured.cx << ' ' << measured.cy << '\n';
  return 0;
}

}  // namespace vocabrix::render
