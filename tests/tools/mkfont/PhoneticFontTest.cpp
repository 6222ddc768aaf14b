// Builds the phonetic font from DejaVu Sans with the real tool and looks at what it draws.
#include <gtest/gtest.h>

#include <cmath>

#include <QFontDatabase>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QStringList>

#include "TestSupport.h"
#include "app/Phonetic.h"
#include "program/PhoneticFont.h"

namespace vocabrix {
namespace {

class PhoneticFontTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test reads the same generated font. First the
  // PHONETIC_TABLE program's standard output is captured as table.txt. Then the font script is run
  // with the DejaVu Sans file, that table and the output path, in that order.
  static void SetUpTestSuite() {
    // Allocated on the heap because it is static and must outlive each test; TearDownTestSuite
    // deletes it, which removes the generated files with it.
    dir_ = new test::TempDir("mkfont");
    QProcess table;
    table.setStandardOutputFile(QString::fromStdString(dir_->File("table.txt")));
    table.start(QStringLiteral(PHONETIC_TABLE), {});
    // waitForFinished returns false if the program fails to start or does not end within Qt's
    // default 30 seconds.
    ASSERT_TRUE(table.waitForFinished());
    QProcess mkfont;
    mkfont.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(MKFONT_SCRIPT), QStringLiteral(DEJAVU_SANS),
                  QString::fromStdString(dir_->File("table.txt")),
                  QString::fromStdString(dir_->File(kPhoneticFontFile))});
    // Building the font is given two minutes (120000 ms).
    ASSERT_TRUE(mkfont.waitForFinished(120000));
    // On a non-zero exit the script's stderr is attached to the failure message.
    ASSERT_EQ(mkfont.exitCode(), 0) << mkfont.readAllStandardError().toStdString();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Maps one character to its glyph index and returns that glyph's path. Index 0 is the font's
  // missing-glyph slot, so a zero means the character is absent. value(0) yields 0 on an empty
  // list instead of reading past it.
  static QPainterPath Outline(const QRawFont& font, QChar c) {
    QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
    EXPECT_EQ(glyphs.size(), 1);
    EXPECT_NE(glyphs.value(0), 0u)
        << "no glyph for U+" << std::hex << static_cast<unsigned>(c.unicode());
    return font.pathForGlyph(glyphs.value(0));
  }

  // The same outline up to the rasteriser's rounding (a hinted and an unhinted font are loaded).
  static bool SameOutline(const QPainterPath& a, const QPainterPath& b) {
    // An empty path never matches, so two missing glyphs cannot pass as the same outline.
    if (a.elementCount() != b.elementCount() || a.isEmpty()) return false;
    for (int i = 0; i < a.elementCount(); ++i) {
      QPainterPath::Element e = a.elementAt(i), f = b.elementAt(i);
      // Each point must agree in element type and lie within 0.1 units in x and y at the 40-pixel
      // size used below.
      if (e.type != f.type || std::abs(e.x - f.x) > 0.1 || std::abs(e.y - f.y) > 0.1) return false;
    }
    return true;
  }

  static test::TempDir* dir_;
};
test::TempDir* PhoneticFontTest::dir_ = nullptr;

TEST_F(PhoneticFontTest, EveryTableByteIsDrawnAsItsIpaSymbol) {
  const QString path = QString::fromStdString(dir_->File(kPhoneticFontFile));
  // Both fonts are loaded unhinted at the same size so their glyph paths can be compared point by
  // point.
  QRawFont font(path, 40, QFont::PreferNoHinting);
  QRawFont dejavu(QStringLiteral(DEJAVU_SANS), 40, QFont::PreferNoHinting);
  ASSERT_TRUE(font.isValid());
  ASSERT_TRUE(dejavu.isValid());
  for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
    const QPainterPath ipa = Outline(dejavu, QChar(symbol.ipa));
    // The table byte, read as a Latin-1 character, must draw the IPA glyph; the next check
    // requires the IPA code point itself to draw the same glyph.
    EXPECT_TRUE(SameOutline(Outline(font, QChar::fromLatin1(symbol.byte)), ipa)) << symbol.byte;
    EXPECT_TRUE(SameOutline(Outline(font, QChar(symbol.ipa)), ipa)) << symbol.byte;
  }
  // Letters, digits and punctuation stay themselves; uppercase letters outside the table too.
  for (char c : std::string("abz019'.:,()[]-B")) {
    EXPECT_TRUE(
        SameOutline(Outline(font, QChar::fromLatin1(c)), Outline(dejavu, QChar::fromLatin1(c))))
        << c;
  }
  // Nothing else is kept.
  EXPECT_FALSE(font.supportsCharacter(QChar(u'\u4E00')));
  // A CJK ideograph and an accented Latin letter both count as absent characters the generated
  // font must lack.
  EXPECT_FALSE(font.supportsCharacter(QChar(u'\u00E9')));
}

TEST_F(PhoneticFontTest, TheRenamedFontKeepsTheCopyrightAndIsSmall) {
  const std::string bytes = test::ReadFileBytes(dir_->File(kPhoneticFontFile));
  // Fewer than 40000 bytes on disk.
  EXPECT_LT(bytes.size(), 40000u);
  QRawFont font(QString::fromStdString(dir_->File(kPhoneticFontFile)), 12);
  EXPECT_EQ(font.familyName(), QString::fromLatin1(kPhoneticFontFace));
  EXPECT_EQ(font.styleName(), QStringLiteral("Regular"));
  // Name entries are UTF-16BE in the name table.
  const QByteArray names = font.fontTable("name");
  // Builds a UTF-16BE needle by putting a zero byte before each ASCII byte, so "Co" becomes 00 43
  // 00 6F. This only holds for ASCII input.
  auto has = [&](const char* ascii) {
    QByteArray utf16;
    for (const char* p = ascii; *p; ++p) utf16.append('\0').append(*p);
    return names.contains(utf16);
  };
  EXPECT_TRUE(has("Copyright (c) 2003 by Bitstream"));
  EXPECT_TRUE(has("Modified from DejaVu Sans"));
  // The source font's full name must not survive the renaming.
  EXPECT_FALSE(has("DejaVu Sans Book"));
}

TEST_F(PhoneticFontTest, TheProgramLoadsTheFontFromItsDirectory) {
  // LoadPhoneticFont takes a directory prefix ending in '/'. A directory without the font fails;
  // the suite's directory succeeds and registers the family with QFontDatabase.
  EXPECT_FALSE(LoadPhoneticFont(dir_->File("nowhere/")));
  EXPECT_TRUE(LoadPhoneticFont(dir_->path() + "/"));
  EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(kPhoneticFontFace)));
}

}  // namespace
}  // namespace vocabrix
