#include "platform/raster/GbkQt.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(GbkQt, RoundTripsChineseAndAscii) {
  const std::string gbk = "abandon 放弃, 抛弃";
  EXPECT_EQ(GbkToQString(gbk), QStringLiteral("abandon 放弃, 抛弃"));
  EXPECT_EQ(QStringToGbk(QStringLiteral("abandon 放弃, 抛弃")), gbk);
}

TEST(GbkQt, BadInputNeverFailsAndDropsAreCounted) {
  EXPECT_EQ(GbkToQString("\xFF"
                         "x"),
            QStringLiteral(u"\uFFFDx"));
  // A character GBK lacks (an emoji) and a lone surrogate are dropped, their neighbours kept.
  std::size_t dropped = 0;
  QString text = QStringLiteral(u"a\U0001F600b词");
  text += QChar(0xD800);
  EXPECT_EQ(QStringToGbk(text, &dropped), "ab\xB4\xCA");
  EXPECT_EQ(dropped, 2u);
}

}  // namespace
}  // namespace vocabrix
