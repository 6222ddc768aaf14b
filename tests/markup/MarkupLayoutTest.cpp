// Layout and drawing of text, breaks, tabs, rules, resource strings and images: rectangles from
// the hot areas and the line records, pixels from the canvas.
#include <gtest/gtest.h>

#include <QImage>

#include "MarkupCanvas.h"
#include "drawing/EffectPainter.h"
#include "markup/LayoutLimits.h"
#include "platform/raster/GdiResource.h"
#include "resources/StringTable.h"

namespace vocabrix {
namespace {

using LayoutTest = test::MarkupCanvas;

TEST_F(LayoutTest, WrappingCutsAtBreakBytesAndBetweenCharacters) {
  renderer_.SetWrapWidth(Width("well-kn"));
  MeasureAndDraw("<a>well-known</a> <a>hello world</a>", Width("well-kn"));
  const int h = LineHeight();
  const std::vector<RECT> hyphen = Areas(0);
  ASSERT_EQ(hyphen.size(), 2u);
  EXPECT_EQ(hyphen[0].right - hyphen[0].left, Width("well-"));  // the hyphen stays
  EXPECT_EQ(hyphen[1].left, 0);
  EXPECT_EQ(hyphen[1].top, h);
  const std::vector<RECT> space = Areas(1);  // "known " is on line 2: "hello" does not fit
  ASSERT_EQ(space.size(), 2u);
  EXPECT_EQ(space[0].left, 0);
  EXPECT_EQ(space[0].right, Width("hello"));  // the space at the cut is dropped
  EXPECT_EQ(space[1].right, Width("world"));

  renderer_.SetWrapWidth(Width("词汇") + 1);
  MeasureAndDraw("<a>词汇分类</a>", Width("词汇") + 1);
  const std::vector<RECT> chinese = Areas(0);  // between characters, never inside one
  ASSERT_EQ(chinese.size(), 2u);
  EXPECT_EQ(chinese[0].right - chinese[0].left, Width("词汇"));
  EXPECT_EQ(chinese[1].right - chinese[1].left, Width("分类"));
}

TEST_F(LayoutTest, AWordLongerThanTheLine) {
  renderer_.SetWrapWidth(Width("abc"));
  MeasureAndDraw("<a>abcdefgh</a>", Width("abc"));  // cut at the start of a line
  const std::vector<RECT> areas = Areas(0);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].right - areas[0].left, Width("abc"));
  EXPECT_EQ(areas[2].right - areas[2].left, Width("gh"));

  MeasureAndDraw("x <a>abcdefgh</a>", Width("abc"));  // moved to the next line first
  const std::vector<RECT> moved = Areas(0);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0].left, 0);
  EXPECT_EQ(moved[0].top, LineHeight());

  renderer_.SetWrapWidth(0);
  EXPECT_EQ(Measure("abcdefgh abcdefgh").cy, LineHeight() + 1);  // never wrapped
}

TEST_F(LayoutTest, OnlyWrappedLinesAreJustified) {
  const int width = Width("aa bb cc") + 9;
  renderer_.SetWrapWidth(width);
  MeasureAndDraw("<justify><a>aa bb cc dd ee ff gg hh ii jj</a><br><a>kk ll</a></justify>", width);
  const std::vector<RECT> wrapped = Areas(0);
  ASSERT_EQ(wrapped.size(), 4u);
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(wrapped[line].left, 0) << line;
    EXPECT_EQ(wrapped[line].right, width) << line;  // filled exactly
  }
  EXPECT_EQ(wrapped[3].right, Width("jj"));  // ended by the break tag
  EXPECT_EQ(Areas(1).at(0).right, Width("kk ll"));
  EXPECT_TRUE(renderer_.lines()[0].justify);
  EXPECT_FALSE(renderer_.lines()[3].justify);
}

// Regression (found by the fuzz target): a justified line wider than the rectangle it is drawn
// in gave its spaces negative widths, so its pieces were drawn backwards, with hot areas whose
// right edge lay left of their left edge.
TEST_F(LayoutTest, AnOverfullJustifiedLineIsNotDrawnBackwards) {
  // The tabs carry the line far past the wrap width; the next run wraps, so the line is
  // justified with 160 - Width("a b") pixels too many.
  const int width = Width("a b");
  renderer_.SetWrapWidth(width);
  MeasureAndDraw("<justify><a>a b</a><t=5>c d</justify>", width);
  ASSERT_TRUE(renderer_.lines()[0].justify);
  const RECT piece = Areas(0).at(0);
  EXPECT_EQ(piece.right - piece.left, width);  // drawn as it is
}

