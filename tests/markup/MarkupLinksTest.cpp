// Links, hover and animation steps: hit testing, hover and link notices, the link cursor,
// document links, the hover style at the next draw, and strip frames.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "MarkupCanvas.h"
#include "markup/DocumentOpener.h"
#include "markup/MarkupNotice.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

class LinkTest : public test::MarkupCanvas {
 protected:
  LinkTest() {
    renderer_.SetHoverNotify([this](int link) { hovered_.push_back(link); });
    renderer_.SetLinkNotify([this](const std::string& text) { links_.push_back(text); });
    renderer_.SetDocumentOpener([this](std::string_view target) {
      opened_.emplace_back(target);
      return true;
    });
  }
  static POINT Inside(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::vector<int> hovered_;        // the hover notices, in order
  std::vector<std::string> links_;  // the link notices' texts
  std::vector<std::string> opened_;
};

TEST_F(LinkTest, HitTestingIncludesTheRightAndBottomEdges) {
  MeasureAndDraw("ab <a msg=1>cd</a>", 300);
  const RECT r = Areas(0).at(0);
  EXPECT_EQ(renderer_.HitTest(POINT{r.left, r.top}), 0);
  EXPECT_EQ(renderer_.HitTest(POINT{r.right, r.bottom}), 0);
  EXPECT_EQ(renderer_.HitTest(POINT{r.right + 1, r.top}), -1);
  EXPECT_EQ(renderer_.HitTest(POINT{r.left - 1, r.top}), -1);  // plain text records nothing
  EXPECT_EQ(renderer_.HitTest(POINT{r.left, r.bottom + 1}), -1);
}

TEST_F(LinkTest, HoverNoticesOnlyWhenTheLinkChanges) {
  renderer_.SetWrapWidth(Width("aaa"));
  MeasureAndDraw("<a msg=1>aaa bbb</a> <a msg=2>c</a>", Width("aaa"));
  const std::vector<RECT> first = Areas(0);
  ASSERT_EQ(first.size(), 2u);  // one link on two lines
  EXPECT_TRUE(renderer_.TrackPointer(Inside(first[0])));
  EXPECT_TRUE(renderer_.TrackPointer(Inside(first[1])));  // the same link: no notice
  EXPECT_EQ(hovered_, std::vector<int>{0});
  renderer_.TrackPointer(Inside(Areas(1).at(0)));
  EXPECT_EQ(hovered_, (std::vector<int>{0, 1}));
  EXPECT_FALSE(renderer_.TrackPointer(POINT{500, 300}));
  EXPECT_FALSE(renderer_.TrackPointer(POINT{501, 300}));  // -2 once
  EXPECT_EQ(hovered_, (std::vector<int>{0, 1, -2}));
  EXPECT_EQ(renderer_.hovered_link(), -2);
}

TEST_F(LinkTest, MessageLinksReportTheirTextAndDocumentLinksOpen) {
  MeasureAndDraw("<a msg=3>three</a> <a href='http://example.org/a b'>site</a> <a>none</a>", 500);
  renderer_.ClickAt(Inside(Areas(0).at(0)));
  EXPECT_EQ(links_, std::vector<std::string>{"3"});

  renderer_.ClickAt(Inside(Areas(1).at(0)));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], "http://example.org/a b");
  EXPECT_EQ(links_.size(), 1u);

  // A link without a target is numbered and hovered, but neither clicks nor sets the cursor.
  EXPECT_FALSE(renderer_.TrackPointer(Inside(Areas(2).at(0))));
  EXPECT_EQ(renderer_.hovered_link(), 2);
  renderer_.ClickAt(Inside(Areas(2).at(0)));
  EXPECT_EQ(links_.size(), 1u);
  EXPECT_EQ(opened_.size(), 1u);

  renderer_.SetLinkNotify(nullptr);  // switched off
  renderer_.ClickAt(Inside(Areas(0).at(0)));
  EXPECT_EQ(links_.size(), 1u);
}

