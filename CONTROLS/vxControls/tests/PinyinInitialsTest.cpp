/*
 * Checks the tables and functions that turn Chinese characters into the first letters of their
 * readings. A GBK code leads to a string of letters, one per reading, and a text leads to a comma
 * list of keys that combines the letters of its characters. The tests go from single codes and
 * characters to whole texts, then sweep the first-level range, and last look at the limit on the
 * number of keys.
 */
#include "CONTROLS/vxControls/f_ConverionPy.h"
#include "Platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Splits the code into lead and trail byte, so 0xB0A2 becomes B0 A2. The length is given
// explicitly because the array has no terminating zero.
QString GbkChar(int code) {
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  return DecodeText(QByteArray(bytes, 2), "GBK");
}

}  // namespace

TEST(PinyinInitials, TellingRowsHoldThroughTheCodeAndTheCharacter) {
  struct TRow {
    const char* Character;
    int Code;
    const char* Letters;
  };
  // clang-format off
  const TRow rows[] = {
      {"阿", 0xB0A2, "ae"}, {"长", 0xB3A4, "cz"}, {"厂", 0xB3A7, "cha"}, {"重", 0xD6D8, "zc"},
      {"行", 0xD0D0, "xh"}, {"乐", 0xC0D6, "ly"}, {"张", 0xD5C5, "z"},   {"亍", 0xD8A1, "c"},
      {"鬲", 0xD8AA, "lg"}, {"丂", 0x8140, "k"},  {"亐", 0x8180, "y"},   {"癘", 0xB04F, "lj"},
  };
  // clang-format on
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Character);
    // Ties the code to the character first, so that the two lookups below are known to ask for the
    // same entry.
    EXPECT_EQ(GbkChar(row.Code), QString::fromUtf8(row.Character));
    EXPECT_EQ(InitialsOfCode(row.Code >> 8, row.Code & 0xFF), QLatin1String(row.Letters));
    EXPECT_EQ(GetCharInitials(QString::fromUtf8(row.Character)), QLatin1String(row.Letters));
  }
}

TEST(PinyinInitials, TextsGiveEveryCombinationAsCommaText) {
  struct TCase {
    QString Text;
    QString Keys;
  };
  // The first character varies fastest. In the first case the letters are zc, q, y and xh, which
  // gives zqyx, cqyx, then zqyh, cqyh.
  const TCase cases[] = {
      {QStringLiteral("重庆银行"), QStringLiteral("zqyx,cqyx,zqyh,cqyh")},
      {QStringLiteral("长长"), QStringLiteral("cc,zc,cz,zz")},
      {QStringLiteral("张三"), QStringLiteral("zs")},
      // ASCII stays as it is, upper case too; a key with a blank is quoted.
      {QStringLiteral("A张"), QStringLiteral("Az")},
      {QString(), QString()},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QStringLiteral("a b"), QStringLiteral("\"a b\"")},
      // Three readings triple the keys.
      {QStringLiteral("厂张"), QStringLiteral("cz,hz,az")},
      // A position without a reading (FD9C) gives a blank.
      {GbkChar(0xFD9C) + QStringLiteral("张"), QStringLiteral("\" z\"")},
      // Outside the tables: a GB2312 symbol, a GBK/4 lead byte AA, a character GBK cannot hold.
      {QStringLiteral("、张"), QStringLiteral("、z")},
      {GbkChar(0xAA40) + QStringLiteral("张"), GbkChar(0xAA40) + QStringLiteral("z")},
      {QStringLiteral("😀张"), QStringLiteral("😀z")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(GetTextInitialKeys(c.Text), c.Keys);
  }
  EXPECT_EQ(InitialsOfCode(0xD7, 0xFA), QStringLiteral(" ")) << "unassigned first-level positions hold blanks";
  EXPECT_EQ(InitialsOfCode(0xA1, 0xA2), QString());
  EXPECT_EQ(InitialsOfCode(0xB0, 0x7F), QString()) << "the trail byte 7F has no slot";
}

TEST(PinyinInitials, EveryFirstLevelEntryStartsWithTheLetterOfItsRange) {
  // clang-format off
  const struct { char Letter; int Last; } ranges[] = {
      {'a', 0xB0C4}, {'b', 0xB2C0}, {'c', 0xB4ED}, {'d', 0xB6E9}, {'e', 0xB7A1}, {'f', 0xB8C0},
      {'g', 0xB9FD}, {'h', 0xBBF6}, {'j', 0xBFA5}, {'k', 0xC0AB}, {'l', 0xC2E7}, {'m', 0xC4C2},
      {'n', 0xC5B5}, {'o', 0xC5BD}, {'p', 0xC6D9}, {'q', 0xC8BA}, {'r', 0xC8F5}, {'s', 0xCBF9},
      {'t', 0xCDD9}, {'w', 0xCEF3}, {'x', 0xD1B8}, {'y', 0xD4D0}, {'z', 0xD7F9},
  };
  // clang-format on
  int checked = 0;
  for (int lead = 0xB0; lead <= 0xD7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const int code = lead << 8 | trail;
      // The last lead byte has five unassigned positions, FA to FE: 40 rows of 94 are 3760, less 5
      // makes the 3755 checked at the end.
      if (code > 0xD7F9) continue;
      // The ranges ascend, so the first one whose Last is not below the code wins: 0xB0C5 passes
      // 'a' and takes 'b'.
      char letter = 0;
      for (const auto& r : ranges)
        if (code <= r.Last) {
          letter = r.Letter;
          break;
        }
      const QString initials = InitialsOfCode(lead, trail);
      // Stops the test here because at(0) needs a non-empty string.
      ASSERT_FALSE(initials.isEmpty());
      EXPECT_EQ(initials.at(0), QLatin1Char(letter)) << std::hex << code;
      // No pinyin syllable begins with i, u or v, so these letters may not turn up for a secondary
      // reading either.
      for (const QChar c : initials) EXPECT_TRUE(c >= u'a' && c <= u'z' && c != u'i' && c != u'u' && c != u'v');
      ++checked;
    }
  EXPECT_EQ(checked, 3755);
}

TEST(PinyinInitials, ManyPolyphonesAreBoundedAfterTheirMainReadings) {
  // Twelve characters with two readings would give 4096 keys. Eight of them reach 256; the last
  // four then add only x, which is why the final key ends in xxxx.
  QStringList twelve = GetTextInitialKeys(QString(12, u'行')).split(u',');
  ASSERT_EQ(twelve.size(), kMaxInitialKeys);
  EXPECT_EQ(twelve.first(), QStringLiteral("xxxxxxxxxxxx"));
  EXPECT_EQ(twelve.last(), QStringLiteral("hhhhhhhhxxxx")) << "past the bound only main readings are added";
  EXPECT_EQ(twelve.removeDuplicates(), 0);

  // Below the bound the keys are every combination, in order.
  const QStringList five = GetTextInitialKeys(QStringLiteral("长行重乐长")).split(u',');
  // Five characters with two readings each give 2 to the power of 5 keys.
  ASSERT_EQ(five.size(), 32);
  EXPECT_EQ(five.first(), QStringLiteral("cxzlc"));
  EXPECT_EQ(five[1], QStringLiteral("zxzlc"));
  EXPECT_EQ(five.last(), QStringLiteral("zhcyz"));
}