TEST_F(LayoutTest, AlignmentAndSpacesDrawnAsWritten) {
  const int width = 300;
  MeasureAndDraw("<center><a>ab</a></center><br><right><a>ab</a></right><br><a>n.   </a><a>x</a>",
                 width);
  EXPECT_EQ(Areas(0).at(0).left, (width - Width("ab")) / 2);
  EXPECT_EQ(Areas(1).at(0).right, width);
  EXPECT_EQ(Areas(3).at(0).left, Width("n.   "));  // runs of spaces keep their width
}

TEST_F(LayoutTest, RulePercentagesInMeasuringAndDrawing) {
  const SIZE size = Measure("aaaaaaaaaa<br><hr width=50%>bbbbbbbb");
  EXPECT_EQ(size.cx, Width("bbbbbbbb") + 1 + Width("aaaaaaaaaa") / 2 + 1);

  Measure("<hr width=50% color=red>");
  Draw(RECT{0, 0, 400, 50});
  EXPECT_EQ(renderer_.lines()[0].height, 9);  // thickness 1 + 8
  EXPECT_EQ(Pixel(0, 4), RGB(255, 0, 0));     // the middle of the 9-pixel line
  EXPECT_EQ(Pixel(199, 4), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(200, 4), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(100, 3), RGB(255, 255, 255));

  Measure("<hr width=30 size=3>");
  Draw(RECT{0, 0, 400, 50});
  EXPECT_EQ(renderer_.lines()[0].height, 11);
  EXPECT_EQ(Pixel(15, 4), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(15, 6), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(40, 5), RGB(255, 255, 255));
}

TEST_F(LayoutTest, TabStops) {
  QImage picture(10, 8, QImage::Format_RGB32);
  picture.fill(Qt::black);
  HBITMAP block = CreateBitmapFromImage(picture);
  renderer_.RegisterBitmap(1, block);
  MeasureAndDraw(
      "<bmp handle=1 width=40 height=8><t><a>x</a><br>"
      "<bmp handle=1 width=40 height=8><t=2><a>x</a><br>"
      "<t><a>x</a>",
      400);
  EXPECT_EQ(Areas(0).at(0).left, 64);
  EXPECT_EQ(Areas(1).at(0).left, 96);
  EXPECT_EQ(Areas(2).at(0).left, 32);  // at a stop already: one whole tab
  renderer_.RegisterBitmap(1, nullptr);
  DeleteObject(block);
}

TEST_F(LayoutTest, ImageSizesWithAndWithoutTheShadowBox) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  HBITMAP bitmap = CreateBitmapFromImage(picture);
  renderer_.RegisterBitmap(7, bitmap);
  struct Case {
    const char* name;
    std::string_view markup;
    int width;
    int height;
  };
  const Case cases[] = {
      {"icon resource at 16 x 16", "<a><icon idres=139 width=16 height=16></a>", 16, 16},
      {"icon resource at the system size", "<a><icon idres=139></a>", 32, 32},
      {"the shadow adds its offsets", "<a><icon idres=139 width=16 height=16 style=s></a>", 20, 20},
      {"a hot shadow counts too", "<a><icon idres=139 width=16 height=16 hotstyle=s></a>", 20, 20},
      {"bitmap at half its size", "<a><bmp handle=7 width=50% height=50%></a>", 20, 10},
      {"bitmap at its own size", "<a><bmp handle=7></a>", 40, 20},
      {"bitmap in pixels", "<a><bmp handle=7 width=30 height=5></a>", 30, 5},
      {"an unregistered handle draws nothing", "<a><bmp handle=8></a>", 0, 0},
      {"a module is never loaded", "<a><bmp iddll=5 srcdll=x.dll></a>", 0, 0},
      {"no source", "<a><bmp width=10></a>", 0, 0},
      {"a picture too large is not made", "<a><bmp handle=7 width=40000 height=1></a>", 0, 0},
  };
  for (const Case& c : cases) {
    Clear();
    MeasureAndDraw(c.markup, 300);
    const std::vector<RECT> areas = Areas(0);
    if (c.width == 0) {
      EXPECT_TRUE(areas.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(areas.size(), 1u) << c.name;
    EXPECT_EQ(areas[0].right - areas[0].left, c.width) << c.name;
    EXPECT_EQ(areas[0].bottom - areas[0].top, c.height) << c.name;
    EXPECT_EQ(renderer_.lines()[0].height, c.height) << c.name;
  }
  Clear();
  MeasureAndDraw("<bmp handle=7>", 300);
  EXPECT_EQ(Pixel(5, 5), RGB(0, 0, 255));
  renderer_.RegisterBitmap(7, nullptr);
  DeleteObject(bitmap);
}

TEST_F(LayoutTest, StripFramesAndAnimationStates) {
  // Four 16 x 16 frames: red, green, blue, black.
  QImage strip(64, 16, QImage::Format_RGB32);
  const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 16; ++y) strip.setPixel(x, y, colors[x / 16]);
  }
  HBITMAP bitmap = CreateBitmapFromImage(strip);
  renderer_.RegisterBitmap(2, bitmap);
  MeasureAndDraw(
      "<ilst handle=2 index=2><ilst handle=2 index=4><ilst handle=2 cx=32 cy=16 index=1>", 300);
  EXPECT_EQ(Pixel(8, 8), RGB(0, 0, 255));    // frame 2
  EXPECT_FALSE(Inked(RECT{16, 0, 32, 16}));  // frame 4 does not exist: nothing drawn
  EXPECT_EQ(Pixel(40, 8), RGB(0, 0, 255));   // 32 x 16 frames: frame 1 is the right half
  EXPECT_EQ(Pixel(56, 8), RGB(0, 0, 0));
  EXPECT_TRUE(renderer_.animations().empty());

  Measure("<ilst handle=2 speed=2 index=1><ilst handle=2 speed=5>");
  ASSERT_EQ(renderer_.animations().size(), 2u);
  const AnimationState& first = renderer_.animations()[0];
  EXPECT_EQ(first.frame, 1);
  EXPECT_EQ(first.frame_count, 4);
  EXPECT_EQ(first.period, 2);
  EXPECT_EQ(renderer_.animations()[1].period, 5);
  renderer_.RegisterBitmap(2, nullptr);
  DeleteObject(bitmap);
}

