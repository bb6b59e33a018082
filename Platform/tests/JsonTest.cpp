/*
 * Checks a JSON value type from both sides: texts are parsed and read by name, path or index, and
 * values built in code are written out and parsed again. Writing back must give the same text,
 * which ties the parser and the two writers together. Malformed input goes through TryParse, which
 * answers false and a message instead of a value.
 */
#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, MembersKeepTheirOrderAndReadByNameAndPath) {
  const TJsonValue answer = TJsonValue::Parse(QStringLiteral(
      R"( {"zeta": 1, "data": {"token": "T-1", "qylist": [{"n": "甲"}, {"n": "乙"}], "flag": true, "none": null}, "alpha": -2.5e3} )"));
  ASSERT_TRUE(answer.IsObject());
  EXPECT_EQ(answer.Members().front().first, QStringLiteral("zeta"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("data.token")), QStringLiteral("T-1"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("data.missing")), QString());
  // A path starts at the root and is not searched for deeper down: "token" lies under "data", so
  // only "data.token" reaches it.
  EXPECT_EQ(answer.FindPath(QStringLiteral("token")), nullptr);
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.qylist"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->At(1).TextAt(QStringLiteral("n")), QStringLiteral("乙"));
  // An index past the end answers a null value and does not raise.
  EXPECT_TRUE(list->At(2).IsNull());
  // Values that are not strings read as their JSON text.
  EXPECT_EQ(answer.TextAt(QStringLiteral("zeta")), QStringLiteral("1"));
  // The number keeps the spelling it was parsed from; it is not rewritten as -2500.
  EXPECT_EQ(answer.TextAt(QStringLiteral("alpha")), QStringLiteral("-2.5e3"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("data.flag")), QStringLiteral("true"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("data.none")), QStringLiteral("null"));
  EXPECT_EQ(list->At(0).Text(), QStringLiteral(R"({"n":"甲"})"));
  EXPECT_EQ(answer.Find(QStringLiteral("zeta"))->ToInt(), 1);
}

TEST(Json, TheWriterKeepsInsertionOrderWithoutBlanksAndEscapesOnlyWhatItMust) {
  TJsonValue request = TJsonValue::Object();
  request.Set(QStringLiteral("nsrsbh"), QStringLiteral("91110000MA01"));
  request.Set(QStringLiteral("djxh"), QString());
  request.Set(QStringLiteral("hqkzxx"), QStringLiteral("Y"));
  request.Set(QStringLiteral("djxh"), QStringLiteral("1001"));  // replaced where it stands
  TJsonValue list = TJsonValue::Array();
  list.Append(QStringLiteral("引号\"与\\反斜杠\n"));
  list.Append(int64_t{7});
  list.Append(true);
  list.Append(TJsonValue());
  request.Set(QStringLiteral("list"), list);
  const QString text = request.ToJson();
  EXPECT_EQ(text,
            QStringLiteral(
                R"({"nsrsbh":"91110000MA01","djxh":"1001","hqkzxx":"Y","list":["引号\"与\\反斜杠\n",7,true,null]})"));
  // What is written reads back as the same value.
  EXPECT_EQ(TJsonValue::Parse(text).ToJson(), text);
}

TEST(Json, EscapesReadAsTheCharactersTheyStandFor) {
  const TJsonValue value = TJsonValue::Parse(QStringLiteral(R"(["\u4e2d\u6587", "\ud83d\ude00", "a\/b\t", "\u0001"])"));
  EXPECT_EQ(value.At(0).Text(), QStringLiteral("中文"));
  EXPECT_EQ(value.At(1).Text(), QStringLiteral("😀"));
  EXPECT_EQ(value.At(2).Text(), QStringLiteral("a/b\t"));
  EXPECT_EQ(value.ToJson(), QStringLiteral(R"(["中文","😀","a/b\t","\u0001"])"));
}

TEST(Json, TheAsciiWriterEscapesEveryCharacterOutsideAsciiAndReadsBackTheSame) {
  TJsonValue value = TJsonValue::Object();
  value.Set(QStringLiteral("名称"), QStringLiteral("中文 ABC 😀 é\n"));
  const QString text = value.ToAsciiJson();
  EXPECT_EQ(text, QStringLiteral(R"({"\u540d\u79f0":"\u4e2d\u6587 ABC \ud83d\ude00 \u00e9\n"})"));
  for (const QChar c : text) EXPECT_LT(c.unicode(), 0x80);
  EXPECT_EQ(TJsonValue::Parse(text).ToJson(), value.ToJson());
}

TEST(Json, ABrokenTextNamesWhereItStops) {
  struct TCase {
    const char* text;
    // Counted in characters from 1. In {"a":1,} the closing brace is the eighth character; for a
    // text that ends too early, such as "[1, 2" with five characters, it is one past the end, 6.
    int position;
  } const cases[] = {
      {R"({"a":1,})", 8},   // a member name must follow a comma
      {R"({"a" 1})", 6},    // the colon is missing
      {R"([1, 2)", 6},      // the array is not closed
      {R"("open)", 6},      // the string is not closed
      {R"({"a":tru})", 6},  // an unknown word
      {R"([01])", 2},       // a leading zero
      {R"({"a":1} x)", 9},  // something after the document
      {R"(["\x"])", 4},     // an unknown escape
      {"", 1},              // nothing at all
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TJsonValue value;
    QString error;
    EXPECT_FALSE(TJsonValue::TryParse(QString::fromUtf8(c.text), value, error));
    EXPECT_TRUE(error.contains(QStringLiteral("第%1个字符").arg(c.position))) << error.toStdString();
  }
}

TEST(Json, NestingTooDeepIsRefusedInsteadOfOverflowingTheStack) {
  // The brackets balance, so the syntax is valid and the refusal can only come from the depth
  // limit.
  const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
  TJsonValue value;
  QString error;
  EXPECT_FALSE(TJsonValue::TryParse(deep, value, error));
  EXPECT_TRUE(error.contains(QStringLiteral("嵌套过深")));
}

}  // namespace
