// vocabrix-render: options, failures with their exit status, and the picture it writes, in
// process and once as the program itself.
#include "RenderCommand.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <sstream>

#include "TestSupport.h"

namespace vocabrix {
namespace {

using test::TempDir;

// Holds the exit status and all that the tool wrote to its two output streams.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in process with string streams in place of standard output and error, so a test
// can check the text as well as the status.
Result Render(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = render::RunRender(args, "", out, err);
  return {status, out.str(), err.str()};
}

// Standard output carries the measured width and height, and the picture has that size by default.
// With --width and --height the printed size stays the measured one, while the picture takes the
// requested size. The space beyond the text is filled with the --back colour, as the corner pixel
// at 199, 49 shows.
TEST(RenderTool, DrawsTheMarkupAndPrintsTheMeasuredSize) {
  TempDir dir;
  test::WriteFileBytes(dir.File("menu.txt"),
                       QStringLiteral("<font color=red>词汇</font><br>ab").toUtf8().toStdString());
  const std::string png = dir.File("menu.png");
  const Result plain = Render({dir.File("menu.txt"), "--out", png});
  ASSERT_EQ(plain.status, 0) << plain.err;
  int width = 0, height = 0;
  std::istringstream(plain.out) >> width >> height;
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), width);
  EXPECT_EQ(image.height(), height);
  EXPECT_GT(height, 20);  // two lines

  const Result sized = Render({"--width", "200", "--height", "50", "--back", "#102030",
                               dir.File("menu.txt"), "--out", png});
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(sized.out, plain.out);  // the measured size, not the picture's
  image.load(QString::fromStdString(png));
  EXPECT_EQ(image.size(), QSize(200, 50));
  EXPECT_EQ(image.pixel(199, 49), qRgb(0x10, 0x20, 0x30));

  test::WriteFileBytes(dir.File("long.txt"), "one two three four five six seven eight");
  // With --wrap and a width of 60 the eight words break over several lines, so the measured width
  // stays within 61 and the height grows past 60.
  const Result wrapped = Render({"--width", "60", "--wrap", dir.File("long.txt"), "--out", png});
  ASSERT_EQ(wrapped.status, 0) << wrapped.err;
  std::istringstream(wrapped.out) >> width >> height;
  EXPECT_LE(width, 61);
  EXPECT_GT(height, 60);
}

TEST(RenderTool, FailuresAndBadUsage) {
  TempDir dir;
  test::WriteFileBytes(dir.File("in.txt"), "x");
  test::WriteFileBytes(dir.File("emoji.txt"), "\xF0\x9F\x98\x80");
  const std::string png = dir.File("out.png");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // Bad usage exits with 2, and failing to read, decode or write exits with 1. Every failure
  // writes to the error stream and leaves standard output empty. The emoji file is valid UTF-8 but
  // not GBK.
  const Case cases[] = {
      {"no output", {dir.File("in.txt")}, 2},
      {"no input", {"--out", png}, 2},
      {"two inputs", {dir.File("in.txt"), dir.File("in.txt"), "--out", png}, 2},
      {"unknown option", {"--size", "3", dir.File("in.txt"), "--out", png}, 2},
      {"wrap without a width", {"--wrap", dir.File("in.txt"), "--out", png}, 2},
      {"width not a number", {"--width", "12x", dir.File("in.txt"), "--out", png}, 2},
      {"width too large", {"--width", "40000", dir.File("in.txt"), "--out", png}, 2},
      {"colour without #", {"--back", "102030", dir.File("in.txt"), "--out", png}, 2},
      {"missing input", {dir.File("none.txt"), "--out", png}, 1},
      {"not GBK", {dir.File("emoji.txt"), "--out", png}, 1},
      {"output cannot be written", {dir.File("in.txt"), "--out", dir.File("no/such/dir.png")}, 1},
  };
  for (const Case& c : cases) {
    const Result result = Render(c.args);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_FALSE(result.err.empty()) << c.name;
    EXPECT_TRUE(result.out.empty()) << c.name;
  }
}

TEST(RenderTool, RunsAsAProgramReadingStandardInput) {
  TempDir dir;
  const QString png = QString::fromStdString(dir.File("stdin.png"));
  QProcess process;
  // Giving "-" as the input makes the program read its markup from standard input. Closing the
  // write channel ends that input, and the printed size must match the picture written.
  process.start(QStringLiteral(VOCABRIX_RENDER_EXE),
                {QStringLiteral("-"), QStringLiteral("--out"), png});
  ASSERT_TRUE(process.waitForStarted());
  process.write("<b>abandon</b>");
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QString size = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  const QImage image(png);
  EXPECT_EQ(size, QStringLiteral("%1 %2").arg(image.width()).arg(image.height()));
}

}  // namespace
}  // namespace vocabrix