TEST_F(LayoutTest, ResourceStringsOverlinesAndTagsWithoutContent) {
  EXPECT_EQ(Measure("<string idres=200>").cx, Width(LoadResourceString(IDS_CATEGORY_TITLE)) + 1);
  EXPECT_EQ(Measure("<string idres=9999>x").cx, Width("x") + 1);  // no such string

  MeasureAndDraw("<font style=o>abc</font>", 300);
  EXPECT_EQ(Pixel(1, 0), RGB(0, 0, 0));  // along the top of the piece

  // The end tag of a table in a stretch has no effect.
  EXPECT_EQ(Measure("a</table>b").cx, Width("ab") + 1);

  // Without a device context nothing is measured or drawn.
  Measure("<table bgcolor=red><tr><td>x</td></tr></table>");
  renderer_.Draw(nullptr, RECT{0, 0, 100, 100});
  EXPECT_EQ(renderer_.Measure(nullptr, "x").cx, 0);

  const SIZE empty = Measure("<b><i></i></b>");
  EXPECT_EQ(empty.cx, 1);
  EXPECT_EQ(empty.cy, 1);
  EXPECT_TRUE(renderer_.prepared_text().empty());
  Clear();
  Draw(RECT{0, 0, 100, 100});
  EXPECT_FALSE(Inked(RECT{0, 0, 100, 100}));
}

TEST_F(LayoutTest, LineHeightsFromTheLargestAscentAndDescent) {
  Measure("a<br><br=2><font size=30>b</font>c");
  const std::vector<LineRecord>& lines = renderer_.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].height, LineHeight());
  EXPECT_EQ(lines[1].height, LineHeight());  // an empty line is one line of the font
  EXPECT_EQ(lines[2].height, 30);
  EXPECT_EQ(Measure("a<br><br=2>b").cy, 4 * LineHeight() + 1);
}

// Regression: counts and sizes from the text overflowed the layout's sums or looped for long.
TEST_F(LayoutTest, HugeCountsAndSizesAreClamped) {
  const char* const markups[] = {
      "<br=2147483647>x<br=2147483647>y",
      "<t=2147483647>x<t=2147483647>y",
      "<hr width=2147483647 size=2147483647><hr width=2147483647%>",
      "<font size=2147483647>x</font>",
      "<icon idres=139 width=2147483647 height=2147483647>",
      "<icon idres=139 width=5000000% height=10>",
  };
  renderer_.SetWrapWidth(100);
  for (const char* markup : markups) {
    const SIZE size = Measure(markup);
    EXPECT_LE(size.cx, kMaxCoordinate + 1) << markup;
    EXPECT_LE(size.cy, kMaxCoordinate + 1) << markup;
    Draw(RECT{0, 0, 100, 100});
  }
  Measure("<br=2147483647>");
  EXPECT_EQ(renderer_.lines().size(), 2u);
  EXPECT_EQ(renderer_.lines()[0].height, LineHeight());
}

}  // namespace
}  // namespace vocabrix
