#include "Platform/Exceptions.h"
#include "Platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, ChineseTextInGbkAndItsAliases) {
  const QString text = QStringLiteral("张三 tax 税款");
  const QByteArray gbk("\xD5\xC5\xC8\xFD tax \xCB\xB0\xBF\xEE");
  for (const QByteArray& name : {QByteArray("GBK"), QByteArray("gbk"), QByteArray("CP936"), QByteArray("GB18030")}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(IsTextEncodingSupported(name));
    EXPECT_EQ(EncodeText(text, name), gbk);
    EXPECT_EQ(DecodeText(gbk, name), text);
  }
  EXPECT_EQ(EncodeText(text, "UTF-8"), text.toUtf8());
  EXPECT_EQ(DecodeText(text.toUtf8(), "utf8"), text);
}

TEST(TextCodec, WhatTheSetCannotHold) {
  // A lone byte of a two-byte sequence, and a byte no sequence starts with.
  EXPECT_EQ(DecodeText(QByteArray("a\xD5", 2), "GBK"), QStringLiteral("a\uFFFD"));
  EXPECT_EQ(DecodeText(QByteArray("\xFF"
                                  "b"),
                       "GBK"),
            QStringLiteral("\uFFFDb"));
  const QString withEmoji = QStringLiteral("税") + QString::fromUcs4(U"\U0001F600") + u'x';
  EXPECT_THROW(EncodeText(withEmoji, "GBK"), EConvertError);
  const QByteArray substituted =
      EncodeText(withEmoji, "GBK", [](char32_t c) { return QByteArray("&#") + QByteArray::number(c) + ';'; });
  EXPECT_EQ(substituted, QByteArray("\xCB\xB0&#128512;x"));
  EXPECT_FALSE(IsTextEncodingSupported("NO-SUCH-SET"));
  EXPECT_THROW(DecodeText("x", "NO-SUCH-SET"), EConvertError);
  EXPECT_THROW(EncodeText(u"x", "NO-SUCH-SET"), EConvertError);
}

// Result files of this version are UTF-8; those of earlier versions GBK.
TEST(TextCodec, AResultFileIsReadAsUtf8WhenItIsValidUtf8ElseAsGbk) {
  const QString text = QStringLiteral("成功复制【2】条，失败【3】条\r\n");
  EXPECT_EQ(DecodeResultText(text.toUtf8()), text);
  EXPECT_EQ(DecodeResultText(EncodeText(text, "GBK")), text);
  EXPECT_EQ(DecodeResultText(QByteArray("plain ascii")), QStringLiteral("plain ascii"));
  EXPECT_EQ(DecodeResultText(QByteArray()), QString());
}

}  // namespace

TEST(TextCodec, WidthsCountGbkBytes) {
  struct Case {
    const char* text;
    int width;
    int leftBytes;
    const char* left;
  };
  // clang-format off
  const Case cases[] = {
    {"abc", 3, 2, "ab"},
    {"长长", 4, 3, "长"},       // a character is never split
    {"￥5.00", 6, 2, "￥"},     // the full-width yen sign is two bytes
    {"😀a", 3, 1, ""},          // outside GBK: counts 2, the pair stays whole
    {"", 0, 254, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(GbkWidth(text), c.width);
    EXPECT_EQ(GbkLeft(text, c.leftBytes), QString::fromUtf8(c.left));
  }
}