// The hovered link is drawn in the "a:hover" style at the next draw, without measuring again.
TEST_F(LinkTest, HoverStyleAtTheNextDraw) {
  renderer_.SetStyleRule("a:link", "color:#00ff00");
  renderer_.SetStyleRule("a:hover", "color:#ff0000");
  MeasureAndDraw("<a msg=1>lllll</a>", 300);
  const RECT r = Areas(0).at(0);
  const auto count = [&](COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == color;
    }
    return n;
  };
  EXPECT_GT(count(RGB(0, 255, 0)), 0);
  renderer_.TrackPointer(Inside(r));
  Clear();
  Draw(RECT{0, 0, 300, 100});
  EXPECT_GT(count(RGB(255, 0, 0)), 0);
  EXPECT_EQ(count(RGB(0, 255, 0)), 0);
  EXPECT_EQ(renderer_.hot_areas().size(), 1u);  // redraws do not pile up areas
}

TEST_F(LinkTest, StripAnimationSteps) {
  QImage strip(64, 16, QImage::Format_RGB32);
  strip.fill(Qt::white);
  HBITMAP bitmap = CreateBitmapFromImage(strip);
  renderer_.RegisterBitmap(1, bitmap);
  EXPECT_FALSE(renderer_.AdvanceAnimations());  // nothing to animate
  Measure("<ilst handle=1 speed=2>");
  std::vector<int> frames;
  for (int step = 0; step < 8; ++step) {
    const bool changed = renderer_.AdvanceAnimations();
    EXPECT_EQ(changed, step % 2 == 1) << step;
    frames.push_back(renderer_.animations().at(0).frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
  renderer_.RegisterBitmap(1, nullptr);
  DeleteObject(bitmap);
}

TEST(DocumentOpener, HandlerCommandsFromDesktopEntries) {
  struct Case {
    const char* name;
    QString exec;
    QStringList command;
  };
  const QString target = QStringLiteral("http://example.org/?a=1&b=\"2\"; rm -rf ~");
  const Case cases[] = {
      {"the URL code", QStringLiteral("firefox %u"), {QStringLiteral("firefox"), target}},
      {"no code: appended",
       QStringLiteral("browser --new"),
       {QStringLiteral("browser"), QStringLiteral("--new"), target}},
      {"other codes dropped",
       QStringLiteral("app %i --name %c %U"),
       {QStringLiteral("app"), QStringLiteral("--name"), target}},
      {"quotes and escapes",
       QStringLiteral(R"("/opt/my app/run" "--title=a \"b\"" 100%% %f)"),
       {QStringLiteral("/opt/my app/run"), QStringLiteral("--title=a \"b\""),
        QStringLiteral("100%"), target}},
  };
  for (const Case& c : cases) {
    const std::optional<QStringList> command = HandlerCommand(c.exec, target);
    ASSERT_TRUE(command.has_value()) << c.name;
    EXPECT_EQ(*command, c.command) << c.name;
  }
  EXPECT_FALSE(HandlerCommand(QString(), target).has_value());
  EXPECT_FALSE(HandlerCommand(QStringLiteral("\"unterminated"), target).has_value());
}

// A link is an address only with a scheme; anything else is a file, relative to the program
// directory as in a page beside it ("www.example.org" too: a link is not typed-in text).
TEST(DocumentOpener, TargetsWithoutASchemeAreFilesFromTheProgramDirectory) {
  struct Case {
    const char* name;
    QString target;
    const char* address;
  };
  const Case cases[] = {
      {"page", QStringLiteral("help.html"), "file:///opt/vocabrix/help.html"},
      {"folder_and_spaces", QStringLiteral("docs/使用 说明.html"),
       "file:///opt/vocabrix/docs/%E4%BD%BF%E7%94%A8%20%E8%AF%B4%E6%98%8E.html"},
      {"up_with_fragment", QStringLiteral("../shared/x.html#part"),
       "file:///opt/shared/x.html#part"},
      {"percent_sign", QStringLiteral("100%.html"), "file:///opt/vocabrix/100%25.html"},
      {"host_like_name", QStringLiteral("www.example.org"), "file:///opt/vocabrix/www.example.org"},
      {"absolute_path", QStringLiteral("/tmp/page.html"), "file:///tmp/page.html"},
      {"web_address", QStringLiteral("https://example.org/a b"), "https://example.org/a%20b"},
      {"mail_address", QStringLiteral("mailto:a@b.example"), "mailto:a@b.example"},
  };
  for (const Case& c : cases) {
    for (const QString& base :
         {QStringLiteral("/opt/vocabrix"), QStringLiteral("/opt/vocabrix/")}) {
      EXPECT_EQ(DocumentUrl(c.target, base).toEncoded().toStdString(), c.address) << c.name;
    }
  }
}

}  // namespace
}  // namespace vocabrix
